// Laying a slate on the board: the drop with its snap and legality, the footprint by slate
// kind, the power it costs, its claims, and the same move arriving on the other player's
// board. Applying each move as "own" on the mover's view and as "opponent's" on the other
// view leaves the two boards mirror images of each other.
#pragma once

#include <optional>
#include <vector>

#include "rules/BattleView.h"
#include "rules/ClaimRoll.h"
#include "rules/Slate.h"
#include "rules/Types.h"

namespace rules {

// A placement as it travels between the players.
struct Move {
  int slateId = 0;
  Cell anchor;                   // the footprint's bottom-left block
  std::vector<Cell> claims;      // ready-made claims, in the order they are applied
  std::vector<int> recycledIds;  // ids of the receiver's slates the move covered
  friend bool operator==(const Move&, const Move&) = default;
};

enum class DropResult {
  kPlaceable,
  kBackToHand,      // dropped at or below y 470, or not the board owner's turn: no message
  kTooLittlePower,  // the power message (text entry 45)
  kOccupied,        // the occupied message (text entry 1)
  kBadSlate,        // the card's footprint cannot lie on the board
};

struct DropCheck {
  DropResult result = DropResult::kBackToHand;
  Cell anchor;  // the snapped anchor, for every result but kBackToHand and kBadSlate
};

// A drop point must lie above this to land on the board.
inline constexpr float kDropEdgeY = 470;

// Spells of both kinds may cover anything; every other slate needs a free footprint.
bool checkBlockArea(const Board& board, const SlateCard& card, Cell anchor);

// Legality of laying card at anchor on the board owner's view: footprint on the board, then
// power (cost rows x columns), then a free footprint where one is needed.
DropResult checkPlacement(const BattleView& view, const SlateCard& card, Cell anchor);

// The drop: back to the hand unless dropPoint.y > 470 while the owner acts; otherwise snap
// with getIndexByPosition(dropPoint, columns - 1, rows - 1) and check the placement.
DropCheck checkDrop(const BattleView& view, const SlateCard& card, Vec2f dropPoint, Side acting);

struct MoveResult {
  Move move;                         // the move to send, or the move as applied
  ClaimRoll roll;                    // own placements: the roll as made, with its preview
  std::vector<PlacedSlate> removed;  // slates a spell or terrain slate took off the board
  ClaimOdds odds;                    // own placements: what the claim roll left to chance
};

// The board owner lays card at anchor: footprint by kind, power paid, claim pattern rolled
// and applied. Refused (nothing changes, nothing is drawn from the generator) unless
// checkPlacement says kPlaceable.
std::optional<MoveResult> placeOwn(BattleView& view, const SlateCard& card, Cell anchor);

// The same as placeOwn with the claims and covered ids the move carries instead of rolling:
// a board replayed from the mover's side. Refused (nothing changes) when the placement is
// illegal, the covered ids are not the ones the footprint covers or the claims cannot be a
// roll of the card's pattern.
std::optional<MoveResult> replayOwnMove(BattleView& view, const SlateCard& card, const Move& move);

// The other player's move arrives: their footprint by kind, the covered own slates freed and
// removed, then the ready-made claims. Refused when the footprint does not lie on the board
// or the move names another card.
std::optional<MoveResult> applyOppoMove(BattleView& view, const SlateCard& card, const Move& move);

// replayOwnMove for Side::kSelf, applyOppoMove for Side::kOppo.
std::optional<MoveResult> applyMove(BattleView& view, const SlateCard& card, const Move& move,
                                    Side mover);

}  // namespace rules
