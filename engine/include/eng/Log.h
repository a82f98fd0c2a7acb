// The engine's log: printf-style lines to standard error, kept for tests and automation.
// Debug lines (per-packet traces and the like) cost one flag test unless debug logging is on:
// they are neither formatted, kept nor shown until someone asks for them.
#pragma once

#include <string>
#include <vector>

namespace eng {

// Writes one line (a newline is added). Warnings and errors go here: always kept and shown.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Whether debug lines are kept and shown (off by default).
bool debugLogging();
void setDebugLogging(bool on);

// A debug line: formatted and written as log() does only while debugLogging() is on.
#define ENG_LOG_DEBUG(...)                              \
  do {                                                  \
    if (::eng::debugLogging()) ::eng::log(__VA_ARGS__); \
  } while (0)

class LogCapture {
 public:
  // Lines logged so far (kept up to a bound; the oldest go first).
  static std::vector<std::string> lines();
  // Lines logged since the last call of takeNew.
  static std::vector<std::string> takeNew();
  static void clear();
  // Whether lines also go to standard error (on by default).
  static void setEcho(bool on);
};

}  // namespace eng
