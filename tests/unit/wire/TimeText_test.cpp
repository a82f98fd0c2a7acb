#include "wire/TimeText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <vector>

namespace wire {
namespace {

// Each test runs in its own process, so setting the zone here touches no other test.
void useZone(const char* zone) {
  setenv("TZ", zone, 1);
  tzset();
}

TEST(TimeTextTest, ShowsLocalTime) {
  struct Case {
    const char* zone;
    std::int32_t seconds;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"UTC0", 0, "1970-01-01 00:00:00"},
      {"UTC0", 1700000000, "2023-11-14 22:13:20"},
      {"UTC0", -1, "1969-12-31 23:59:59"},
      {"UTC0", std::numeric_limits<std::int32_t>::max(), "2038-01-19 03:14:07"},
      {"CST-8", 0, "1970-01-01 08:00:00"},
      {"CST-8", 1700000000, "2023-11-15 06:13:20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    useZone(c.zone);
    EXPECT_EQ(timeToString(c.seconds), c.text);
  }
}

}  // namespace
}  // namespace wire
