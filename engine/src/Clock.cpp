/*
 * Gives the time in milliseconds or whole seconds, from the system clock or, after set() or
 * advance(), from a stored value that stands still until moved.
 */
#include "eng/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>

namespace eng {
namespace {
std::atomic<bool> g_fake{false};
std::atomic<int64_t> g_fakeMillis{0};
}  // namespace

int64_t Clock::nowMillis() {
  if (g_fake) return g_fakeMillis;
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t Clock::now() { return nowMillis() / 1000; }

void Clock::set(int64_t seconds) {
  g_fakeMillis = seconds * 1000;
  g_fake = true;
}

void Clock::advance(double seconds) {
  // Starts from whole seconds: at 12.7 s, advance(0.5) gives 12500 ms.
  if (!g_fake) set(now());
  g_fakeMillis += static_cast<int64_t>(std::llround(seconds * 1000));
}

void Clock::reset() { g_fake = false; }

bool Clock::isFake() { return g_fake; }

}  // namespace eng
