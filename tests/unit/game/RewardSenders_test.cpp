// The requests of achievements and daily tasks as the server receives them: length, number,
// the player id and the body of each.
#include <gtest/gtest.h>

#include "SenderCases.h"
#include "app/DataHonor.h"

namespace {

// One parameterized test drives every case: its lambda makes one SocketClient call, and expectSent
// checks the request against the case's number and body. A body of {} stands for a request without
// fields of its own, such as 9001. A further request needs only another row.
class RewardSendersTest : public SenderCaseTest {};

TEST_P(RewardSendersTest, SendsItsNumberThePlayerAndItsBody) { expectSent(GetParam()); }

// The record is static so that the pointer outlives the call, but every call overwrites the same
// object. That works because each lambda asks for its record only when it runs and passes it on at
// once. honorAt(12, 2) feeds the case that expects {12, 3}.
DataHonor* honorAt(int id, int stage) {
  static DataHonor honor;
  honor.setHonorID(id);
  honor.setCurrentStage(stage);
  return &honor;
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RewardSendersTest,
    testing::Values(
        SenderCase{"achievements", [](SocketClient* s) { s->getHonorData(); }, 9001, {}},
        // The stage claimed is the one after the stage reached.
        SenderCase{"firstStage", [](SocketClient* s) { s->finishHonor(honorAt(7, 0)); }, 9005,
                   shorts({7, 1})},
        SenderCase{"thirdStage", [](SocketClient* s) { s->finishHonor(honorAt(12, 2)); }, 9005,
                   shorts({12, 3})},
        SenderCase{"dailyTask", [](SocketClient* s) { s->finishDay(honorAt(4, 0)); }, 9007,
                   shorts({4})}),
    senderCaseName);

}  // namespace
