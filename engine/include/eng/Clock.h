// The device clock. Tests and automation set it; otherwise it follows the system clock.
#pragma once

#include <cstdint>

namespace eng {

class Clock {
 public:
  // Seconds since the epoch.
  static int64_t now();
  // Milliseconds since the epoch.
  static int64_t nowMillis();
  // From now on the clock reads `seconds` (plus whatever advance() adds).
  static void set(int64_t seconds);
  static void advance(double seconds);
  // Back to the system clock.
  static void reset();
  static bool isFake();
};

}  // namespace eng
