// The requests of chests, achievements, daily tasks and activities as the server receives them:
// length, number, the player id and the body of each.
#include <gtest/gtest.h>

#include "SenderCases.h"
#include "app/DataHonor.h"

namespace {

// Adds nothing to the base, but gives these cases a suite name of their own, which TEST_P and
// INSTANTIATE_TEST_SUITE_P must both use.
class RewardSendersTest : public SenderCaseTest {};

TEST_P(RewardSendersTest, SendsItsNumberThePlayerAndItsBody) { expectSent(GetParam()); }

// Every call overwrites and returns the same static record, so the pointer stays valid but its
// values last only until the next call. The cases call it inside their lambdas, which sets the
// record just before it is sent.
DataHonor* honorAt(int id, int stage) {
  static DataHonor honor;
  honor.setHonorID(id);
  honor.setCurrentStage(stage);
  return &honor;
}

// Each case gives a name, the call, the expected number and the expected body. An achievement
// sends its id and stage, while a daily task sends the id alone: honorAt(4, 0) gives just {4}.
INSTANTIATE_TEST_SUITE_P(
    Requests, RewardSendersTest,
    testing::Values(
        SenderCase{"claimGold", [](SocketClient* s) { s->getBox(3); }, 10003, shorts({3})},
        SenderCase{"startUnlock", [](SocketClient* s) { s->openBox(2); }, 10005, shorts({2})},
        SenderCase{"openUnlocked", [](SocketClient* s) { s->timeUp(1); }, 10007, shorts({1})},
        SenderCase{"openForDiamonds", [](SocketClient* s) { s->finishBox(3, 108); }, 10009,
                   shorts({3, 108})},
        SenderCase{"achievements", [](SocketClient* s) { s->getHonorData(); }, 9001, {}},
        // The stage claimed is the one after the stage reached.
        SenderCase{"firstStage", [](SocketClient* s) { s->finishHonor(honorAt(7, 0)); }, 9005,
                   shorts({7, 1})},
        SenderCase{"thirdStage", [](SocketClient* s) { s->finishHonor(honorAt(12, 2)); }, 9005,
                   shorts({12, 3})},
        SenderCase{"dailyTask", [](SocketClient* s) { s->finishDay(honorAt(4, 0)); }, 9007,
                   shorts({4})},
        SenderCase{"giftPack", [](SocketClient* s) { s->GiftBag(5); }, 15003, shorts({5})},
        SenderCase{"monthlyCardDiamonds", [](SocketClient* s) { s->MothlyVIP(); }, 15005, {}},
        SenderCase{"activity", [](SocketClient* s) { s->GetActivity(2); }, 13001, shorts({2})},
        SenderCase{"activityItem", [](SocketClient* s) { s->GetSingleActivity(5, 0); }, 13003,
                   shorts({5, 0})}),
    senderCaseName);

}  // namespace
