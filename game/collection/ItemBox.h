// One occupied chest slot of the chest area: the chest's picture, its countdown while it
// unlocks (counting GameGlobal::boxList's time down), the glow and "unlocked" banner once the
// unlock has ended, and the two buttons a tap on it offers: start the unlock, or open at once
// for diamonds. Opening plays the chest's animation and then shows the slates it gave in the
// card display.
#pragma once

#include <functional>
#include <string>

#include "app/DataBox.h"
#include "eng/Armature.h"
#include "eng/Event.h"
#include "eng/MenuItemImage.h"
#include "eng/Sprite.h"
#include "ui/GameTimer.h"

class ItemBox : public eng::Sprite {
 public:
  // Null (logged) for a null or empty slot, or when its picture is missing.
  static ItemBox* createBox(DataBox* box);
  bool initBox(DataBox* box);
  std::string getTypeName() const override { return "ItemBox"; }

  // The countdown label bound to the chest's time.
  void addTime();
  // The opening animation reports its movement: once it is complete the slates are shown.
  void BoxCallFun(eng::Armature* armature, eng::MovementEventType movementType,
                  const std::string& movementID);

  // Diamonds to open a chest at once with that many seconds left: 0.6 per minute, truncated.
  static int costFor(float secondsLeft);
  // The name of the opening animation of a chest type 1 … 3 ("" for another type).
  static std::string animationName(int type);

  // What the chest area does once a chest changed: rebuild the area of the running scene at
  // once, or once the server's answer is in (or given up). The area fills both
  // (LayerTreasure); empty, a chest changes nothing around it.
  static std::function<void()>& rebuildArea();
  static std::function<void()>& waitAndRebuildArea();

  const DataBox& getBox() const { return box_; }
  int getCost() const { return cost_; }
  bool isPressed() const { return pressed_; }
  eng::MenuItemImage* getOpenButton() const { return openButton_; }
  eng::MenuItemImage* getDiamondButton() const { return diamondButton_; }
  GameTimer* getTimer() const { return timer_; }

  void update(float dt) override;

 private:
  bool onTouchBegan(eng::Touch* touch);
  void onTouchEnded();
  void startUnlock();
  void openForDiamonds();
  void openUnlocked();
  // The animation over the running scene; the slates follow when it ends.
  void playOpening();

  DataBox box_;
  float time_ = 0;
  bool pressed_ = false;
  int cost_ = 0;
  GameTimer* timer_ = nullptr;
  eng::MenuItemImage* openButton_ = nullptr;
  eng::MenuItemImage* diamondButton_ = nullptr;
};
