/*
 * Checks where a slate may lie and carries out moves on one player's view of the battle. placeOwn
 * lays a slate and rolls its claims, replayOwnMove repeats such a move with the claims it carries,
 * and applyOppoMove lays the other player's slate. All three lay the footprint first and set the
 * claims after it, since the claims depend on the board the footprint leaves. layOwnFootprint and
 * layOppoFootprint take the same steps in the same order for opposite sides, so a change to one
 * needs its counterpart in the other.
 */
#include "rules/Placement.h"

#include <algorithm>
#include <string>
#include <utility>

#include "rules/Block.h"
#include "rules/Geometry.h"
#include "rules/Log.h"

namespace rules {
namespace {

// A terrain slate holds its whole footprint, except a recycled block: that one stays out of
// play for the rest of the battle, on both boards.
void holdUnlessRecycled(Block& block, Side acting) {
  if (block.state != BlockState::kRecycled) setHold(block, acting);
}

constexpr int kCertain = 1000;

Footprint footprintOf(const SlateCard& card, Cell anchor) {
  return {anchor, card.rows, card.columns};
}

template <typename F>
void forEachBlock(Board& board, const Footprint& area, F&& f) {
  area.forEachCell([&](Cell cell) {
    // Cells off the board are skipped.
    if (Block* block = board.find(cell)) f(*block);
  });
}

bool hasId(const std::vector<int>& ids, int id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The caster's side of a spell: the opponent's slates lying wholly inside area are freed and
// their ids noted in the move.
void freeCoveredOppoSlates(BattleView& view, const Footprint& area, MoveResult& out) {
  for (const PlacedSlate& placed : view.oppoPlaced) {
    // A slate covered only in part stays. A 3 x 3 spell at (2, 2) covers rows and columns 2 to 4:
    // a 2 x 2 slate at (3, 3) lies inside, one at (4, 4) reaches 5 and is left alone.
    if (!placed.footprint().isInside(area)) continue;
    forEachBlock(view.board, placed.footprint(), [](Block& block) { setFree(block); });
    // Only the id is noted here, because erasing the slate would break the loop over oppoPlaced.
    // The ids follow the order of oppoPlaced, which replayOwnMove compares.
    out.move.recycledIds.push_back(placed.card.slateId);
  }
}

// For every noted id the first opponent slate with that id leaves the board.
void removeCoveredOppoSlates(BattleView& view, MoveResult& out) {
  for (int id : out.move.recycledIds) {
    auto it = std::find_if(view.oppoPlaced.begin(), view.oppoPlaced.end(),
                           [id](const PlacedSlate& placed) { return placed.card.slateId == id; });
    if (it == view.oppoPlaced.end()) continue;
    // Copied out before the erase, which ends the life of the entry.
    out.removed.push_back(*it);
    view.oppoPlaced.erase(it);
  }
}

// The receiver's side: every own slate whose id the move names is freed, as the caster's
// board frees it.
void freeNamedOwnSlates(BattleView& view, const std::vector<int>& ids) {
  for (const PlacedSlate& placed : view.selfPlaced) {
    if (!hasId(ids, placed.card.slateId)) continue;
    forEachBlock(view.board, placed.footprint(), [](Block& block) { setFree(block); });
  }
}

void removeNamedOwnSlates(BattleView& view, const std::vector<int>& ids, MoveResult& out) {
  // Splits selfPlaced into kept and removed slates, both in their old order. freeNamedOwnSlates
  // must have run before, as it takes the footprints from selfPlaced.
  std::vector<PlacedSlate> kept;
  for (PlacedSlate& placed : view.selfPlaced) {
    (hasId(ids, placed.card.slateId) ? out.removed : kept).push_back(std::move(placed));
  }
  view.selfPlaced = std::move(kept);
}

// The board owner's footprint. A creature life-holds its blocks with its element and a
// terrain slate ends holding its whole footprint, exactly as the other board lays them.
void layOwnFootprint(BattleView& view, const SlateCard& card, Cell anchor, MoveResult& out) {
  const Footprint area = footprintOf(card, anchor);
  Board& board = view.board;
  switch (card.kind) {
    case SlateKind::kBuilding:
      forEachBlock(board, area, [](Block& block) { setHold(block, Side::kSelf); });
      break;
    case SlateKind::kCreature:
      forEachBlock(board, area,
                   [&](Block& block) { setLifeHold(block, card.slateAttribute, Side::kSelf); });
      break;
    case SlateKind::kSpell:
    case SlateKind::kTerrainSpell:
      // The spell's element goes over the whole footprint before the covered slates are freed; the
      // other way round, it would fall on blocks just freed.
      forEachBlock(board, area, [&](Block& block) {
        setHoldByPercent(block, card.slateAttribute, kCertain, Side::kSelf);
      });
      freeCoveredOppoSlates(view, area, out);
      // Must follow the freeing, or the blocks of covered slates would end up free instead of
      // held.
      if (card.kind == SlateKind::kTerrainSpell) {
        forEachBlock(board, area, [](Block& block) { holdUnlessRecycled(block, Side::kSelf); });
      }
      removeCoveredOppoSlates(view, out);
      break;
    // Another kind changes no block, yet the slate is still recorded below.
    default:
      break;
  }
  // A spell leaves no slate behind, so a later spell has nothing of it to cover.
  if (card.kind != SlateKind::kSpell) view.selfPlaced.push_back({card, anchor});
}

void layOppoFootprint(BattleView& view, const SlateCard& card, const Move& move, MoveResult& out) {
  const Footprint area = footprintOf(card, move.anchor);
  Board& board = view.board;
  // Recording the new slate first does no harm to the steps below: they look for covered slates in
  // selfPlaced, not in oppoPlaced.
  if (card.kind != SlateKind::kSpell) view.oppoPlaced.push_back({card, move.anchor});
  switch (card.kind) {
    case SlateKind::kBuilding:
      forEachBlock(board, area, [](Block& block) { setHold(block, Side::kOppo); });
      break;
    case SlateKind::kCreature:
      forEachBlock(board, area,
                   [&](Block& block) { setLifeHold(block, card.slateAttribute, Side::kOppo); });
      break;
    case SlateKind::kSpell:
    case SlateKind::kTerrainSpell:
      forEachBlock(board, area, [&](Block& block) {
        setHoldByPercent(block, card.slateAttribute, kCertain, Side::kOppo);
      });
      // The covered slates come from the ids in the move and are not worked out from the
      // footprint, unlike in layOwnFootprint.
      freeNamedOwnSlates(view, move.recycledIds);
      if (card.kind == SlateKind::kTerrainSpell) {
        forEachBlock(board, area, [](Block& block) { holdUnlessRecycled(block, Side::kOppo); });
      }
      removeNamedOwnSlates(view, move.recycledIds, out);
      break;
    default:
      break;
  }
}

void refuse(const char* what, const SlateCard& card, Cell anchor) {
  logLine(std::string(what) + ": slate " + std::to_string(card.slateId) + " at (" +
          std::to_string(anchor.row) + ", " + std::to_string(anchor.column) + ")");
}

}  // namespace

bool checkBlockArea(const Board& board, const SlateCard& card, Cell anchor) {
  if (card.kind == SlateKind::kSpell || card.kind == SlateKind::kTerrainSpell) return true;
  bool free = true;
  footprintOf(card, anchor).forEachCell([&](Cell cell) {
    const Block* block = board.find(cell);
    // A cell off the board counts as occupied, and so does a recycled block, since only kFree
    // passes.
    if (block == nullptr || block->state != BlockState::kFree) free = false;
  });
  return free;
}

DropResult checkPlacement(const BattleView& view, const SlateCard& card, Cell anchor) {
  // The size test comes first, so a card with an impossible footprint is refused wherever it is
  // dropped.
  if (!hasBoardSizedFootprint(card) || !footprintOf(card, anchor).isOnBoard()) {
    return DropResult::kBadSlate;
  }
  // Power is tested before the blocks, so it decides the message when both fail: a 2 x 3 slate
  // costs 6, and with 5 power the player hears about power even over an occupied spot.
  if (view.groundPower < placementCost(card)) return DropResult::kTooLittlePower;
  if (!checkBlockArea(view.board, card, anchor)) return DropResult::kOccupied;
  return DropResult::kPlaceable;
}

DropCheck checkDrop(const BattleView& view, const SlateCard& card, Vec2f dropPoint, Side acting) {
  // Written as a negated "greater than" so that a NaN height also returns the slate to the hand.
  // Exactly 470 does too.
  if (!(dropPoint.y > kDropEdgeY) || acting != Side::kSelf) return {DropResult::kBackToHand, {}};
  // Guards the snap below: with at least one row and one column, the spans passed to it cannot be
  // negative.
  if (!hasBoardSizedFootprint(card)) return {DropResult::kBadSlate, {}};
  const Cell anchor = getIndexByPosition(dropPoint, card.columns - 1, card.rows - 1);
  return {checkPlacement(view, card, anchor), anchor};
}

std::optional<MoveResult> placeOwn(BattleView& view, const SlateCard& card, Cell anchor) {
  // The only refusal, made before anything changes, so the steps below can work on view directly.
  if (checkPlacement(view, card, anchor) != DropResult::kPlaceable) {
    refuse("illegal placement refused", card, anchor);
    return std::nullopt;
  }
  MoveResult out;
  out.move.slateId = card.slateId;
  out.move.anchor = anchor;
  layOwnFootprint(view, card, anchor, out);
  view.groundPower -= placementCost(card);
  // Taken with the footprint laid but before the claims are applied, as these change which targets
  // are claimable.
  out.odds = claimOdds(card.holdType, anchor, view.board);
  rollClaims(out.roll, card.holdType, anchor, view.board);
  // out.roll keeps the roll as made; the move carries a copy without the positions that cannot be
  // claimed.
  out.move.claims = out.roll.positions;
  dropUnclaimable(out.move.claims, view.board);
  applyOwnClaims(view.board, card.attributeId, out.move.claims);
  return out;
}

std::optional<MoveResult> replayOwnMove(BattleView& view, const SlateCard& card, const Move& move) {
  if (move.slateId != card.slateId) {
    refuse("move names another slate", card, move.anchor);
    return std::nullopt;
  }
  if (checkPlacement(view, card, move.anchor) != DropResult::kPlaceable) {
    refuse("illegal placement refused", card, move.anchor);
    return std::nullopt;
  }
  // The covered ids and the claims can be checked only once the footprint is laid, so the work is
  // done on a copy and a late refusal leaves view untouched.
  BattleView next = view;
  MoveResult out;
  out.move.slateId = card.slateId;
  out.move.anchor = move.anchor;
  layOwnFootprint(next, card, move.anchor, out);
  // The order counts as well: if the footprint covers 7 and then 12, a move naming 12 and then 7
  // is refused.
  if (out.move.recycledIds != move.recycledIds) {
    refuse("covered slates do not match the footprint", card, move.anchor);
    return std::nullopt;
  }
  out.odds = claimOdds(card.holdType, move.anchor, next.board);
  // Has to run between the footprint and applyOwnClaims, the point at which placeOwn rolls.
  if (!claimsFitRoll(card.holdType, move.anchor, next.board, move.claims)) {
    refuse("claims do not fit the slate's pattern", card, move.anchor);
    return std::nullopt;
  }
  next.groundPower -= placementCost(card);
  out.move.claims = move.claims;
  applyOwnClaims(next.board, card.attributeId, out.move.claims);
  // The first write to view, reached only when every check has passed. out.roll stays empty, since
  // nothing was rolled.
  view = std::move(next);
  return out;
}

std::optional<MoveResult> applyOppoMove(BattleView& view, const SlateCard& card, const Move& move) {
  if (move.slateId != card.slateId) {
    refuse("move names another slate", card, move.anchor);
    return std::nullopt;
  }
  if (!hasBoardSizedFootprint(card) || !footprintOf(card, move.anchor).isOnBoard()) {
    refuse("arrived footprint off the board", card, move.anchor);
    return std::nullopt;
  }
  MoveResult out;
  // The result keeps the move as it arrived. Its roll and odds stay at their defaults, and
  // groundPower is not touched, as the board owner pays nothing for this slate.
  out.move = move;
  layOppoFootprint(view, card, move, out);
  applyArrivedClaims(view.board, card.attributeId, move.claims, Side::kOppo);
  return out;
}

std::optional<MoveResult> applyMove(BattleView& view, const SlateCard& card, const Move& move,
                                    Side mover) {
  switch (mover) {
    case Side::kSelf:
      return replayOwnMove(view, card, move);
    case Side::kOppo:
      return applyOppoMove(view, card, move);
  }
  // Reached only by a Side value outside the two named ones, such as one cast from a number.
  logLine("move by an unknown side refused");
  return std::nullopt;
}

}  // namespace rules
