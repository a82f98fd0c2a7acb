// Menu screens against a loopback server: the menu atlas and the text table loaded, the
// client connected to a peer that reads the requests and writes the answers, and helpers that
// build the player-data answers the server sends after a login.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "AppScreenFixture.h"
#include "LoopbackPeer.h"
#include "eng/Input.h"
#include "eng/Jni.h"
#include "eng/Label.h"
#include "eng/SceneQuery.h"
#include "menus/MenuScreens.h"
#include "platform/CUCGameSDK.h"
#include "wire/Limits.h"
#include "wire/Message.h"

class MenuScreenFixture : public AppScreenFixture {
 protected:
  using Peer = testsupport::LoopbackPeer;

  void SetUp() override {
    AppScreenFixture::SetUp();
    loadMenuAtlas();
    global()->readText();
    global()->readSlates();
    ASSERT_GT(global()->texts.size(), 61u);
  }
  void TearDown() override {
    MenuScreens::clear();
    eng::Jni::getInstance().clear();
    AppScreenFixture::TearDown();
  }

  SocketClient* client() { return SocketClient::getInstance(); }
  void connect() { connectTo(peer_); }

  // The next request, with frames running meanwhile (answers are handled on frames, and
  // some send requests); its message number must be `number`.
  std::vector<uint8_t> request(int number) {
    std::optional<std::vector<uint8_t>> packet;
    for (int frame = 0; frame < 300 && !packet; ++frame) {
      packet = peer_.readPacket(0.01);
      if (!packet) step();
    }
    if (!packet) {
      ADD_FAILURE() << "no request " << number << " arrived";
      return {};
    }
    EXPECT_EQ(Peer::intAt(*packet, 4), number);
    return *packet;
  }
  // The next request, read as the message M (empty, with a failure, when it is not one).
  template <class M>
  M sent() {
    const std::vector<uint8_t> packet = request(M::kNumber);
    if (packet.size() < wire::kLengthSize) return M{};
    std::optional<M> message =
        wire::msg::decode<M>(std::span<const uint8_t>(packet).subspan(wire::kLengthSize));
    EXPECT_TRUE(message);
    return message.value_or(M{});
  }
  void answer(int number, const std::vector<uint8_t>& body) {
    ASSERT_TRUE(peer_.write(Peer::packet(number, body)));
  }
  static std::vector<uint8_t> code(int16_t c) {
    std::vector<uint8_t> body;
    Peer::putShort(body, c);
    return body;
  }

  // What the server sends a known player after the login: 2002, 2004 and 2006 (the client
  // then asks for the chests, and their answer releases the waiting screen).
  void sendPlayerData(const std::string& name, int gold = 500, int diamonds = 20) {
    std::vector<uint8_t> info = code(0);
    for (int v : {diamonds, gold, 800, 0, 0, 0, 0, 650, 3, 1}) Peer::putInt(info, v);
    Peer::putString(info, name);
    answer(2002, info);
    std::vector<uint8_t> owned = code(0);
    Peer::putInt(owned, 2);
    Peer::putShort(owned, 5);
    Peer::putShort(owned, 75);
    answer(2004, owned);
    std::vector<uint8_t> groups = code(0);
    Peer::putShort(groups, 2);
    Peer::putShort(groups, 0);
    Peer::putShort(groups, 1);
    for (int16_t v : {5, 0, 0}) Peer::putShort(groups, v);
    Peer::putShort(groups, 0);
    answer(2006, groups);
  }
  void sendChests() {
    std::vector<uint8_t> chests = code(0);
    Peer::putShort(chests, 0);
    Peer::putShort(chests, 0);
    for (int slot = 0; slot < 3; ++slot) {
      Peer::putShort(chests, 0);
      Peer::putInt(chests, 0);
      Peer::putShort(chests, 0);
    }
    answer(10002, chests);
  }

  // A fake Java method of the SDK bridge that counts its calls.
  void registerSdk(const char* method, int* calls, std::function<void()> then = nullptr) {
    eng::Jni::getInstance().registerStaticMethod(UCGameSDK::kBridgeClass, method,
                                                 [calls, then](const std::vector<eng::JniString>&) {
                                                   ++*calls;
                                                   if (then) then();
                                                 });
  }

  static eng::Scene* running() { return director()->getRunningScene(); }
  static std::string runningType() {
    eng::Scene* s = running();
    return s ? s->getTypeName() : "";
  }
  static eng::Node* ofType(eng::Node* root, const std::string& type) {
    return eng::query::findFirst(root,
                                 [&](const eng::Node* n) { return n->getTypeName() == type; });
  }
  static eng::Label* labelWith(const std::string& text) {
    return dynamic_cast<eng::Label*>(eng::query::byText(running(), text));
  }
  static std::vector<std::string> playedPaths() {
    std::vector<std::string> paths;
    for (const auto& call : eng::AudioEngine::getInstance()->history()) {
      if (call.kind != eng::AudioEngine::Call::Kind::PLAY) continue;
      paths.push_back(call.path.substr(call.path.rfind("audio/")));
    }
    return paths;
  }

  Peer peer_;
};
