// Screens of the game against the generated assets, with the frames stepped by the test: the
// asset tree as the only search path, a quiet log, and every singleton dropped afterwards.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "LoopbackPeer.h"
#include "app/GameGlobal.h"
#include "app/MySound.h"
#include "eng/AudioEngine.h"
#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/Log.h"
#include "eng/Scene.h"
#include "eng/SpriteFrame.h"
#include "eng/Texture.h"
#include "net/SocketClient.h"
#include "ui/ScreenFactories.h"

class AppScreenFixture : public testing::Test {
 protected:
  void SetUp() override {
    eng::LogCapture::setEcho(false);
    eng::LogCapture::clear();
    eng::Files::instance().setSearchPaths({KORVEL_ASSETS});
  }

  void TearDown() override {
    ScreenFactories::loginLayer() = nullptr;
    ScreenFactories::nicknameLayer() = nullptr;
    ScreenFactories::menuBars() = nullptr;
    ScreenFactories::rechargeVerified() = nullptr;
    SocketClient::destroyInstance();
    eng::Director::destroyInstance();
    GameGlobal::destroyInstance();
    MySound::destroyInstance();
    eng::TextureCache::destroyInstance();
    eng::SpriteFrameCache::destroyInstance();
    eng::AudioEngine::destroyInstance();
    // What was made without a frame ever ending (no director drained it).
    eng::AutoreleasePool::instance().drain();
    eng::Files::instance().setSearchPaths({});
  }

  static eng::Director* director() { return eng::Director::getInstance(); }
  static GameGlobal* global() { return GameGlobal::getInstance(); }
  static void step(float dt = 1.0f / 60) { director()->step(dt); }
  static void steps(int frames, float dt = 1.0f / 60) {
    for (int i = 0; i < frames; ++i) step(dt);
  }

  // Steps frames until pred holds or a few seconds of wall time have passed (texture loads
  // and the socket finish on threads of their own).
  template <class Pred>
  static bool stepUntil(Pred pred, double seconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end) return false;
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // A plain running scene to put layers on.
  static eng::Scene* runPlainScene() {
    eng::Scene* scene = eng::Scene::create();
    director()->runWithScene(scene);
    step();
    return scene;
  }

  // The atlas of the menus (waiting layer, pop-up), as the preloading scene registers it.
  static void loadMenuAtlas() {
    ASSERT_TRUE(
        eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("Item/layermain.plist"));
  }

  // Connects the client to `peer` and waits until the connection is up.
  static void connectTo(testsupport::LoopbackPeer& peer) {
    SocketClient* client = SocketClient::getInstance();
    ASSERT_EQ(client->connectServer("127.0.0.1", static_cast<unsigned short>(peer.port())), 1);
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(stepUntil([client] { return client->isConnected(); }));
  }
  // The peer leaves, and the game sends battle searches until one fails and is kept (the
  // first writes after the peer left may still be taken by the kernel).
  static void failASend(testsupport::LoopbackPeer& peer) {
    SocketClient* client = SocketClient::getInstance();
    peer.closeClient();
    ASSERT_TRUE(stepUntil([client] {
      client->onSearchBattle();
      return !client->unsentPacket().empty();
    }));
  }

  static bool logHas(const std::string& part) {
    const auto lines = eng::LogCapture::lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
};
