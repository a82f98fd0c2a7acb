// The chest requests as the server receives them.
#include <gtest/gtest.h>

#include "SenderCases.h"

namespace {

class RewardSendersTest : public SenderCaseTest {};

TEST_P(RewardSendersTest, SendsItsNumberThePlayerAndItsBody) { expectSent(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Requests, RewardSendersTest,
    testing::Values(
        SenderCase{"claimGold", [](SocketClient* s) { s->getBox(3); }, 10003, shorts({3})},
        SenderCase{"startUnlock", [](SocketClient* s) { s->openBox(2); }, 10005, shorts({2})},
        SenderCase{"openUnlocked", [](SocketClient* s) { s->timeUp(1); }, 10007, shorts({1})},
        SenderCase{"openForDiamonds", [](SocketClient* s) { s->finishBox(3, 108); }, 10009,
                   shorts({3, 108})}),
    senderCaseName);

}  // namespace
