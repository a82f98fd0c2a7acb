// The two activity pages whose items form a column in a scroll list, 218 points apart: the
// level-up rewards and the recharge rebate. Each item shows what it needs and the number it
// pays, and a claim sprite by its state: "lingqudark.png" (not earned), "lingqu.png"
// (claimable, the one part that takes touches), "lingqucompleted.png" with
// "activity_2_completed.png" over the item (claimed). A paid claim covers the item and takes
// its claim sprite away; the values stay as they were.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "eng/ui/ScrollView.h"
#include "shop/ActivityPage.h"

class ActivityColumn : public ActivityPage {
 public:
  static constexpr float kItemStep = 218;

  // Item k (from 0); null out of range.
  eng::Node* getItem(int k) const;
  // Item k's claim sprite that takes touches; null when it has none (not claimable).
  eng::ui::Button* getClaimButton(int k) const;
  eng::ui::ScrollView* getScroll() const { return scroll_; }

 protected:
  struct Item {
    std::string needs;  // what earns it, in words
    int shown = 0;      // the number it shows
    const char* icon;   // of what it pays
  };
  // The items; item k's state is value k + firstValue.
  bool initColumn(const std::vector<Item>& items, std::size_t firstValue);

 private:
  eng::ui::ScrollView* scroll_ = nullptr;
  std::vector<eng::Node*> items_;
};
