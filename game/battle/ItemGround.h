// The banner that opens a turn: whose turn it is and its round number. It pops up, stays a
// moment and removes itself.
#pragma once

#include <string>

#include "app/GameEnums.h"
#include "eng/Sprite.h"

class ItemGround : public eng::Sprite {
 public:
  // Autoreleased, for the caller to add; null for a state other than GAME_SELF or GAME_OPPO or
  // when a picture is missing.
  static ItemGround* createGround(GameState state, int number);
  bool initGround(GameState state, int number);

  std::string getTypeName() const override { return "ItemGround"; }
};
