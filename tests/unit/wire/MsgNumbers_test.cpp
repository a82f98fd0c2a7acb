#include "wire/MsgNumbers.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace wire::msg {
namespace {

TEST(MsgNumbersTest, NoNumberRunsBothWays) {
  for (std::int32_t n = 0; n <= 70000; ++n) {
    EXPECT_FALSE(isOutgoing(n) && isIncoming(n)) << n;
  }
}

TEST(MsgNumbersTest, OurNumbersAndTheirAnswersCollideWithNothing) {
  for (std::int32_t ours : {static_cast<std::int32_t>(out::kResumeSession),
                            static_cast<std::int32_t>(out::kTextCommand)}) {
    EXPECT_TRUE(isOutgoing(ours));
    EXPECT_FALSE(isIncoming(ours));
  }
  // The resume's answer follows it; the text command's answers start after it.
  EXPECT_EQ(in::kResumeRefused, out::kResumeSession + 1);
  EXPECT_TRUE(isIncoming(in::kResumeRefused));
  EXPECT_FALSE(isOutgoing(in::kResumeRefused));
  EXPECT_FALSE(isOutgoing(out::kTextCommand + 1) || isIncoming(out::kTextCommand + 1))
      << "kept free for the answer";
  EXPECT_FALSE(isOutgoing(1001) || isIncoming(1001)) << "the old text-send is no message";
}

}  // namespace
}  // namespace wire::msg
