// The battle records over the home page: a scrolling list of ItemReplay rows, a snapshot of
// GameGlobal's replayList as it was when the screen was built, and the close button. Modal.
#pragma once

#include <string>

#include "eng/Scene.h"
#include "eng/ui/ScrollView.h"

class LayerReplay : public eng::Layer {
 public:
  static constexpr float kRowPitch = 362;
  static constexpr float kListMargin = 40;

  static LayerReplay* create();
  bool init() override;

  // The height the list asks for n records (the view shows at least its own height).
  static float innerHeightFor(size_t records) {
    return static_cast<float>(records) * kRowPitch + kListMargin;
  }
  eng::ui::ScrollView* getScroll() const { return scroll_; }
  std::string getTypeName() const override { return "LayerReplay"; }

 private:
  bool initScroll();
  void swallowLayer();

  eng::ui::ScrollView* scroll_ = nullptr;  // a child
};
