// The victory rewards page (activity kind 5): value 0 is the player's victory count, shown
// under its banner; seven items, three to a row, item k's state is value k + 1, and a claim of
// item k sends k. Every item takes touches as the sign-in days do.
#pragma once

#include "eng/Label.h"
#include "shop/ActivityPage.h"

class VictoryBack : public ActivityPage {
 public:
  static constexpr int kItems = 7;

  static VictoryBack* create();
  bool init() override;
  bool initSprite();
  eng::ui::Button* getItem(int k) const;
  eng::Label* getCountLabel() const { return count_; }
  std::string getTypeName() const override { return "VictoryBack"; }

 private:
  eng::ui::Button* items_[kItems] = {};
  eng::Label* count_ = nullptr;
};
