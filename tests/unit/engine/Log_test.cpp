/*
 * Checks that debug lines are dropped while debug logging is off and kept while it is on, whereas
 * ordinary lines are kept in both states.
 */
#include "eng/Log.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

int formatted = 0;
int countFormatting() { return ++formatted; }

TEST(LogTest, DebugLinesAreFormattedAndKeptOnlyWhenAskedFor) {
  LogCapture::setEcho(false);
  LogCapture::clear();
  // The argument has a side effect, so a count still at 0 shows that the macro skipped evaluating
  // it.
  ENG_LOG_DEBUG("debug %d", countFormatting());
  log("warning %d", 1);
  EXPECT_EQ(formatted, 0);
  EXPECT_EQ(LogCapture::lines(), (std::vector<std::string>{"warning 1"}));

  setDebugLogging(true);
  ENG_LOG_DEBUG("debug %d", countFormatting());
  setDebugLogging(false);
  EXPECT_EQ(LogCapture::lines(), (std::vector<std::string>{"warning 1", "debug 1"}));
}

}  // namespace
}  // namespace eng
