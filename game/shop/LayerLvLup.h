// The level-up rewards page (activity kind 3): six items in a column; item k's state is value
// k.
#pragma once

#include "shop/ActivityColumn.h"

class LayerLvLup : public ActivityColumn {
 public:
  static LayerLvLup* create();
  bool init() override;
  bool initSprite();
  std::string getTypeName() const override { return "LayerLvLup"; }
};
