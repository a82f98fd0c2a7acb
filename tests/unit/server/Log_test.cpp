/*
 * Captures stderr around log calls to show that a debug line is neither written nor has its
 * arguments evaluated until debug logging is turned on, while a plain line is written regardless.
 */
#include "Log.h"

#include <gtest/gtest.h>

namespace {

int formatted = 0;
// The side effect gives away any evaluation of the macro's argument.
int countFormatting() { return ++formatted; }

TEST(ServerLog, DebugLinesAreFormattedAndWrittenOnlyWhenAskedFor) {
  testing::internal::CaptureStderr();
  SERVER_LOG_DEBUG("debug %d", countFormatting());
  server::logLine("warning %d", 1);
  std::string quiet = testing::internal::GetCapturedStderr();
  EXPECT_EQ(formatted, 0);
  EXPECT_NE(quiet.find("korvel-server: warning 1\n"), std::string::npos);
  EXPECT_EQ(quiet.find("debug"), std::string::npos);

  server::setDebugLogging(true);
  testing::internal::CaptureStderr();
  SERVER_LOG_DEBUG("debug %d", countFormatting());
  std::string verbose = testing::internal::GetCapturedStderr();
  server::setDebugLogging(false);
  EXPECT_NE(verbose.find("korvel-server: debug 1\n"), std::string::npos);
}

}  // namespace
