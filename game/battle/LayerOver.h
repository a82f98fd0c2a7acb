// The result screen over the finished battle: the banners of the outcome ("win", "lose" or
// "draw"), the cups, gold and experience gained, and the confirm button that leaves the
// battle for a new menu scene. Nothing under it takes a touch.
#pragma once

#include <string>

#include "app/DataOver.h"
#include "eng/Label.h"
#include "eng/Scene.h"

class LayerOver : public eng::Layer {
 public:
  // Null (logged) when a picture of that outcome is missing.
  static LayerOver* createOver(DataOver data);
  bool initOver(DataOver data);
  std::string getTypeName() const override { return "LayerOver"; }

  // The confirm button: the bot's deck reported after a bot battle, the chests asked for,
  // and the menu once they have arrived.
  void callBackButton();

  eng::Label* cupsLabel = nullptr;
  eng::Label* goldLabel = nullptr;
  eng::Label* expLabel = nullptr;
  bool touchBegan = false;

 private:
  // Grows from nothing after delay seconds, overshooting a little.
  static void popIn(eng::Node* node, float delay);
};
