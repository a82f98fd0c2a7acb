// Tables of requests as the server receives them: each case calls one sender of SocketClient
// for player 25 and names the message number and the body bytes after the player id.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "LoopbackPeer.h"
#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "net/SocketClient.h"

struct SenderCase {
  const char* name;
  std::function<void(SocketClient*)> send;
  int number;
  std::vector<uint8_t> body;  // after the player id
};
inline void PrintTo(const SenderCase& c, std::ostream* os) { *os << c.name; }
inline std::string senderCaseName(const testing::TestParamInfo<SenderCase>& p) {
  return p.param.name;
}

inline std::vector<uint8_t> shorts(std::initializer_list<int16_t> values) {
  std::vector<uint8_t> out;
  for (int16_t v : values) testsupport::LoopbackPeer::putShort(out, v);
  return out;
}

inline std::vector<uint8_t> text(const std::string& s) {
  std::vector<uint8_t> out;
  testsupport::LoopbackPeer::putString(out, s);
  return out;
}

class SenderCaseTest : public testing::TestWithParam<SenderCase> {
 protected:
  void SetUp() override {
    eng::LogCapture::setEcho(false);
    GameGlobal::getInstance()->selfUser->setUserID(25);
  }
  void TearDown() override {
    SocketClient::destroyInstance();
    GameGlobal::destroyInstance();
    eng::Director::destroyInstance();
  }

  // Runs the case's sender and checks the one packet the server gets: length, number, the
  // player id and the body.
  static void expectSent(const SenderCase& c) {
    using testsupport::LoopbackPeer;
    LoopbackPeer peer;
    SocketClient* client = SocketClient::getInstance();
    ASSERT_EQ(client->connectServer("127.0.0.1", static_cast<unsigned short>(peer.port())), 1);
    ASSERT_TRUE(peer.accept());
    c.send(client);  // waits for the connection if it is not up yet
    auto packet = peer.readPacket();
    ASSERT_TRUE(packet);
    ASSERT_EQ(packet->size(), 12 + c.body.size());
    EXPECT_EQ(LoopbackPeer::intAt(*packet, 0), static_cast<int32_t>(packet->size()));
    EXPECT_EQ(LoopbackPeer::intAt(*packet, 4), c.number);
    EXPECT_EQ(LoopbackPeer::intAt(*packet, 8), 25);
    EXPECT_EQ(std::vector<uint8_t>(packet->begin() + 12, packet->end()), c.body);
  }
};
