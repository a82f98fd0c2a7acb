/*
 * Formats messages, echoes them to stderr if wanted and keeps the latest for LogCapture to read.
 * One mutex guards the lines, the unread count and the echo switch; the debug flag is a separate
 * atomic, which log does not consult.
 */
#include "eng/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>

namespace eng {
namespace {

constexpr size_t kMaxLines = 5000;

struct LogState {
  std::mutex mutex;
  std::deque<std::string> lines;
  size_t unread = 0;
  bool echo = true;
};

LogState& state() {
  static LogState s;
  return s;
}

std::atomic<bool> debugOn{false};

}  // namespace

bool debugLogging() { return debugOn.load(std::memory_order_relaxed); }

void setDebugLogging(bool on) { debugOn.store(on, std::memory_order_relaxed); }

void log(const char* format, ...) {
  char buf[2048];
  va_list args;
  va_start(args, format);
  // Formatting happens before the lock is taken; text beyond 2047 characters is cut.
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.echo) std::fprintf(stderr, "%s\n", buf);
  s.lines.emplace_back(buf);
  ++s.unread;
  if (s.lines.size() > kMaxLines) s.lines.pop_front();
  // Keeps takeNew from stepping back past the front: with 5000 lines unread, one more makes 5001,
  // which is cut to 5000.
  if (s.unread > s.lines.size()) s.unread = s.lines.size();
}

std::vector<std::string> LogCapture::lines() {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return {s.lines.begin(), s.lines.end()};
}

std::vector<std::string> LogCapture::takeNew() {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::vector<std::string> out(s.lines.end() - static_cast<long>(s.unread), s.lines.end());
  s.unread = 0;
  return out;
}

void LogCapture::clear() {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.lines.clear();
  s.unread = 0;
}

void LogCapture::setEcho(bool on) {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.echo = on;
}

}  // namespace eng
