// The daily sign-in page (activity kind 2): nine days, three to a row; day k's state is value
// k. Every day takes touches: one not reached shows text 55, one claimed text 56, a claimable
// one sends its claim and is marked claimed once it is paid.
#pragma once

#include "shop/ActivityPage.h"

class LayerDaySign : public ActivityPage {
 public:
  static constexpr int kDays = 9;

  static LayerDaySign* create();
  bool init() override;
  bool initSprite();
  // Day k (from 0); null out of range.
  eng::ui::Button* getDay(int k) const;
  std::string getTypeName() const override { return "LayerDaySign"; }

 private:
  eng::ui::Button* days_[kDays] = {};
};
