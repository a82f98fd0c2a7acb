// Screens the start-up flow opens that belong to other features: the login and nickname
// layers and the menu bars, plus the shop's reaction to a confirmed payment. The feature that
// provides a screen puts its factory into the slot at launch, before the first frame (for
// example ScreenFactories::loginLayer() = [] { return LayerLogin::create(); }); the flow asks
// the slot when it needs the screen. An empty slot means this build has no such screen: the
// flow logs which one is missing and stays where it is.
#pragma once

#include <functional>

#include "eng/Log.h"
#include "eng/Node.h"

class ScreenFactories {
 public:
  // Builds an autoreleased node, or null when it cannot.
  using Factory = std::function<eng::Node*()>;

  // LayerLogin::create: the SDK login button.
  static Factory& loginLayer() {
    static Factory slot;
    return slot;
  }
  // LayerNickname::create: a new player chooses a name.
  static Factory& nicknameLayer() {
    static Factory slot;
    return slot;
  }
  // LayerMenuUI::create: the menu bars of the menu scene.
  static Factory& menuBars() {
    static Factory slot;
    return slot;
  }
  // Runs when the server has answered the payment confirmation GameGlobal::RechargeVerfy
  // asked for (the shop reads rechargeState and pendingPurchase).
  static std::function<void()>& rechargeVerified() {
    static std::function<void()> slot;
    return slot;
  }

  // The slot's node; null, with a log line naming the screen, when the slot is empty or the
  // screen could not be built.
  static eng::Node* make(const Factory& slot, const char* screen) {
    if (!slot) {
      eng::log("%s is not part of this build; staying on the current screen", screen);
      return nullptr;
    }
    eng::Node* node = slot();
    if (!node) eng::log("%s could not be built; staying on the current screen", screen);
    return node;
  }
};
