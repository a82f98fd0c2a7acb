// The requests of the friends screen as the server receives them: length, number, the player
// id and the body of each.
#include <gtest/gtest.h>

#include "SenderCases.h"

namespace {

class FriendSendersTest : public SenderCaseTest {};

TEST_P(FriendSendersTest, SendsItsNumberThePlayerAndItsBody) { expectSent(GetParam()); }

std::vector<uint8_t> userAnd(int32_t userId, std::initializer_list<int16_t> more = {}) {
  std::vector<uint8_t> body;
  testsupport::LoopbackPeer::putInt(body, userId);
  for (int16_t v : more) testsupport::LoopbackPeer::putShort(body, v);
  return body;
}

INSTANTIATE_TEST_SUITE_P(
    Requests, FriendSendersTest,
    testing::Values(
        SenderCase{"find", [](SocketClient* s) { s->findFriend("小明"); }, 5001, text("小明")},
        SenderCase{"add", [](SocketClient* s) { s->addFriend(31); }, 5003, userAnd(31)},
        // The argument is not sent: kind 2 (the requests) and a zero.
        SenderCase{"waiting", [](SocketClient* s) { s->loadWaiting(7); }, 5005, shorts({2, 0})},
        SenderCase{"accept", [](SocketClient* s) { s->acceptFriend(32); }, 5007, userAnd(32)},
        SenderCase{"sendGold", [](SocketClient* s) { s->sendGold(33); }, 5011, userAnd(33, {1})},
        SenderCase{"recvGold", [](SocketClient* s) { s->recvGold(34); }, 5011, userAnd(34, {2})},
        SenderCase{"remove", [](SocketClient* s) { s->removeFriend(35); }, 5013, userAnd(35)},
        SenderCase{"deck", [](SocketClient* s) { s->getFriendCard(36); }, 5015, userAnd(36)}),
    senderCaseName);

}  // namespace
