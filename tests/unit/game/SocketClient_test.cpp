// The client's connection against a loopback peer: framing, dispatch on the engine thread,
// sending while connecting, the lost connection, and the re-send after a reconnect.
#include "net/SocketClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LoopbackPeer.h"
#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/SpriteFrame.h"
#include "eng/Log.h"
#include "eng/Scene.h"
#include "net/CEncodeDecode.h"

namespace {

using testsupport::LoopbackPeer;

class SocketClientTest : public testing::Test {
 protected:
  void SetUp() override {
    eng::LogCapture::setEcho(false);
    // dispatchedNumbers() reads the whole captured log, so lines left by an earlier test would be
    // counted in this one.
    eng::LogCapture::clear();
    // The reconnect pop-up needs its art.
    eng::Files::instance().addSearchPath(KORVEL_ASSETS);
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("Item/layermain.plist");
    eng::Director::getInstance()->runWithScene(eng::Scene::create());
    step();
  }
  void TearDown() override {
    SocketClient::destroyInstance();
    GameGlobal::destroyInstance();
    eng::Director::destroyInstance();
  }
  // Runs one engine frame. Received packets are handled only inside a frame, so a test that never
  // steps sees no handler run.
  static void step() { eng::Director::getInstance()->step(1.0f / 60); }
  // Steps frames until pred holds or a few seconds have passed.
  template <class Pred>
  static bool stepUntil(Pred pred, double seconds = 5) {
    // The limit is in real time, not in game time, because the socket works off the engine thread,
    // and the sleep between frames gives it time to do so. The condition is tested before the
    // limit, so one that already holds costs no frame.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end) return false;
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // The numbers of the packets handed to handlers, in order, taken from the log line written for
  // each. The match depends on the exact wording of that line: if it changes, the list stays empty
  // and the tests waiting on it fail.
  static std::vector<int> dispatchedNumbers() {
    std::vector<int> out;
    for (const std::string& line : eng::LogCapture::lines()) {
      int n = 0;
      if (std::sscanf(line.c_str(), "xiao xi hao is %d", &n) == 1) out.push_back(n);
    }
    return out;
  }
  // The body is a two-byte code, a four-byte user id and the account as a string with a two-byte
  // length before it.
  static std::vector<uint8_t> tokenAnswer(int16_t code, int32_t id, const std::string& account) {
    std::vector<uint8_t> body;
    LoopbackPeer::putShort(body, code);
    LoopbackPeer::putInt(body, id);
    LoopbackPeer::putString(body, account);
    return LoopbackPeer::packet(1010, body);
  }
  SocketClient* client() { return SocketClient::getInstance(); }
  // A failed ASSERT in here leaves only this helper, not the test that called it. The last wait is
  // needed because connectServer returns before the connection is up.
  void connectTo(LoopbackPeer& peer) {
    ASSERT_EQ(client()->connectServer("127.0.0.1", static_cast<unsigned short>(peer.port())), 1);
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(stepUntil([&] { return client()->isConnected(); }));
  }
};

TEST_F(SocketClientTest, ReassemblesSplitAndMergedPacketsAndSkipsPings) {
  LoopbackPeer peer;
  connectTo(peer);
  std::vector<uint8_t> first = tokenAnswer(0, 7, "acc-7");
  std::vector<uint8_t> second = tokenAnswer(3, 9, "acc-9");
  // The first packet in three pieces with a ping before it; the second glued to a ping.
  std::vector<uint8_t> ping = {'p', 'i', 'n', 'g'};
  ASSERT_TRUE(peer.write(ping));
  // The cut at 3 falls inside the length word. The one at 11 falls inside the user id, which takes
  // bytes 10 to 13, after the eight header bytes and the two-byte code.
  ASSERT_TRUE(peer.write({first.begin(), first.begin() + 3}));
  // Without the pauses the pieces could reach the client in one read, and the reassembly would not
  // be exercised.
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
  // The second answer is handled last, so its id 9 replaces the 7 of the first.
  EXPECT_EQ(g->selfUser->getUserID(), 9);
  EXPECT_EQ(g->sdkAccountId, "acc-9");
  EXPECT_TRUE(client()->hasResponse);  // only the code-3 answer raises it
}

TEST_F(SocketClientTest, HandlersRunOnTheEngineThreadOnly) {
  LoopbackPeer peer;
  connectTo(peer);
  ASSERT_TRUE(peer.write(tokenAnswer(0, 5, "a")));
  // Long enough for the packet to arrive while no frame runs.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Received, but nothing is decoded until a frame runs.
  EXPECT_EQ(GameGlobal::getInstance()->selfUser->getUserID(), 0);
  ASSERT_TRUE(stepUntil([] { return GameGlobal::getInstance()->selfUser->getUserID() == 5; }));
}

TEST_F(SocketClientTest, AShortBodyIsRefusedAndChangesNothing) {
  LoopbackPeer peer;
  connectTo(peer);
  std::vector<uint8_t> body;
  LoopbackPeer::putShort(body, 0);
  // The code and this id arrive whole, yet the id must not be stored, since the string after them
  // is cut short.
  LoopbackPeer::putInt(body, 44);
  LoopbackPeer::putShort(body, 30);  // a 30-byte account id that never comes
  body.push_back('x');
  ASSERT_TRUE(peer.write(LoopbackPeer::packet(1010, body)));
  // The number is logged even for a refused body, so it marks the moment when the handler has been
  // reached.
  ASSERT_TRUE(stepUntil([&] { return dispatchedNumbers().size() == 1; }));
  EXPECT_EQ(GameGlobal::getInstance()->selfUser->getUserID(), 0);
  // The response flag goes up on a refused answer as well, so isSuccess has to be read to tell it
  // from a good one.
  EXPECT_TRUE(client()->hasResponse);
  EXPECT_FALSE(client()->isSuccess);
}

TEST_F(SocketClientTest, PacketsSentWhileConnectingGoOutOnceConnectedInOrder) {
  int port = 0;
  {
    LoopbackPeer probe;  // finds a free port, then frees it
    port = probe.port();
  }
  // With false the peer does not listen until startListening is called with the port found above.
  LoopbackPeer peer(false);
  // Nobody listens yet: connecting retries off the engine thread.
  auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(client()->connectServer("127.0.0.1", static_cast<unsigned short>(port)), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(200));
  GameGlobal::getInstance()->sdkSid = "alice.mac";
  // Both packets are handed over while nobody listens, so they have to be held and then sent in
  // this order.
  client()->SendToken();
  client()->sendMessageToServer("AllClan", 7);
  for (int i = 0; i < 20; ++i) step();
  ASSERT_TRUE(peer.startListening(port));
  ASSERT_TRUE(peer.accept(5));

  auto token = peer.readPacket();
  ASSERT_TRUE(token);
  EXPECT_EQ(LoopbackPeer::intAt(*token, 4), 1009);
  // The token request carries no player id: its body is the string alone, with the length 9 at
  // offset 8 and the nine bytes of the sid from offset 10.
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

TEST_F(SocketClientTest, ABadLengthWordDropsTheConnectionAndBringsUpTheReconnectPopUp) {
  // 0 and 7 are less than the eight bytes that the length and number words take by themselves,
  // 2049 is refused as too long, and -5 is negative.
  for (int32_t length : {0, 7, 2049, -5}) {
    SCOPED_TRACE(length);
    LoopbackPeer peer;
    connectTo(peer);
    std::vector<uint8_t> bad;
    LoopbackPeer::putInt(bad, length);
    LoopbackPeer::putInt(bad, 1010);
    ASSERT_TRUE(peer.write(bad));
    // Read after the write without a race, because no frame has run since and the pop-up appears
    // only while frames run.
    size_t before = eng::Director::getInstance()->getSceneStackSize();
    ASSERT_TRUE(
        stepUntil([&] { return eng::Director::getInstance()->getSceneStackSize() == before + 1; }));
    EXPECT_TRUE(dispatchedNumbers().empty());
    // Takes the pop-up off and closes the socket, so the next length starts from the same scene
    // stack and can connect again.
    eng::Director::getInstance()->popScene();
    step();
    client()->closeSocket();
  }
}

TEST_F(SocketClientTest, AFailedSendIsKeptAndResentOnceAfterTheSessionResumes) {
  GameGlobal* g = GameGlobal::getInstance();
  g->selfUser->setUserID(25);
  g->sdkSid = "bob.mac";
  LoopbackPeer peer;
  connectTo(peer);
  peer.closeClient();
  // The first write after the peer left may still be accepted by the kernel; keep writing
  // until one fails, as the game would on its next requests.
  ASSERT_TRUE(stepUntil([&] {
    client()->sendMessageToServer(new CEncodeDecode(wire::msg::out::kSearchBattle));
    return g->unsentLength > 0;
  }));
  // A search has no body, so the kept packet is just the length, the number and the player id.
  EXPECT_EQ(g->unsentLength, 12);

  // Opens a new connection, which is why the peer accepts a second time. The resume request 1011,
  // with the player id and the sid, has to come before the kept packet.
  client()->resendUnsent();
  ASSERT_TRUE(peer.accept());
  auto resume = peer.readPacket();
  ASSERT_TRUE(resume);
  EXPECT_EQ(LoopbackPeer::intAt(*resume, 4), 1011);
  EXPECT_EQ(LoopbackPeer::intAt(*resume, 8), 25);
  EXPECT_EQ(std::string(resume->begin() + 14, resume->end()), "bob.mac");
  auto again = peer.readPacket();
  ASSERT_TRUE(again);
  // The words are little-endian: 0x71, 0x17 is 0x1771, which is 6001, the search request.
  EXPECT_EQ(*again, (std::vector<uint8_t>{12, 0, 0, 0, 0x71, 0x17, 0, 0, 25, 0, 0, 0}));
  // Nothing follows, so the kept packet went out once, and the zero length below shows that it is
  // no longer held for another send.
  EXPECT_TRUE(peer.quietFor(0.2));
  EXPECT_EQ(g->unsentLength, 0);
}

TEST_F(SocketClientTest, NoConnectionDropsPacketsQuietly) {
  client()->sendMessageToServer(new CEncodeDecode(wire::msg::out::kSearchBattle));
  // Unlike a send that fails on an open connection, a packet sent before any connection was asked
  // for is not kept for later.
  EXPECT_EQ(GameGlobal::getInstance()->unsentLength, 0);
  // An address that cannot be parsed is reported at once with 0, and no socket is left behind.
  EXPECT_EQ(client()->connectServer("not-an-address", 32001), 0);
  EXPECT_EQ(client()->sock, 0);
}

}  // namespace
