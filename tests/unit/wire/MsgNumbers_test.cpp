/*
 * Checks that the outgoing and incoming number tables stay apart, by asking both predicates about
 * the same numbers. The first test scans a whole range, the second looks at single numbers and
 * their neighbours.
 */
#include "wire/MsgNumbers.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace wire::msg {
namespace {

TEST(MsgNumbersTest, NoNumberRunsBothWays) {
  // Numbers in neither table pass; only one that both predicates accept fails.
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
  // The resume's refusal is its number plus one; the text commands' answers follow theirs.
  EXPECT_EQ(in::kResumeRefused, out::kResumeSession + 1);
  EXPECT_EQ(in::kClanList, out::kTextCommand + 1);
  for (std::int32_t answer :
       {static_cast<std::int32_t>(in::kResumeRefused), static_cast<std::int32_t>(in::kClanList),
        static_cast<std::int32_t>(in::kClanState), static_cast<std::int32_t>(in::kMemberCard)}) {
    EXPECT_TRUE(isIncoming(answer)) << answer;
    EXPECT_FALSE(isOutgoing(answer)) << answer;
  }
  // The number after the last text command answer must be free in both directions, so extending
  // that run of answers means moving this check.
  EXPECT_FALSE(isOutgoing(in::kMemberCard + 1) || isIncoming(in::kMemberCard + 1));
  EXPECT_FALSE(isOutgoing(1001) || isIncoming(1001)) << "the old text-send is no message";
}

}  // namespace
}  // namespace wire::msg
