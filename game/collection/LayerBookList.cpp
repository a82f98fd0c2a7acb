// The deck book's list: the cells of the current category, filtered, owned or all, sorted and
// laid out in rows, or the special category's eight fixed places.
#include <algorithm>
#include <array>

#include "app/GameGlobal.h"
#include "collection/ItemCell.h"
#include "collection/LayerBook.h"
#include "collection/LayerElement.h"
#include "eng/Log.h"

namespace {

constexpr int kCellZ = 2;
constexpr int kSpecialCategory = 12;
constexpr float kTopGap = 38;
constexpr float kBottomGap = 80;
// Cells per row, column and row pitch in each mode, and the left margin, of categories 1 ... 11.
struct Layout {
  // In these arrays index 0 is the normal list and 1 the expanded one: category 1 shows five cells
  // a row, or two when expanded.
  int perRow[2];
  // A pitch of 0 goes with one cell per row, where the column index stays 0.
  float columnPitch[2];
  float rowPitch[2];
  float leftMargin;
};
// Indexed by category minus 1, like kCellFootprint and the category lists, so the three must keep
// the same order.
constexpr Layout kLayouts[11] = {
    {{5, 2}, {196, 479}, {201, 270}, 22},  // 1 × 1
    {{3, 1}, {329, 0}, {199, 270}, 32},    // 2 × 1
    {{5, 2}, {196, 479}, {296, 296}, 22},  // 1 × 2
    {{2, 1}, {494, 0}, {199, 270}, 70},    // 3 × 1
    {{5, 2}, {196, 480}, {392, 387}, 22},  // 1 × 3
    {{3, 1}, {329, 0}, {293, 293}, 36},    // 2 × 2
    {{2, 1}, {494, 0}, {387, 387}, 70},    // 3 × 3
    {{2, 1}, {494, 0}, {293, 293}, 70},    // 3 × 2
    {{3, 1}, {329, 0}, {387, 387}, 36},    // 2 × 3
    {{2, 1}, {494, 0}, {387, 387}, 20},    // 4 columns
    {{2, 1}, {494, 0}, {529, 529}, 70},    // 3 × 4
};
// The footprint (columns, rows) a category's cells are sized for.
constexpr int kCellFootprint[11][2] = {{1, 1}, {2, 1}, {1, 2}, {3, 1}, {1, 3}, {2, 2},
                                       {3, 3}, {3, 2}, {2, 3}, {4, 3}, {3, 4}};
// Expanded, the lists of one-block-high cells keep room for their descriptions.
constexpr float kExpandedLowRoom = 232;

// The special category's places and inner container, normal and expanded.
constexpr size_t kSpecialPlaces = 8;
constexpr float kSpecialWidth = 987;
constexpr float kSpecialHeight[2] = {1511, 2871};
// Indexed by mode, then by the slate's place in the table. Heights count from the container's
// bottom, so a changed kSpecialHeight needs these moved too: the first row is 113 below the top in
// both modes (1511 - 1398, 2871 - 2758).
constexpr eng::Vec2 kSpecialAt[2][kSpecialPlaces] = {
    {{99, 1398},
     {295, 1398},
     {165, 1146},
     {494, 1146},
     {826, 1146},
     {165, 856},
     {246, 563},
     {740, 563}},
    {{99, 2758},
     {578, 2758},
     {165, 2415},
     {165, 2122},
     {165, 1829},
     {165, 1536},
     {246, 1243},
     {246, 950}},
};

}  // namespace

std::vector<DataSlate> LayerBook::pickSelectType(const std::vector<DataSlate>& list) const {
  const int kind = filterPanel ? filterPanel->kindFilter : 0;
  const int element = filterPanel ? filterPanel->attributeFilter : 0;
  if (kind == 0 && element == 0) return list;
  std::vector<DataSlate> kept;
  for (const DataSlate& s : list) {
    const bool kindFits = kind == 0 || s.getSlateType() == kind;
    const bool elementFits = element == 0 || s.getSlateAttribute() == element;
    if (kindFits && elementFits) kept.push_back(s);
  }
  return kept;
}

// The entries returned are those of `list`, not the player's own records; the outer loop over the
// owned slates gives the order.
std::vector<DataSlate> LayerBook::pickPlayerHold(const std::vector<DataSlate>& list) const {
  std::vector<DataSlate> held;
  for (const DataSlate& owned : GameGlobal::getInstance()->selfUser->ownedSlates) {
    for (const DataSlate& s : list) {
      if (s.getSlateID() == owned.getSlateID()) held.push_back(s);
    }
  }
  return held;
}

bool LayerBook::isInGroup(const DataSlate& slate) const {
  return std::any_of(workingGroup.begin(), workingGroup.end(),
                     [&](const DataSlate& s) { return s.getSlateID() == slate.getSlateID(); });
}

// True means the slate is missing from the collection, so with nothing owned every cell is locked.
bool LayerBook::isHold(const DataSlate& slate) const {
  const std::vector<DataSlate>& owned = GameGlobal::getInstance()->selfUser->ownedSlates;
  return std::none_of(owned.begin(), owned.end(),
                      [&](const DataSlate& s) { return s.getSlateID() == slate.getSlateID(); });
}

// The flag is read from the player's record, as the cell's slate comes from the table; a slate not
// owned gets no dot.
void LayerBook::checkNew(ItemCell* cell, const DataSlate& slate) {
  const std::vector<DataSlate>& owned = GameGlobal::getInstance()->selfUser->ownedSlates;
  const auto it = std::find_if(owned.begin(), owned.end(), [&](const DataSlate& s) {
    return s.getSlateID() == slate.getSlateID();
  });
  if (it != owned.end() && it->getIsRedBoundingBox()) cell->showNewDot();
}

// Each test below only switches dragging off, so one that fails never undoes an earlier one.
void LayerBook::markCell(ItemCell* cell) {
  cell->carrier = this;
  cell->carryZ = kCarriedZ;
  cell->onDrop = [this](ItemSlate* slate) { dropFromList(slate); };
  checkNew(cell, cell->slate);
  if (listExpanded) {
    cell->draggable = false;
    cell->showDesc();
  }
  if (isInGroup(cell->slate)) {
    cell->draggable = false;
    cell->showHook();
  }
  if (isHold(cell->slate)) {
    cell->draggable = false;
    cell->showLock();
  }
  // Expanded cells stay out of listCells, so removeTartgetSlate cannot make them draggable again.
  if (!listExpanded) listCells.push_back(cell);
}

// Between these two calls listCells still points at the removed cells; the rebuild clears it
// before anything else.
void LayerBook::refreshList() {
  listView_->removeAllChildren();
  ReCalculateScrollInnerSize();
}

void LayerBook::ReCalculateScrollInnerSize() {
  listCells.clear();
  if (currentCategory == kSpecialCategory) {
    layOutSpecial();
  } else if (currentCategory >= 1 && currentCategory < kSpecialCategory) {
    layOutCategory();
  } else {
    eng::log("LayerBook: no category %d", currentCategory);
  }
}

void LayerBook::layOutCategory() {
  const size_t index = static_cast<size_t>(currentCategory - 1);
  // Filtering returns a new vector, so the sorting below leaves the shared table's order alone.
  std::vector<DataSlate> list = pickSelectType(GameGlobal::getInstance()->categoryLists[index]);
  if (!showAll) list = pickPlayerHold(list);
  if (!list.empty()) GameGlobal::sortSlateVector(list);

  const Layout& layout = kLayouts[index];
  const int mode = listExpanded ? 1 : 0;
  const int perRow = layout.perRow[mode];
  // A cell is its footprint at 100 a block plus 50 in all for the border: 150 wide for one column,
  // 250 for two.
  const float width = 100.0f * static_cast<float>(kCellFootprint[index][0]) + 50;
  const float height = 100.0f * static_cast<float>(kCellFootprint[index][1]) + 50;
  // Rounds up: 11 slates at five a row give (11 + 4) / 5 = 3 rows. An empty list gives 0, which
  // the next step raises to one row's height.
  const int rows = (static_cast<int>(list.size()) + perRow - 1) / perRow;
  // Three rows of category 1 in the normal list need 150 + 2 × 201 + 80 = 632.
  float inner =
      height + static_cast<float>(std::max(rows, 1) - 1) * layout.rowPitch[mode] + kBottomGap;
  // These are the categories one block high. Trading the 150 of one cell for 232 adds 82 to the
  // container.
  if (listExpanded && (currentCategory == 1 || currentCategory == 2 || currentCategory == 4)) {
    inner += kExpandedLowRoom - height;
  }
  listView_->setInnerContainerSize(eng::Size(listView_->getContentSize().width, inner));
  // A short list is laid from the top of the view, which the container grows to cover.
  inner = listView_->getInnerContainerSize().height;

  for (size_t i = 0; i < list.size(); ++i) {
    ItemCell* cell = ItemCell::createItemCell(list[i]);
    // The index still advances, so a cell that could not be made leaves a gap and the others keep
    // their places.
    if (!cell) continue;
    const int r = static_cast<int>(i) / perRow;
    const int k = static_cast<int>(i) % perRow;
    // Positions are cell centres, with y counted down from the container's top. In category 1,
    // normal mode, with an inner height of 632, slate 6 falls in row 1, column 1: x = 75 + 22 +
    // 196 = 293, y = 632 - 38 - 75 - 201 = 318.
    cell->setPosition(
        width / 2 + layout.leftMargin + static_cast<float>(k) * layout.columnPitch[mode],
        inner - kTopGap - height / 2 - static_cast<float>(r) * layout.rowPitch[mode]);
    listView_->addChild(cell, kCellZ);
    markCell(cell);
  }
}

void LayerBook::layOutSpecial() {
  const int mode = listExpanded ? 1 : 0;
  listView_->setInnerContainerSize(eng::Size(kSpecialWidth, kSpecialHeight[mode]));
  // The special slates as the table lists them: no filter, no pick, no order.
  const std::vector<DataSlate>& list =
      GameGlobal::getInstance()->categoryLists[kSpecialCategory - 1];
  // Bounded by the number of fixed places, so slates past the eighth are not shown and kSpecialAt
  // is not read beyond its end.
  for (size_t i = 0; i < std::min(list.size(), kSpecialPlaces); ++i) {
    ItemCell* cell = ItemCell::createItemCell(list[i]);
    if (!cell) continue;
    cell->setPosition(kSpecialAt[mode][i]);
    listView_->addChild(cell, kCellZ);
    markCell(cell);
  }
}
