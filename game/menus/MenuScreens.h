// Screens the menu opens that belong to other features: the tabs' screens, the home page's
// social screens and chest strip, the tutorial and the battle scene. The feature that
// provides a screen puts its factory into the slot at launch (for example
// MenuScreens::mailLayer() = [] { return LayerMail::create(); }); the menu asks the slot when
// the player opens the screen. An empty slot means this build has no such screen: the menu
// logs which one is missing (ScreenFactories::make) and stays where it is, after sending
// whatever request the screen waits for.
#pragma once

#include <functional>

#include "app/DataUser.h"
#include "eng/Scene.h"
#include "ui/ScreenFactories.h"

class MenuScreens {
 public:
  using Factory = ScreenFactories::Factory;
  using SceneFactory = std::function<eng::Scene*()>;

  // Bottom tabs and the recharge button.
  // LayerHonor::createHonorLayer(1): achievements and daily tasks.
  static Factory& honorLayer() { return slot<0>(); }
  // LayerBook::createLayerBook: the deck book.
  static Factory& bookLayer() { return slot<1>(); }
  // LayerDraw::createLayerDraw: the card draw.
  static Factory& drawLayer() { return slot<2>(); }
  // LayerRecharge::create: gift bags, monthly card and recharges.
  static Factory& rechargeLayer() { return slot<3>(); }
  // LayerMail::create: the mail list.
  static Factory& mailLayer() { return slot<4>(); }

  // Home page.
  // LayerReplay::create, LayerFriend::create, LayerRanking::create, LayerActivity::create.
  static Factory& replayLayer() { return slot<5>(); }
  static Factory& friendLayer() { return slot<6>(); }
  static Factory& rankingLayer() { return slot<7>(); }
  static Factory& activityLayer() { return slot<8>(); }
  // LayerTreasure::createLayerTreasure: the chest strip.
  static Factory& treasureLayer() { return slot<9>(); }
  // The guild button: the guild page (LayerSociety::create) for a player in a guild, else the
  // guild list (LayerSNone::create); the home page asks the server which first.
  static Factory& societyLayer() { return slot<11>(); }
  // GroupFriend::createGroupFriend: a player's three deck groups, for a guild member's look
  // button.
  using DeckFactory = std::function<eng::Node*(DataUser*)>;
  static DeckFactory& deckViewer() {
    static DeckFactory factory;
    return factory;
  }

  // LayerGuide::cretateLayerGuide(0): the tutorial over the menu.
  static Factory& guideLayer() { return slot<10>(); }

  // SceneGame::createGame: the battle scene, once a match is found.
  static SceneFactory& battleScene() {
    static SceneFactory factory;
    return factory;
  }

  // Empties every slot (tests).
  static void clear() {
    for (Factory* f : {&honorLayer(), &bookLayer(), &drawLayer(), &rechargeLayer(), &mailLayer(),
                       &replayLayer(), &friendLayer(), &rankingLayer(), &activityLayer(),
                       &treasureLayer(), &guideLayer(), &societyLayer()}) {
      *f = nullptr;
    }
    deckViewer() = nullptr;
    battleScene() = nullptr;
  }

 private:
  template <int N>
  static Factory& slot() {
    static Factory factory;
    return factory;
  }
};
