/*
 * Formats one log line into a fixed stack buffer, time of day first, and writes it to standard
 * error. Two process-wide atomic flags steer it: one silences every line, the other is read by
 * callers before they log debug detail.
 */
#include "Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <ctime>

namespace server {
namespace {

std::atomic<bool> gEnabled{true};
std::atomic<bool> gDebug{false};

}  // namespace

void logLine(const char* format, ...) {
  if (!gEnabled.load(std::memory_order_relaxed)) return;
  char line[512];
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  int used = std::snprintf(line, sizeof line, "%02d:%02d:%02d.%03ld korvel-server: ", local.tm_hour,
                           local.tm_min, local.tm_sec, now.tv_nsec / 1000000);
  if (used < 0) return;
  va_list args;
  va_start(args, format);
  // The 28-character prefix leaves 484 of the 512 bytes, so a message past 483 characters is cut,
  // never overrun.
  std::vsnprintf(line + used, sizeof line - static_cast<size_t>(used), format, args);
  va_end(args);
  // One write per line so lines from a crash or a kill are never interleaved half-way.
  std::fprintf(stderr, "%s\n", line);
}

void setLogEnabled(bool enabled) { gEnabled.store(enabled, std::memory_order_relaxed); }

bool debugLogging() { return gDebug.load(std::memory_order_relaxed); }

void setDebugLogging(bool on) { gDebug.store(on, std::memory_order_relaxed); }

}  // namespace server
