// The chest area of the home page: the three chest kinds with their progress lights and, when
// a counter allows, the button that claims that kind; the chests in their slots (ItemBox); and
// the help. It is built from GameGlobal's chest state and built anew after every chest answer.
#pragma once

#include <string>

#include "eng/Scene.h"
#include "eng/ui/Widget.h"

class LayerTreasure : public eng::Layer {
 public:
  // The claim buttons' tags: the chest kinds.
  static constexpr int kCopperTag = 1;
  static constexpr int kSilverTag = 2;
  static constexpr int kGoldTag = 3;

  static LayerTreasure* createLayerTreasure();
  bool init() override;
  std::string getTypeName() const override { return "LayerTreasure"; }

  // The claim buttons: on release, claims that kind unless every slot is taken.
  void uiButtonCallBack(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

  // A new chest area in this one's place (same parent, order and position).
  void rebuild();
  // Rebuilds the chest area of the running scene, if it shows one.
  static void rebuildRunning();
  // A waiting layer on the running scene; the chest area is rebuilt once the answer is in
  // (or given up).
  static void waitAndRebuild();

 private:
  void addProgressLights();
  void addClaimButton(int tag, const std::string& frame, float x);
  void showHelp();

  eng::Size visible_;
};
