// The shop's recharge page: six tiers of diamonds paid through the platform (6, 30, 68, 128,
// 328 and 648 yuan). A tier whose first-purchase bonus is still open carries the double badge
// until a credited recharge of it.
#pragma once

#include <array>

#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/ui/Button.h"

class LayerChong : public eng::Layer {
 public:
  static LayerChong* create();
  bool init() override;
  std::string getTypeName() const override { return "LayerChong"; }

  bool initTitle();
  bool initButtons();
  // Tier buttons 1 … 6 start the platform payment of their tier.
  void buttonCall(int tag);

  eng::ui::Button* getButton(int tag) const;
  // The double badge of tier 1 … 6; null when the tier carries none.
  eng::Sprite* getBadge(int tag) const;
  void hideBadge(int tag);

 private:
  std::array<eng::ui::Button*, 6> buttons_{};
  std::array<eng::Sprite*, 6> badges_{};
  // giftValues entries 6 … 11 as they were when the page was built.
  std::array<int, 6> tierUsed_{};
};
