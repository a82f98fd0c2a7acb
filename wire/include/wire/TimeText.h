// Server times (int32 seconds since 1970-01-01 UTC) as the screens show them.
#pragma once

#include <cstdint>
#include <string>

namespace wire {

// The time in the device's local time zone as "%Y-%m-%d %H:%M:%S"; empty if the C library
// cannot convert it.
std::string timeToString(std::int32_t seconds);

}  // namespace wire
