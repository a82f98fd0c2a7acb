// The requests of the mail box and the battle records as the server receives them.
#include <gtest/gtest.h>

#include "SenderCases.h"

namespace {

class SocialSendersTest : public SenderCaseTest {};

TEST_P(SocialSendersTest, SendsItsNumberThePlayerAndItsBody) { expectSent(GetParam()); }

std::vector<uint8_t> anInt(int32_t value) {
  std::vector<uint8_t> out;
  testsupport::LoopbackPeer::putInt(out, value);
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Requests, SocialSendersTest,
    testing::Values(
        SenderCase{"openMail", [](SocketClient* s) { s->loadMail(70000); }, 4003, anInt(70000)},
        SenderCase{"claimMail", [](SocketClient* s) { s->mailReward(12); }, 4005, anInt(12)},
        SenderCase{"opponentDeck", [](SocketClient* s) { s->getReplayCard(9); }, 8003,
                   shorts({9})}),
    senderCaseName);

TEST(RankPageRequest, TheAnswerIsNumberedFromThePageAsked) {
  GameGlobal::getInstance()->listPage = 7;  // left from another visit
  SocketClient::getInstance()->GetRank(0);  // not connected: dropped, but the page is set
  EXPECT_EQ(GameGlobal::getInstance()->listPage, 1);
  SocketClient::getInstance()->GetRank(2);
  EXPECT_EQ(GameGlobal::getInstance()->listPage, 3);
  SocketClient::destroyInstance();
  GameGlobal::destroyInstance();
}

}  // namespace
