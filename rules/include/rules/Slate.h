// What the rules need of a slate (a card of the card table) and of a slate laid on the
// board. A slate covers a rectangle of rows x columns blocks, its footprint, whose
// bottom-left block is its anchor.
#pragma once

#include "rules/Types.h"

namespace rules {

struct SlateCard {
  int slateId = 0;
  int rows = 0;                          // footprint height in blocks
  int columns = 0;                       // footprint width in blocks
  int holdType = 0;                      // claim pattern
  Attribute attributeId = kAttrNone;     // laid on claimed blocks
  Attribute slateAttribute = kAttrNone;  // laid on a spell's or a creature's footprint
  SlateKind kind = SlateKind::kNone;
  friend bool operator==(const SlateCard&, const SlateCard&) = default;
};

// The footprint rectangle of a slate anchored at a cell.
struct Footprint {
  Cell anchor;
  int rows = 0;
  int columns = 0;

  // True when every block of this footprint lies inside outer.
  bool isInside(const Footprint& outer) const;
  // True when the footprint is not empty and lies wholly on the board.
  bool isOnBoard() const;

  // Calls f(cell) for every block, row by row from the anchor.
  template <typename F>
  void forEachCell(F&& f) const {
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) f(Cell{anchor.row + r, anchor.column + c});
    }
  }
};

struct PlacedSlate {
  SlateCard card;
  Cell anchor;

  Footprint footprint() const { return {anchor, card.rows, card.columns}; }
  friend bool operator==(const PlacedSlate&, const PlacedSlate&) = default;
};

// A placement costs one ground power per footprint block (0 for a card that cannot be laid).
int placementCost(const SlateCard& card);

// True when the card's footprint can lie on the board at all (1..13 rows, 1..10 columns).
bool hasBoardSizedFootprint(const SlateCard& card);

}  // namespace rules
