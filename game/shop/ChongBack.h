// The recharge rebate page (activity kind 4): seven items in a column; value 0 is the yuan
// recharged in all, item k's state is value k + 1, and a claim of item k sends k.
#pragma once

#include "shop/ActivityColumn.h"

class ChongBack : public ActivityColumn {
 public:
  static ChongBack* create();
  bool init() override;
  bool initSprite();
  std::string getTypeName() const override { return "ChongBack"; }
};
