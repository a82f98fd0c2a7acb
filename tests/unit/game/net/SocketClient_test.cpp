// The client's connection against a loopback peer: framing, dispatch on the engine thread,
// sending while connecting, the reports of a lost connection and of a failed send, and the
// re-send after a reconnect.
#include "net/SocketClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "AppScreenFixture.h"
#include "LoopbackPeer.h"
#include "eng/Event.h"
#include "net/CEncodeDecode.h"

namespace {

using testsupport::LoopbackPeer;

// The 6001 battle search of player 25, as the game sends it.
const std::vector<uint8_t> kSearchBy25 = {12, 0, 0, 0, 0x71, 0x17, 0, 0, 25, 0, 0, 0};

class SocketClientTest : public AppScreenFixture {
 protected:
  void SetUp() override {
    AppScreenFixture::SetUp();
    // The dispatched message numbers are read from the per-packet debug lines.
    eng::setDebugLogging(true);
    loadMenuAtlas();
    runPlainScene();
    client()->onConnectionLost = [this] { ++lost_; };
    client()->onSendFailed = [this] { ++failed_; };
    client()->onResumed = [this](bool resent) { resumed_.push_back(resent); };
  }
  void TearDown() override {
    eng::setDebugLogging(false);
    AppScreenFixture::TearDown();
  }
  static std::vector<int> dispatchedNumbers() {
    std::vector<int> out;
    for (const std::string& line : eng::LogCapture::lines()) {
      int n = 0;
      if (std::sscanf(line.c_str(), "xiao xi hao is %d", &n) == 1) out.push_back(n);
    }
    return out;
  }
  static std::vector<uint8_t> tokenAnswer(int16_t code, int32_t id, const std::string& account) {
    std::vector<uint8_t> body;
    LoopbackPeer::putShort(body, code);
    LoopbackPeer::putInt(body, id);
    LoopbackPeer::putString(body, account);
    return LoopbackPeer::packet(1010, body);
  }
  // 2007 with `gold` and every other counter 0.
  static std::vector<uint8_t> goldRefresh(int32_t gold) {
    std::vector<uint8_t> body;
    LoopbackPeer::putShort(body, 0);
    for (int32_t v : {0, gold, 0, 0, 0, 0}) LoopbackPeer::putInt(body, v);
    return LoopbackPeer::packet(2007, body);
  }
  static SocketClient* client() { return SocketClient::getInstance(); }
  void logIn(int id, const std::string& sid) {
    global()->selfUser->setUserID(id);
    global()->sdkSid = sid;
  }

  int lost_ = 0;
  int failed_ = 0;
  std::vector<bool> resumed_;
};

TEST_F(SocketClientTest, ReassemblesSplitAndMergedPacketsAndSkipsPings) {
  LoopbackPeer peer;
  connectTo(peer);
  std::vector<uint8_t> first = tokenAnswer(0, 7, "acc-7");
  std::vector<uint8_t> second = tokenAnswer(3, 9, "acc-9");
  // The first packet in three pieces with a ping before it; the second glued to a ping.
  std::vector<uint8_t> ping = {'p', 'i', 'n', 'g'};
  ASSERT_TRUE(peer.write(ping));
  ASSERT_TRUE(peer.write({first.begin(), first.begin() + 3}));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(peer.write({first.begin() + 3, first.begin() + 11}));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::vector<uint8_t> rest(first.begin() + 11, first.end());
  rest.insert(rest.end(), ping.begin(), ping.end());
  rest.insert(rest.end(), second.begin(), second.end());
  ASSERT_TRUE(peer.write(rest));

  ASSERT_TRUE(stepUntil([&] { return dispatchedNumbers().size() == 2; }));
  EXPECT_EQ(dispatchedNumbers(), (std::vector<int>{1010, 1010}));
  GameGlobal* g = GameGlobal::getInstance();
  EXPECT_EQ(g->selfUser->getUserID(), 9);
  EXPECT_EQ(g->sdkAccountId, "acc-9");
  EXPECT_TRUE(client()->hasResponse);  // only the code-3 answer raises it
}

TEST_F(SocketClientTest, HandlersRunOnTheEngineThreadOnly) {
  LoopbackPeer peer;
  connectTo(peer);
  ASSERT_TRUE(peer.write(tokenAnswer(0, 5, "a")));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Received, but nothing is decoded until a frame runs.
  EXPECT_EQ(GameGlobal::getInstance()->selfUser->getUserID(), 0);
  ASSERT_TRUE(stepUntil([] { return GameGlobal::getInstance()->selfUser->getUserID() == 5; }));
}

TEST_F(SocketClientTest, ManyPacketsAreHandledInArrivalOrderOnTheEngineThread) {
  LoopbackPeer peer;
  connectTo(peer);
  std::vector<int> golds;
  std::vector<std::thread::id> threads;
  director()->getEventDispatcher()->addCustomEventListener("GoldChange", [&](eng::EventCustom* e) {
    golds.push_back(std::atoi(e->getUserData()));
    threads.push_back(std::this_thread::get_id());
  });
  // 1500 answers with pings between some, written in pieces that cut packets and pings
  // anywhere, while frames run.
  constexpr int kCount = 1500;
  std::vector<uint8_t> stream;
  for (int i = 1; i <= kCount; ++i) {
    std::vector<uint8_t> p = goldRefresh(i);
    stream.insert(stream.end(), p.begin(), p.end());
    if (i % 7 == 0) stream.insert(stream.end(), {'p', 'i', 'n', 'g'});
  }
  std::thread writer([&] {
    for (std::size_t at = 0; at < stream.size(); at += 997) {
      std::size_t end = std::min(stream.size(), at + 997);
      if (!peer.write(
              {stream.begin() + static_cast<long>(at), stream.begin() + static_cast<long>(end)}))
        return;
      if (at % 9 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const bool all = stepUntil([&] { return golds.size() >= kCount; });
  writer.join();
  ASSERT_TRUE(all) << golds.size();
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(golds[static_cast<size_t>(i)], i + 1) << i;
  for (std::thread::id id : threads) ASSERT_EQ(id, std::this_thread::get_id());
  EXPECT_EQ(GameGlobal::getInstance()->selfUser->getGold(), kCount);
}

TEST_F(SocketClientTest, AShortBodyIsRefusedAndChangesNothing) {
  LoopbackPeer peer;
  connectTo(peer);
  std::vector<uint8_t> body;
  LoopbackPeer::putShort(body, 0);
  LoopbackPeer::putInt(body, 44);
  LoopbackPeer::putShort(body, 30);  // a 30-byte account id that never comes
  body.push_back('x');
  ASSERT_TRUE(peer.write(LoopbackPeer::packet(1010, body)));
  ASSERT_TRUE(stepUntil([&] { return dispatchedNumbers().size() == 1; }));
  EXPECT_EQ(GameGlobal::getInstance()->selfUser->getUserID(), 0);
  EXPECT_TRUE(client()->hasResponse);
  EXPECT_FALSE(client()->isSuccess);
}

TEST_F(SocketClientTest, PacketsSentWhileConnectingGoOutOnceConnectedInOrder) {
  int port = 0;
  {
    LoopbackPeer probe;  // finds a free port, then frees it
    port = probe.port();
  }
  LoopbackPeer peer(false);
  // Nobody listens yet: connecting retries off the engine thread.
  auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(client()->connectServer("127.0.0.1", static_cast<unsigned short>(port)), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(200));
  GameGlobal::getInstance()->sdkSid = "alice.mac";
  client()->SendToken();
  client()->sendMessageToServer("AllClan", 7);
  for (int i = 0; i < 20; ++i) step();
  ASSERT_TRUE(peer.startListening(port));
  ASSERT_TRUE(peer.accept(5));

  auto token = peer.readPacket();
  ASSERT_TRUE(token);
  EXPECT_EQ(LoopbackPeer::intAt(*token, 4), 1009);
  EXPECT_EQ(LoopbackPeer::shortAt(*token, 8), 9);
  EXPECT_EQ(std::string(token->begin() + 10, token->end()), "alice.mac");
  auto text = peer.readPacket();
  ASSERT_TRUE(text);
  EXPECT_EQ(LoopbackPeer::intAt(*text, 4), 16001);
  EXPECT_EQ(std::string(text->begin() + 14, text->end()), "AllClan");
  // The sid never reaches the log.
  for (const std::string& line : eng::LogCapture::lines()) {
    EXPECT_EQ(line.find("alice.mac"), std::string::npos) << line;
  }
}

TEST_F(SocketClientTest, ABadLengthWordClosesTheSocketAtOnceAndIsReportedOnce) {
  for (int32_t length : {0, 7, 2049, -5}) {
    SCOPED_TRACE(length);
    lost_ = 0;
    eng::LogCapture::clear();
    LoopbackPeer peer;
    connectTo(peer);
    // A good packet, then the bad word in the same segment.
    std::vector<uint8_t> stream = tokenAnswer(0, 8, "acc-8");
    LoopbackPeer::putInt(stream, length);
    LoopbackPeer::putInt(stream, 1010);
    ASSERT_TRUE(peer.write(stream));
    // Closed by the receive thread, with no frame run.
    EXPECT_TRUE(peer.clientClosed(5));

    int dispatchedAtTheReport = -1;
    client()->onConnectionLost = [&] {
      ++lost_;
      dispatchedAtTheReport = static_cast<int>(dispatchedNumbers().size());
    };
    ASSERT_TRUE(stepUntil([&] { return lost_ > 0; }));
    steps(10);
    EXPECT_EQ(lost_, 1);
    EXPECT_EQ(dispatchedAtTheReport, 1);  // what came before the bad word was handled first
    EXPECT_EQ(dispatchedNumbers(), std::vector<int>{1010});
    EXPECT_EQ(client()->sock, 0);
    EXPECT_FALSE(client()->isConnected());
    // The connection itself puts nothing on the screen.
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
  }
}

TEST_F(SocketClientTest, TheLossAndTheFirstFailedSendAreEachReportedOnceAndOnlyThatPacketIsKept) {
  logIn(25, "bob.mac");
  LoopbackPeer peer;
  connectTo(peer);
  peer.closeClient();
  ASSERT_TRUE(stepUntil([&] { return lost_ > 0; }));
  client()->onSearchBattle();
  client()->cancelBattle();
  client()->getEmail();
  steps(10);
  EXPECT_EQ(lost_, 1);
  EXPECT_EQ(failed_, 1);
  EXPECT_EQ(std::vector<uint8_t>(client()->unsentPacket().begin(), client()->unsentPacket().end()),
            kSearchBy25);
}

// After the player's reconnect: the resume, then the kept packet if a send had failed, and
// nothing else (not the requests dropped after it, not what went out before the loss).
struct ResendCase {
  const char* name;
  bool failedSend;
};

class Resend : public SocketClientTest, public testing::WithParamInterface<ResendCase> {};

TEST_P(Resend, OnlyTheResumeAndTheKeptPacketGoOutOnTheNewConnection) {
  logIn(25, "bob.mac");
  LoopbackPeer peer;
  connectTo(peer);
  client()->getEmail();  // answered or not, never sent again
  ASSERT_TRUE(peer.readPacket());
  if (GetParam().failedSend) {
    failASend(peer);
    client()->cancelBattle();  // dropped: one packet is kept already
  } else {
    peer.closeClient();
    ASSERT_TRUE(stepUntil([&] { return lost_ > 0; }));
  }
  EXPECT_TRUE(resumed_.empty());

  client()->resendUnsent();
  ASSERT_TRUE(peer.accept());
  auto resume = peer.readPacket();
  ASSERT_TRUE(resume);
  EXPECT_EQ(LoopbackPeer::intAt(*resume, 4), 1011);
  EXPECT_EQ(LoopbackPeer::intAt(*resume, 8), 25);
  EXPECT_EQ(std::string(resume->begin() + 14, resume->end() - 4), "bob.mac");
  EXPECT_EQ(LoopbackPeer::intAt(*resume, resume->size() - 4), 0);  // no battle to take up
  if (GetParam().failedSend) {
    auto again = peer.readPacket();
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, kSearchBy25);
  }
  EXPECT_TRUE(peer.quietFor(0.2));
  EXPECT_TRUE(client()->unsentPacket().empty());
  ASSERT_TRUE(stepUntil([&] { return !resumed_.empty(); }));
  steps(10);
  EXPECT_EQ(resumed_, std::vector<bool>{GetParam().failedSend});

  // The new connection works as the old one did.
  client()->getEmail();
  auto next = peer.readPacket();
  ASSERT_TRUE(next);
  EXPECT_EQ(LoopbackPeer::intAt(*next, 4), 4001);
}

INSTANTIATE_TEST_SUITE_P(Cases, Resend,
                         testing::Values(ResendCase{"AfterAFailedSend", true},
                                         ResendCase{"AfterALossOnly", false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(SocketClientTest, ClosingOnPurposeReportsNothing) {
  LoopbackPeer peer;
  connectTo(peer);
  client()->closeSocket();
  EXPECT_TRUE(peer.clientClosed(5));
  steps(30);
  client()->onSearchBattle();  // no connection: dropped, not kept
  EXPECT_EQ(lost_, 0);
  EXPECT_EQ(failed_, 0);
  EXPECT_TRUE(client()->unsentPacket().empty());
}

TEST_F(SocketClientTest, NoConnectionDropsPacketsQuietly) {
  client()->sendMessageToServer(new CEncodeDecode(wire::msg::out::kSearchBattle));
  EXPECT_TRUE(client()->unsentPacket().empty());
  EXPECT_EQ(failed_, 0);
  EXPECT_EQ(client()->connectServer("not-an-address", 32001), 0);
  EXPECT_EQ(client()->sock, 0);
}

TEST_F(SocketClientTest, PerPacketLinesAreDebugLinesOnly) {
  LoopbackPeer peer;
  connectTo(peer);
  for (bool debug : {false, true}) {
    SCOPED_TRACE(debug);
    eng::setDebugLogging(debug);
    eng::LogCapture::clear();
    client()->onSearchBattle();
    ASSERT_TRUE(peer.readPacket());
    ASSERT_TRUE(peer.write(goldRefresh(debug ? 2 : 1)));
    ASSERT_TRUE(stepUntil([&] { return global()->selfUser->getGold() == (debug ? 2 : 1); }));
    for (const char* line : {"Send Msg Type is 6001", "mUid is 0", "xiao xi hao is 2007"}) {
      EXPECT_EQ(logHas(line), debug) << line;
    }
  }
}

}  // namespace
