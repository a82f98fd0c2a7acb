/*
 * Holds one battle's board, hand and turn, and changes them through the rules functions. A local
 * drop is checked, laid, taken out of the hand and sent to the outlet; an opponent's message runs
 * the other way, from the mover and card checks to the same board. Methods that report changed
 * blocks copy the board first and compare afterwards. Moves don't pass the turn: the acting side
 * changes only when the caller calls beginTurn.
 */
#include "model/BattleSession.h"

#include <algorithm>
#include <string>
#include <utility>

#include "battlewire/MoveWire.h"
#include "rules/Block.h"
#include "rules/Log.h"
#include "rules/Recycle.h"

namespace {

// Entries of the text table the screen shows for a refused drop.
constexpr int kTextTooLittlePower = 45;
constexpr int kTextOccupied = 1;

void refuse(const std::string& what) { rules::logLine(what); }

}  // namespace

int BattleDrop::textIndex() const {
  switch (result) {
    case rules::DropResult::kTooLittlePower:
      return kTextTooLittlePower;
    case rules::DropResult::kOccupied:
      return kTextOccupied;
    // A placed slate also ends here, so -1 alone does not tell success from a silent return;
    // placed() does.
    default:
      return -1;
  }
}

BattleSession::BattleSession(Setup setup)
    : first_(setup.first),
      acting_(setup.first),
      opponentId_(setup.opponentId),
      cards_(std::move(setup.cards)),
      outlet_(std::move(setup.outlet)) {
  view_.groundPower = setup.groundPower;
}

bool BattleSession::deal(const rules::SlateCard& card) {
  // Slates are told apart by id alone, and drop takes the first match, so an id may be in the hand
  // only once.
  const bool held = std::any_of(hand_.begin(), hand_.end(), [&](const rules::SlateCard& c) {
    return c.slateId == card.slateId;
  });
  if (held) {
    refuse("slate " + std::to_string(card.slateId) + " is in the hand already");
    return false;
  }
  hand_.push_back(card);
  return true;
}

BattleSession::Drop BattleSession::drop(int slateId, rules::Vec2f point) {
  Drop answer;
  auto inHand = std::find_if(hand_.begin(), hand_.end(),
                             [slateId](const rules::SlateCard& c) { return c.slateId == slateId; });
  if (inHand == hand_.end()) {
    refuse("slate " + std::to_string(slateId) + " dropped but not in the hand");
    return answer;
  }
  const rules::SlateCard card = *inHand;
  const rules::DropCheck check = rules::checkDrop(view_, card, point, acting_);
  answer.result = check.result;
  answer.anchor = check.anchor;
  if (!answer.placed()) return answer;

  // placeOwn changes the board in place, so the copy must be taken before it for changedCells to
  // have something to compare with.
  const rules::Board before = view_.board;
  std::optional<rules::MoveResult> laid = rules::placeOwn(view_, card, check.anchor);
  if (!laid) {
    // checkDrop said placeable, so the rules cannot refuse; were they to, nothing changed.
    answer.result = rules::DropResult::kBackToHand;
    return answer;
  }
  // The slate leaves the hand only once it is laid; each return above keeps it there for another
  // try.
  hand_.erase(inHand);
  answer.change = {laid->move, rules::changedCells(before, view_.board), std::move(laid->removed),
                   std::move(laid->roll), view_.groundPower};
  send(answer.change.move);
  return answer;
}

void BattleSession::send(const rules::Move& move) const {
  if (outlet_) outlet_(battlewire::toSendBattle(move, opponentId_));
}

std::optional<BattleSession::Change> BattleSession::applyOppoMove(
    const wire::msg::in::Battle& message) {
  if (message.moverId != opponentId_) {
    refuse("a move by player " + std::to_string(message.moverId) + ", not the opponent " +
           std::to_string(opponentId_) + ", refused");
    return std::nullopt;
  }
  const rules::Move move = battlewire::toMove(message.move);
  // Without a lookup function every slate counts as unknown, so each arriving move is refused.
  std::optional<rules::SlateCard> card = cards_ ? cards_(move.slateId) : std::nullopt;
  if (!card) {
    refuse("a move laying unknown slate " + std::to_string(move.slateId) + " refused");
    return std::nullopt;
  }
  return applyOppoMove(*card, move);
}

std::optional<BattleSession::Change> BattleSession::applyOppoMove(const rules::SlateCard& card,
                                                                  const rules::Move& move) {
  // Both overloads pass through this check. A move that arrives before beginTurn has named the
  // opponent is dropped, not kept for later.
  if (acting_ != rules::Side::kOppo) {
    refuse("the opponent's move outside the opponent's turn refused");
    return std::nullopt;
  }
  const rules::Board before = view_.board;
  std::optional<rules::MoveResult> applied = rules::applyOppoMove(view_, card, move);
  if (!applied) return std::nullopt;
  return Change{std::move(applied->move),
                rules::changedCells(before, view_.board),
                std::move(applied->removed),
                {},
                view_.groundPower};
}

std::optional<std::vector<rules::Cell>> BattleSession::recycle() {
  // Only the side that moved second recycles; applyOppoRecycle holds the mirrored check. Whose
  // turn it is plays no part here, so the caller picks the moment.
  if (first_ == rules::Side::kSelf) {
    refuse("a recycle by the side that moved first refused");
    return std::nullopt;
  }
  return rules::recycleOwn(view_.board);
}

bool BattleSession::applyOppoRecycle(const std::vector<rules::Cell>& positions) {
  if (first_ == rules::Side::kOppo) {
    refuse("a recycle by the opponent, who moved first, refused");
    return false;
  }
  // The whole list is tested before applyRecycle touches the board, so a bad list is never half
  // applied.
  if (!rules::recycleFits(view_.board, positions)) {
    refuse("a recycle that is not half of the free blocks refused");
    return false;
  }
  rules::applyRecycle(view_.board, positions);
  return true;
}

rules::CountChange BattleSession::recount() { return rules::recount(view_.counts, view_.board); }

void BattleSession::setGroundPower(int power) { view_.groundPower = power; }

// The round starts at 1 with the first side already acting, so the opening turn needs no call.
// With kSelf first, beginTurn(kOppo) leaves round 1 and the following beginTurn(kSelf) makes it 2.
void BattleSession::beginTurn(rules::Side side) {
  acting_ = side;
  if (side == first_) ++round_;
}

rules::ClaimRoll BattleSession::rollClaims(int holdType, rules::Cell anchor) const {
  return rules::rollClaims(holdType, anchor, view_.board);
}

bool BattleSession::setBlockState(rules::Cell cell, rules::BlockState state) {
  rules::Block* block = view_.board.find(cell);
  if (!block) return false;
  rules::setBlockState(*block, state);
  return true;
}

// Goes around the hand, the turn check and the outlet, so nothing is sent to the opponent. Of the
// card only the attribute is used.
std::vector<rules::Cell> BattleSession::applyOwnClaims(const rules::SlateCard& card,
                                                       const std::vector<rules::Cell>& claims) {
  const rules::Board before = view_.board;
  rules::applyArrivedClaims(view_.board, card.attributeId, claims, rules::Side::kSelf);
  return rules::changedCells(before, view_.board);
}
