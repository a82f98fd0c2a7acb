/*
 * Fills one layer with the battle's two grids of blocks and the local player's opening slates. The
 * layer is the parent of them, while GameGlobal keeps pointers to the same nodes in its grids and
 * hand list. The grids come first, and a missing block frame stops init before a slate is made.
 */
#include "battle/LayerGame.h"

#include "app/GameEnums.h"
#include "app/GameGlobal.h"
#include "battle/ItemBlock.h"
#include "battle/ItemSlate.h"
#include "eng/Log.h"
#include "rules/Geometry.h"

namespace {

// The checkered frames of the grids' blocks: the board starts its checker with "map_1.png",
// the control grid with "map_2.png".
const char* frameFor(int row, int column, bool onBoard) {
  // Cell (0, 0) is even, so it gets "map_1.png" on the board and "map_2.png" on the control grid;
  // (0, 1) gets the other one on each.
  const bool even = (row + column) % 2 == 0;
  return even == onBoard ? "map_1.png" : "map_2.png";
}

}  // namespace

LayerGame* LayerGame::cretateGameLayer() { return eng::createAutoreleased<LayerGame>(); }

bool LayerGame::init() {
  if (!Layer::init()) return false;
  GameGlobal* g = GameGlobal::getInstance();
  if (!buildGrid(g->board, true, rules::getPositionByIndexInBattle) ||
      !buildGrid(g->controlBlocks, false, rules::getPositionByIndexInControl)) {
    return false;
  }
  buildHand();
  return true;
}

template <std::size_t Rows, std::size_t Columns, typename Layout>
bool LayerGame::buildGrid(std::array<std::array<ItemBlock*, Columns>, Rows>& cells, bool onBoard,
                          Layout layout) {
  for (int r = 0; r < static_cast<int>(Rows); ++r) {
    for (int c = 0; c < static_cast<int>(Columns); ++c) {
      ItemBlock* block = ItemBlock::createBlockWithSpriteFrame(frameFor(r, c, onBoard), r, c);
      if (!block) {
        eng::log("LayerGame: the grid's block frames are missing");
        return false;
      }
      // The layout must know a position for each cell of the array, since its result is
      // dereferenced here.
      const rules::Vec2f at = *layout(r, c);
      block->setPosition(at.x, at.y);
      addChild(block);
      cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = block;
    }
  }
  return true;
}

void LayerGame::buildHand() {
  GameGlobal* g = GameGlobal::getInstance();
  for (const DataSlate& data : g->battleDeck) {
    ItemSlate* slate = ItemSlate::createSlate(data, CAMP_SELF);
    // A card whose slate cannot be made is left out of the hand, and init still succeeds.
    if (!slate) continue;
    slate->setPosition(g->getPositionByIndexInControl(data.getPosRow(), data.getPosColumn()));
    addChild(slate, kSlateZ);
    g->handSlates.push_back(slate);
  }
}
