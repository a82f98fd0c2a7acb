// The mail box over the menu bars: a scrolling list of the player's mails (ItemMail rows,
// in the order of GameGlobal's mail list) on its frame, and the close button. Modal: nothing
// under it can be touched.
#pragma once

#include <string>

#include "eng/Scene.h"
#include "eng/ui/ScrollView.h"

class LayerMail : public eng::Layer {
 public:
  // The list's rows stand this far apart, and the inner container has this much room besides.
  static constexpr float kRowPitch = 146.4f;
  static constexpr float kListMargin = 40;

  static LayerMail* create();
  bool init() override;

  // The height the list asks for n mails (the view shows at least its own height).
  static float innerHeightFor(size_t mails) {
    return static_cast<float>(mails) * kRowPitch + kListMargin;
  }
  eng::ui::ScrollView* getScroll() const { return scroll_; }
  std::string getTypeName() const override { return "LayerMail"; }

 private:
  bool initScroll();
  // Strips over the list's frame, above and below the view, that take the touches meant for
  // rows scrolled out of sight.
  void swallowLayer();

  eng::ui::ScrollView* scroll_ = nullptr;  // a child
};
