// The requests of the menus as the server receives them: length, number, the player id and
// the body of each.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "LoopbackPeer.h"
#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "net/SocketClient.h"

namespace {

using testsupport::LoopbackPeer;

struct SenderCase {
  // Passed on as the suffix of the generated test's name, so it has to be unique in the table and
  // hold only letters, digits and underscores, as GoogleTest requires.
  const char* name;
  std::function<void(SocketClient*)> send;
  int number;
  std::vector<uint8_t> body;  // after the player id
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of a dump
// of the struct's raw bytes.
void PrintTo(const SenderCase& c, std::ostream* os) { *os << c.name; }

// Two bytes for each value, in the order given: shorts({1, 0}) is the four-byte body of the
// friends request.
std::vector<uint8_t> shorts(std::initializer_list<int16_t> values) {
  std::vector<uint8_t> out;
  for (int16_t v : values) LoopbackPeer::putShort(out, v);
  return out;
}

std::vector<uint8_t> text(const std::string& s) {
  std::vector<uint8_t> out;
  LoopbackPeer::putString(out, s);
  return out;
}

class MenuSendersTest : public testing::TestWithParam<SenderCase> {
 protected:
  void SetUp() override {
    eng::LogCapture::setEcho(false);
    // The same 25 is expected at offset 8 of the packet.
    GameGlobal::getInstance()->selfUser->setUserID(25);
  }
  void TearDown() override {
    SocketClient::destroyInstance();
    GameGlobal::destroyInstance();
    eng::Director::destroyInstance();
  }
};

TEST_P(MenuSendersTest, SendsItsNumberThePlayerAndItsBody) {
  const SenderCase& c = GetParam();
  LoopbackPeer peer;
  SocketClient* client = SocketClient::getInstance();
  // A result of 1 means that connecting has begun, not that it is finished, so the peer still has
  // to accept.
  ASSERT_EQ(client->connectServer("127.0.0.1", static_cast<unsigned short>(peer.port())), 1);
  ASSERT_TRUE(peer.accept());
  c.send(client);  // waits for the connection if it is not up yet
  auto packet = peer.readPacket();
  ASSERT_TRUE(packet);
  // 12 is the length word, the number and the player id, four bytes each. A rank request with its
  // single short is 14 bytes. This must be an ASSERT: the slice from begin() + 12 below would be
  // invalid on a shorter packet.
  ASSERT_EQ(packet->size(), 12 + c.body.size());
  // The length word counts its own four bytes too.
  EXPECT_EQ(LoopbackPeer::intAt(*packet, 0), static_cast<int32_t>(packet->size()));
  EXPECT_EQ(LoopbackPeer::intAt(*packet, 4), c.number);
  EXPECT_EQ(LoopbackPeer::intAt(*packet, 8), 25);
  EXPECT_EQ(std::vector<uint8_t>(packet->begin() + 12, packet->end()), c.body);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, MenuSendersTest,
    testing::Values(
        SenderCase{"search", [](SocketClient* s) { s->onSearchBattle(); }, 6001, {}},
        SenderCase{"cancel", [](SocketClient* s) { s->cancelBattle(); }, 6005, {}},
        SenderCase{"giftBag", [](SocketClient* s) { s->GiftBag(); }, 15001, {}},
        SenderCase{"mail", [](SocketClient* s) { s->getEmail(); }, 4001, {}},
        SenderCase{"dailyTasks", [](SocketClient* s) { s->getDayData(); }, 9003, {}},
        SenderCase{"replays", [](SocketClient* s) { s->getReplay(); }, 8001, {}},
        // The argument is not sent: kind 1 (friends) and a zero.
        SenderCase{"friends", [](SocketClient* s) { s->getFriendDatas(7); }, 5005, shorts({1, 0})},
        SenderCase{"rankPage0", [](SocketClient* s) { s->GetRank(0); }, 11001, shorts({0})},
        SenderCase{"rankPage3", [](SocketClient* s) { s->GetRank(3); }, 11001, shorts({3})},
        SenderCase{"giftCode", [](SocketClient* s) { s->CDKEY("KORVEL-兑换"); }, 14007,
                   text("KORVEL-兑换")}),
    [](const testing::TestParamInfo<SenderCase>& p) { return std::string(p.param.name); });

}  // namespace
