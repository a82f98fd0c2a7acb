// One block of a battle grid: who holds it and which element lies on it, drawn by two child
// sprites centred on the block (the element, and above it the shadow of a block the opponent
// holds). The block's own frame is drawn invisible; the checkerboard is the background's.
// Every change goes through the battle rules (rules/Block.h); this node shows the result.
#pragma once

#include <string>

#include "app/GameEnums.h"
#include "eng/Sprite.h"
#include "rules/Block.h"

class ItemBlock : public eng::Sprite {
 public:
  // Null when the frame is not loaded. Reseeds the battle's random source from the clock, so
  // building the grids at battle start restarts the rolls.
  static ItemBlock* createBlockWithSpriteFrame(const std::string& frameName, int row, int column);
  bool initBlockWithSpriteFrame(const std::string& frameName, int row, int column);

  // Lays the element and starts its animation; 0 takes the element sprite away. Values past
  // the creature marks are stored with no sprite change.
  void setAttribute(int attribute);
  // Restarts the element sprite's animation (none for the creature marks).
  void runShuxing();

  // The acting side (GameGlobal::currentCamp) holds the block; the element stays.
  void setHold();
  // The claim rule with an element; see rules::setHold.
  void setHold(int attribute, SlateCamp camp);
  // Draws one roll on every call; a roll within perMille claims the block for the acting side.
  void setHoldByPercent(int attribute, int perMille);
  // The acting side holds the block for good.
  void setLifeHold(int attribute);
  // Nobody holds the block, no element, no shadow.
  void setFree();
  // Frees the block (and takes its shadow) only when it carries no element.
  void setNull();
  // Forces the state and takes the element away; the shadow stays as it is.
  void setBlockState(BlockState state);
  // Out of play for the rest of the battle: the element and shadow stay, and a block without
  // an element sprite shows the recycle mark.
  void setRecycled();

  // The shadow as the state asks: shown for the opponent's blocks, taken for the local
  // player's, left alone for free and recycled blocks.
  void showCamp();
  void removeCamp();

  // Shows a block the rules changed as a whole (a placement or a move applied at once): its
  // element when that changed, and the shadow as a held, freed or recycled block has it.
  void showRules(const rules::Block& block);

  int getRow() const { return row_; }
  int getColumn() const { return column_; }
  BlockState getBlockState() const { return static_cast<BlockState>(block_.state); }
  int getAttribute() const { return block_.attribute; }
  const rules::Block& getRulesBlock() const { return block_; }
  eng::Sprite* getAttributeSprite() const { return attributeSprite_; }
  eng::Sprite* getCampShadow() const { return campShadow_; }

  std::string getTypeName() const override { return "ItemBlock"; }

 private:
  // The element sprite after the rules changed the element (or restarted it).
  void showAttribute();
  void removeAttributeSprite();

  int row_ = 0;
  int column_ = 0;
  rules::Block block_;
  eng::Sprite* attributeSprite_ = nullptr;  // a child
  eng::Sprite* campShadow_ = nullptr;       // a child
};
