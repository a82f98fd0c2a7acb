// The first-recharge page (activity kind 1): one reward, value 0. Its claim sprite at
// (540, 450) takes touches when the reward was claimable as the page opened; a paid claim
// shows "lingqucompleted.png" and the card display of the slate it granted. The sprite keeps
// taking touches (the server refuses a second claim, which removes the page).
#pragma once

#include "shop/ActivityPage.h"

class ChongFirst : public ActivityPage {
 public:
  static ChongFirst* create();
  bool init() override;
  bool initButton();
  // The claim sprite: a button while it takes touches, else a plain sprite.
  eng::Node* getClaim() const { return claim_; }
  std::string getTypeName() const override { return "ChongFirst"; }

 private:
  void claimTouched();

  eng::Node* claim_ = nullptr;
};
