/*
 * Answers size questions about slates: whether a footprint fits, and what it costs.
 */
#include "rules/Slate.h"

#include "rules/Board.h"

namespace rules {

// Touching edges count as inside, so a footprint is inside itself.
bool Footprint::isInside(const Footprint& outer) const {
  return anchor.row >= outer.anchor.row && anchor.column >= outer.anchor.column &&
         anchor.row + rows <= outer.anchor.row + outer.rows &&
         anchor.column + columns <= outer.anchor.column + outer.columns;
}

bool Footprint::isOnBoard() const {
  // Anchor and size are bounded before they are added, so the sums cannot overflow.
  return rows > 0 && columns > 0 && Board::contains(anchor) && rows <= Board::kRows &&
         columns <= Board::kColumns && anchor.row + rows <= Board::kRows &&
         anchor.column + columns <= Board::kColumns;
}

// One point per cell: 2 by 3 costs 6.
int placementCost(const SlateCard& card) {
  return hasBoardSizedFootprint(card) ? card.rows * card.columns : 0;
}

bool hasBoardSizedFootprint(const SlateCard& card) {
  return card.rows >= 1 && card.rows <= Board::kRows && card.columns >= 1 &&
         card.columns <= Board::kColumns;
}

}  // namespace rules
