// The engine's log: printf-style lines to standard error, kept for tests and automation.
#pragma once

#include <string>
#include <vector>

namespace eng {

// Writes one line (a newline is added).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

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
