/*
 * Sends log lines to an installed sink, or to stderr while none is set.
 */
#include "rules/Log.h"

#include <cstdio>
#include <utility>

namespace rules {
namespace {

LogSink& sink() {
  static LogSink current;
  return current;
}

}  // namespace

void setLogSink(LogSink newSink) { sink() = std::move(newSink); }

void logLine(std::string_view line) {
  if (sink()) {
    sink()(line);
    return;
  }
  // A string_view need not end in a zero byte, so the length is passed along.
  std::fprintf(stderr, "rules: %.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace rules
