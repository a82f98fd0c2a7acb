/*
 * Formats Unix seconds as local date and time, so the result depends on the process's time zone.
 */
#include "wire/TimeText.h"

#include <ctime>

namespace wire {

std::string timeToString(std::int32_t seconds) {
  const std::time_t when = seconds;
  std::tm local{};
  if (localtime_r(&when, &local) == nullptr) return {};
  char text[32];
  const std::size_t size = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return std::string(text, size);
}

}  // namespace wire
