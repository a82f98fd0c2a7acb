// The deck book's grid: the slates of the group being edited laid on it, moved about it and
// taken out of it. The grid never holds a slate partly outside it, two slates on one block or
// one slate twice.
#include <algorithm>
#include <cmath>

#include "app/GameGlobal.h"
#include "app/MySound.h"
#include "battle/ItemSlate.h"
#include "collection/ItemCell.h"
#include "collection/LayerBook.h"
#include "eng/Log.h"

namespace {

// The centre of block (0, 0) and the side of a block.
constexpr float kFirstX = 202;
constexpr float kFirstY = 362;
constexpr float kBlock = 100;

}  // namespace

// A block reaches half a side from its centre, so column 0 starts at x = 202 - 50 = 152 and row 0
// at y = 312. Flooring before the cast matters left of and below the grid: x = 151 gives column
// -1, where a plain cast would give 0, a valid column.
rules::Cell LayerBook::getIndexByPos(eng::Vec2 position) {
  return {static_cast<int>(std::floor((position.y - (kFirstY - kBlock / 2)) / kBlock)),
          static_cast<int>(std::floor((position.x - (kFirstX - kBlock / 2)) / kBlock))};
}

eng::Vec2 LayerBook::getPosByIndex(int row, int column) {
  return {kFirstX + kBlock * static_cast<float>(column),
          kFirstY + kBlock * static_cast<float>(row)};
}

eng::Vec2 LayerBook::getPosByIndexClamped(int row, int column) {
  return getPosByIndex(std::clamp(row, 0, DeckGrid::kRows - 1),
                       std::clamp(column, 0, DeckGrid::kColumns - 1));
}

bool LayerBook::canDrop(const DataSlate& slate) const {
  return grid_.fits(slate) && !isInGroup(slate);
}

// The unclamped block goes into the slate, so canDrop judges where the finger really let go; only
// the sprite's position is clamped. Nothing is marked before that check, so a refusal has just the
// sprite to remove.
void LayerBook::dropFromList(ItemSlate* dropped) {
  const rules::Cell at = getIndexByPos(dropped->getPosition());
  dropped->slate.setPosRow(at.row);
  dropped->slate.setPosColumn(at.column);
  dropped->setPosition(getPosByIndexClamped(at.row, at.column));
  if (!canDrop(dropped->slate)) {
    dropped->removeFromParent();
    return;
  }
  dropped->setLocalZOrder(kPlacedZ);
  pushSlate(dropped);
  MySound::getInstance()->playEffect("audio/slate_down.mp3");
  dropped->setScale(1);
  if (eng::Sprite* shade = dropped->getShade()) shade->setVisible(false);
}

// Expects PosRow and PosColumn to be set already, since both the grid marks and the copy put in
// workingGroup take them from the slate.
void LayerBook::pushSlate(ItemSlate* slate) {
  grid_.mark(slate->slate, BLOCK_SELF_HOLD);
  for (ItemCell* cell : listCells) {
    if (cell->slate.getSlateID() != slate->slate.getSlateID()) continue;
    cell->draggable = false;
    cell->showHook();
  }
  workingGroup.push_back(slate->slate);
  placedSlates.push_back(slate);
}

// The sprite leaves its parent last, because that may free it and its slate still names the blocks
// to release.
void LayerBook::removeTartgetSlate(ItemSlate* slate) {
  const int id = slate->slate.getSlateID();
  for (ItemCell* cell : listCells) {
    if (cell->slate.getSlateID() != id) continue;
    cell->draggable = true;
    cell->hideHook();
  }
  const auto entry = std::find_if(workingGroup.begin(), workingGroup.end(),
                                  [id](const DataSlate& s) { return s.getSlateID() == id; });
  if (entry != workingGroup.end()) workingGroup.erase(entry);
  grid_.mark(slate->slate, BLOCK_FREE);
  std::erase(placedSlates, slate);
  slate->removeFromParent();
}

// The slate's own blocks are freed first, while it still holds its old place, so they cannot block
// a short move: two columns wide, shifted by one, it overlaps itself. Accepted or not, putBack
// then marks whichever place the slate holds.
void LayerBook::moveSlate(ItemSlate* slate, eng::Vec2 position) {
  grid_.mark(slate->slate, BLOCK_FREE);
  const rules::Cell to = getIndexByPos(position);
  const int rows = slate->slate.getRow(), columns = slate->slate.getColumn();
  if (DeckGrid::inside(to.row, to.column, rows, columns) &&
      grid_.freeWithin(to.row, to.column, rows, columns)) {
    slate->slate.setPosRow(to.row);
    slate->slate.setPosColumn(to.column);
  }
  putBack(slate);
}

void LayerBook::putBack(ItemSlate* slate) {
  slate->setPosition(getPosByIndex(slate->slate.getPosRow(), slate->slate.getPosColumn()));
  grid_.mark(slate->slate, BLOCK_SELF_HOLD);
}

// Leaves workingGroup alone, unlike pushSlate: reloadSlates has already filled it, and a second
// entry would duplicate the slate.
ItemSlate* LayerBook::laySlate(DataSlate data) {
  ItemSlate* sprite = ItemSlate::createSlate(data);
  if (!sprite) return nullptr;
  sprite->setPosition(getPosByIndex(data.getPosRow(), data.getPosColumn()));
  addChild(sprite, kPlacedZ);
  placedSlates.push_back(sprite);
  grid_.mark(data, BLOCK_SELF_HOLD);
  return sprite;
}

void LayerBook::reloadSlates() {
  // A copy, so that edits leave the stored list as it was for checkCommit to compare with.
  workingGroup = storedGroup(currentGroup);
  for (const DataSlate& entry : workingGroup) {
    if (!laySlate(entry))
      eng::log("LayerBook: slate %d of the group cannot be shown", entry.getSlateID());
  }
  for (ItemCell* cell : listCells) {
    if (isInGroup(cell->slate)) cell->draggable = false;
  }
}

// Only sprites and marks go; workingGroup keeps its entries.
void LayerBook::clearGrid() {
  for (ItemSlate* slate : placedSlates) slate->removeFromParent();
  placedSlates.clear();
  grid_.clear();
}
