// A battle scene opened as the menu opens it after a match, against a loopback server: the
// battle atlases loaded, the local player with four 1 x 1 buildings in the deck, the match
// stored, and the scene running. Time goes on in tenths of a second, with the socket's thread
// given a moment on each frame.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "MenuScreenFixture.h"
#include "battle/ItemSlate.h"
#include "battle/SceneGame.h"
#include "battlewire/MoveWire.h"
#include "eng/ArmatureDataManager.h"
#include "eng/Clock.h"
#include "menus/LayerMain.h"
#include "menus/MenuScreens.h"
#include "net/CEncodeDecode.h"
#include "wire/Message.h"
#include "wire/messages/Battle.h"
#include "wiring/AppDelegate.h"

class SceneGameFixture : public MenuScreenFixture {
 protected:
  static constexpr int kSelfId = 25;
  static constexpr int kOppoId = 31;
  static constexpr int kRoom = 7;

  void SetUp() override {
    MenuScreenFixture::SetUp();
    eng::Clock::set(1'700'000'000);
    auto& frames = eng::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("Item/layerbook2.plist"));
    for (int i = 1; i <= 11; ++i) {
      ASSERT_TRUE(frames.addSpriteFramesWithFile("Item/slateitem" + std::to_string(i) + ".plist"));
    }
    DataUser& u = *global()->selfUser;
    u.setUserID(kSelfId);
    u.setUserName("玩家");
    u.setHornor(1600);
    global()->setBattleGroup(deck());
    AppDelegate::installBattleOutlet();
    connect();
  }
  void TearDown() override {
    eng::Clock::reset();
    eng::ArmatureDataManager::destroyInstance();
    MenuScreenFixture::TearDown();
  }

  // Slates that claim nothing beyond their footprint.
  static void claimNothing() {
    for (DataSlate& s : global()->allSlates) s.setHoldType(0);
  }

  // The home page, with the deck as the player's first group and the battle scene in its slot,
  // on a running scene; its battle button searches.
  void openHomePage() {
    DataUser& u = *global()->selfUser;
    u.setCurIdx(1);
    u.groups[0] = deck();
    MenuScreens::battleScene() = [] { return SceneGame::createGame(); };
    ScreenFactories::menuBars() = [] { return eng::Node::create(); };
    eng::Scene* scene = runPlainScene();
    home_ = LayerMain::createLayerMain();
    ASSERT_NE(home_, nullptr);
    scene->addChild(home_);
    step();
  }
  // The answer to a search that matches the player with the bot, in room 7.
  static std::vector<uint8_t> botMatch() {
    std::vector<uint8_t> body = code(3);
    Peer::putInt(body, kRoom);
    Peer::putInt(body, 1200);
    Peer::putString(body, "机器人");
    return body;
  }

  // Four 1 x 1 buildings of the table on the bottom row of the deck grid.
  static std::vector<DataSlate> deck() {
    std::vector<DataSlate> out;
    for (const DataSlate& s : global()->allSlates) {
      if (s.getRow() != 1 || s.getColumn() != 1 || s.getSlateType() != SLATE_BUILDING) continue;
      DataSlate placed = s;
      placed.setPosRow(0);
      placed.setPosColumn(static_cast<int>(out.size()));
      out.push_back(placed);
      if (out.size() == 4) break;
    }
    return out;
  }

  // The match the 6002 handler stores: against the bot (which moves first), or against player
  // 31 with the side that moves first.
  static void storeMatch(bool bot, int firstCamp = CAMP_SELF) {
    GameGlobal* g = global();
    g->isBotBattle = bot;
    g->oppoUser.setUserID(bot ? 0 : kOppoId);
    g->oppoUser.setRoomNum(kRoom);
    g->oppoUser.setHornor(1200);
    g->oppoUser.setUserName(bot ? "机器人" : "对手");
    const int first = bot ? CAMP_OPPO : firstCamp;
    // As the server says it: 1 when the local player moves first.
    g->oppoUser.setFirst(first == CAMP_SELF ? 1 : 0);
    g->currentCamp = first;
    g->firstCamp = first;
    g->GroundPower(bot ? 2 : 10);
    if (bot) g->intialBotCard();
    g->matchReady = true;
  }

  // Opens the battle scene on the stored match.
  SceneGame* openBattle(bool bot, int firstCamp = CAMP_SELF) {
    storeMatch(bot, firstCamp);
    SceneGame* scene = SceneGame::createGame();
    EXPECT_NE(scene, nullptr);
    if (!scene) return nullptr;
    if (running()) {
      director()->replaceScene(scene);
    } else {
      director()->runWithScene(scene);
    }
    step();
    return scene;
  }
  // The battle scene goes (its onExit runs) and a plain scene runs instead.
  static void leaveBattle() {
    director()->replaceScene(eng::Scene::create());
    step();
  }

  // Game time in tenths of a second.
  static void play(float seconds, float frame = 0.1f) {
    for (float t = 0; t < seconds - 1e-4f; t += frame) {
      step(frame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  template <class Pred>
  static bool playUntil(Pred pred, float seconds) {
    for (float t = 0; t < seconds; t += 0.1f) {
      if (pred()) return true;
      play(0.1f);
    }
    return pred();
  }

  // A server answer handled as the dispatcher hands it over, without the socket.
  template <typename M>
  static void deliver(const M& message) {
    wire::Writer out = wire::msg::encodeAnswer(message);
    const std::span<const std::uint8_t> bytes = out.finish();
    const std::span<const std::uint8_t> body = bytes.subspan(4);
    CEncodeDecode(reinterpret_cast<const char*>(body.data()), body.size());
  }
  // The opponent's move (6008) of slate `id` at (row, column), as its client sent it.
  static void deliverOppoMove(int id, int row, int column, std::vector<rules::Cell> claims = {}) {
    deliver(wire::msg::in::Battle{
        kOppoId, battlewire::toSendBattle({id, {row, column}, std::move(claims), {}}, kSelfId)});
  }
  // The local turn starts (6010).
  static void deliverTurn(int groundPower = 10) {
    deliver(wire::msg::in::ChangeTurn{0, static_cast<std::int16_t>(groundPower)});
  }

  // The body of the results (6014): 12 cups, 30 experience, 50 gold and the outcome.
  static std::vector<uint8_t> results(int16_t outcome) {
    std::vector<uint8_t> body = code(0);
    for (int v : {12, 30, 50}) Peer::putInt(body, v);
    Peer::putShort(body, outcome);
    return body;
  }

  // The outcome of the 6013 the client sent.
  static int outcomeOf(const std::vector<uint8_t>& packet) {
    std::optional<wire::msg::out::BattleLose> sent =
        wire::msg::decode<wire::msg::out::BattleLose>(std::span<const uint8_t>(packet).subspan(4));
    EXPECT_TRUE(sent);
    return sent ? sent->outcome : -1;
  }

  // The local player drags hand slate `index` onto board block (row, column).
  static void layHandSlate(std::size_t index, int row, int column) {
    ASSERT_LT(index, global()->handSlates.size());
    ItemSlate* slate = global()->handSlates[index];
    eng::input::drag(slate->getPosition(), global()->getPositionByIndexInBattle(row, column));
    step();
  }
  static const rules::Block& held(int row, int column) {
    return *global()->battle()->view().board.find({row, column});
  }

  LayerMain* home_ = nullptr;
};
