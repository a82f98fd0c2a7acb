// The card display: the pop-up that reveals the slates just received (GameGlobal::newSlates)
// after a draw, an opened chest, a shop purchase, an activity reward or the tutorial. Each
// slate zooms in in turn; one the player already had shows the owned mark and the mofen it
// turns into; levels 2 … 5 add a glow. Nothing behind it can be touched until the player
// presses its one button, which runs closeAction (when set) and removes the display.
#pragma once

#include <functional>
#include <vector>

#include "app/DataSlate.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/ui/Button.h"
#include "eng/ui/ScrollView.h"

class LayerShow : public eng::Layer {
 public:
  static LayerShow* create();
  bool init() override;
  std::string getTypeName() const override { return "LayerShow"; }

  // Set by the opener before adding the layer; run when the player closes the display.
  std::function<void()> closeAction;

  // The scroll list for two or more slates.
  void initScroll();
  // The owned mark and the level glow on one slate picture.
  static void showHaveLight(const DataSlate& slate, eng::Sprite* picture);

  eng::ui::ScrollView* getScroll() const { return scroll_; }
  eng::ui::Button* getCloseButton() const { return closeButton_; }

 private:
  // The slate's picture at position under parent, zooming in after delay seconds.
  void addSlate(const DataSlate& slate, eng::Node* parent, eng::Vec2 position, float delay);
  void addCloseButton(eng::Node* parent, eng::Vec2 position);
  void onClose();

  eng::Size visible_;
  eng::ui::ScrollView* scroll_ = nullptr;
  eng::ui::Button* closeButton_ = nullptr;
};
