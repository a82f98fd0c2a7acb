// The friends screen against a loopback server: the atlases it and the deck viewer draw
// from, friends put into GameGlobal as the friend list left them, and answers built from the
// message structs.
#pragma once

#include <string>

#include "MenuScreenFixture.h"
#include "eng/SpriteFrame.h"
#include "social/LayerFriend.h"
#include "wire/Message.h"

class FriendScreenFixture : public MenuScreenFixture {
 protected:
  void SetUp() override {
    MenuScreenFixture::SetUp();
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
    for (const char* atlas : {"layerfriend", "layerbook1", "layerbook2"}) {
      ASSERT_TRUE(frames.addSpriteFramesWithFile(std::string("Item/") + atlas + ".plist"));
    }
    for (int i = 1; i <= 11; ++i) {
      ASSERT_TRUE(frames.addSpriteFramesWithFile("Item/slateitem" + std::to_string(i) + ".plist"));
    }
    global()->selfUser->setUserID(25);
    connect();
    scene_ = runPlainScene();
  }

  // A record of the friend list: id, name, cups and the two gold states.
  static DataUser* addFriend(int id, const std::string& name, int cups = 0, int send = 0,
                             int receive = 0) {
    auto user = std::make_unique<DataUser>();
    user->setUserID(id);
    user->setUserName(name);
    user->setHornor(cups);
    user->setSend(send);
    user->setReceive(receive);
    global()->friendList.push_back(std::move(user));
    return global()->friendList.back().get();
  }
  void open() {
    screen_ = LayerFriend::create();
    ASSERT_NE(screen_, nullptr);
    scene_->addChild(screen_);
    step();
  }
  template <wire::msg::Message M>
  void answerWith(const M& message) {
    wire::Writer packet = wire::msg::encodeAnswer(message);
    const std::span<const std::uint8_t> bytes = packet.finish();
    ASSERT_TRUE(peer_.write(std::vector<uint8_t>(bytes.begin(), bytes.end())));
  }
  // Frames run until the waiting layer has gone (the answer was handled).
  bool answered() {
    return stepUntil([] { return ofType(running(), "LayerLoad") == nullptr; });
  }
  // The body of the next request after its player id.
  std::vector<uint8_t> bodyOf(int number) {
    std::vector<uint8_t> packet = request(number);
    return packet.size() < 12 ? packet : std::vector<uint8_t>(packet.begin() + 12, packet.end());
  }
  // Whether a request arrives within a few frames.
  bool anyRequest() {
    for (int frame = 0; frame < 10; ++frame) {
      if (peer_.readPacket(0.01)) return true;
      step();
    }
    return false;
  }
  ItemFriend* row(size_t i) const {
    std::vector<ItemFriend*> rows = screen_->rows();
    return i < rows.size() ? rows[i] : nullptr;
  }

  eng::Scene* scene_ = nullptr;
  LayerFriend* screen_ = nullptr;
};
