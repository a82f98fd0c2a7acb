// One block of a battle grid, drawn by two child sprites centred on it: the element lying on
// it, and above that the shadow of a block the opponent holds. The block's own frame is drawn
// invisible; the checkerboard is the background's. Who holds a block is the battle model's
// (BattleSession) to know: this node only draws the rules::Block it is shown.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "eng/Sprite.h"
#include "rules/Block.h"
#include "rules/Board.h"

class ItemBlock : public eng::Sprite {
 public:
  // Null when the frame is not loaded. Reseeds the battle's random source (battleRollSeed: the
  // clock, or the run's fixed seed), so building the grids at battle start restarts the rolls.
  static ItemBlock* createBlockWithSpriteFrame(const std::string& frameName, int row, int column);
  bool initBlockWithSpriteFrame(const std::string& frameName, int row, int column);

  // Redraws the battle board's blocks (GameGlobal::board) at cells as board has them.
  static void showBoard(const rules::Board& board, const std::vector<rules::Cell>& cells);

  // Draws block: its element (restarted only when it is another element than the one drawn),
  // the shadow on the opponent's blocks and none on the local player's or a free one's; a
  // recycled block keeps its element and shadow, and shows the recycle mark when it has no
  // element sprite.
  void show(const rules::Block& block);

  // Lays the element sprite and starts its animation; 0 takes the sprite away. Values past
  // the creature marks change no sprite.
  void setAttribute(int attribute);
  // Restarts the element sprite's animation (none for the creature marks).
  void runShuxing();
  void removeCamp();

  int getRow() const { return row_; }
  int getColumn() const { return column_; }
  eng::Sprite* getAttributeSprite() const { return attributeSprite_; }
  eng::Sprite* getCampShadow() const { return campShadow_; }

  std::string getTypeName() const override { return "ItemBlock"; }
  // The block last shown, for automation: "ROW COLUMN STATE ELEMENT" as numbers (the
  // rules::BlockState and attribute values); empty before the first show.
  std::string getShownState() const override;

 private:
  // The shadow as a held block of that state has it.
  void showShadow(rules::BlockState state);
  void showRecycled();
  // A child sprite of frame on the block's middle, or null when the frame is missing.
  eng::Sprite* addCentred(const char* frame, int z);
  void removeAttributeSprite();

  int row_ = 0;
  int column_ = 0;
  int attribute_ = 0;                       // the element drawn
  std::optional<rules::Block> shown_;       // the block last shown
  eng::Sprite* attributeSprite_ = nullptr;  // a child
  eng::Sprite* campShadow_ = nullptr;       // a child
};
