// The mail, ranking and battle-record screens on a plain running scene, with the atlases
// their frames are in and the client connected to a scripted peer.
#pragma once

#include <string>
#include <vector>

#include "MenuScreenFixture.h"
#include "eng/SceneQuery.h"
#include "eng/Sprite.h"
#include "wire/Message.h"

class SocialScreenFixture : public MenuScreenFixture {
 protected:
  void SetUp() override {
    MenuScreenFixture::SetUp();
    for (const char* atlas : {"layerfriend", "layerdraw", "layerbook2"}) {
      ASSERT_TRUE(eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(
          std::string("Item/") + atlas + ".plist"))
          << atlas;
    }
    global()->selfUser->setUserID(25);
    global()->selfUser->setUserName("Me");
    scene_ = runPlainScene();
    connect();
  }
  // The frame names of the sprites under root that are of that type, in drawing order.
  static std::vector<std::string> framesOf(eng::Node* root, const std::string& type) {
    std::vector<std::string> frames;
    for (eng::Node* n : eng::query::findAll(
             root, [&](const eng::Node* node) { return node->getTypeName() == type; })) {
      frames.push_back(n->getFrameName());
    }
    return frames;
  }
  // No request reaches the peer while frames run for a moment.
  void expectNoRequest() {
    for (int frame = 0; frame < 10; ++frame) step();
    EXPECT_FALSE(peer_.readPacket(0.05)) << "a request was sent";
  }
  // Writes the answer to the peer.
  template <wire::msg::Message M>
  void write(const M& message) {
    wire::Writer packet = wire::msg::encodeAnswer(message);
    const std::span<const std::uint8_t> bytes = packet.finish();
    ASSERT_TRUE(peer_.write(std::vector<uint8_t>(bytes.begin(), bytes.end())));
  }
  // Answers the request a waiting layer stands for, and runs frames until the layer is gone.
  template <wire::msg::Message M>
  void reply(const M& message) {
    write(message);
    ASSERT_TRUE(stepUntil([] { return !waitingUp(); }));
  }
  static bool waitingUp() { return ofType(running(), "LayerLoad") != nullptr; }
  static int countOf(eng::Node* root, const std::string& type) {
    return static_cast<int>(eng::query::findAll(root, [&](const eng::Node* n) {
                              return n->getTypeName() == type;
                            }).size());
  }

  eng::Scene* scene_ = nullptr;
};
