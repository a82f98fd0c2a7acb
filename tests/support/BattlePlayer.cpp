#include "BattlePlayer.h"

#include <algorithm>
#include <thread>

#include "rules/Placement.h"
#include "rules/Recycle.h"
#include "rules/Score.h"

namespace testsupport {
namespace {

namespace in = wire::msg::in;
namespace out = wire::msg::out;

// Inside this function out is the vector being built and hides the message namespace of that name.
// Rows and columns are narrowed to the 16 bits of the wire.
std::vector<wire::msg::GridCell> gridCells(const std::vector<rules::Cell>& cells) {
  std::vector<wire::msg::GridCell> out;
  for (const rules::Cell& cell : cells) {
    out.push_back({static_cast<std::int16_t>(cell.row), static_cast<std::int16_t>(cell.column)});
  }
  return out;
}

std::vector<rules::Cell> boardCells(const std::vector<wire::msg::GridCell>& cells) {
  std::vector<rules::Cell> out;
  for (const wire::msg::GridCell& cell : cells) out.push_back({cell.row, cell.column});
  return out;
}

}  // namespace

// Anchor and claims are copied as the mover's board has them; no coordinate is turned round for
// the opponent here.
out::SendBattle moveMessage(const rules::Move& move, std::int32_t opponentId) {
  out::SendBattle message;
  message.opponentId = opponentId;
  message.slateId = static_cast<std::int16_t>(move.slateId);
  message.anchor = {static_cast<std::int16_t>(move.anchor.row),
                    static_cast<std::int16_t>(move.anchor.column)};
  message.claims = gridCells(move.claims);
  for (int id : move.recycledIds) message.recycledIds.push_back(static_cast<std::int16_t>(id));
  return message;
}

out::TurnOver turnEndMessage(const rules::BattleView& view, std::int32_t selfId,
                             std::int32_t opponentId, std::int32_t room, int round,
                             std::string_view word) {
  const rules::Counts counts = rules::countBlocks(view.board);
  out::TurnOver end;
  end.opponentId = opponentId;
  end.room = room;
  end.groundPower = static_cast<std::int16_t>(view.groundPower);
  end.selfBlocks = static_cast<std::int16_t>(counts.self);
  end.oppoBlocks = static_cast<std::int16_t>(counts.oppo);
  // The digest is asked of the message itself, so it comes after the other fields are set.
  end.digest = end.expectedDigest(selfId, static_cast<std::int16_t>(round), word);
  return end;
}

bool reportBotBattle(WireClient& client, std::int32_t selfId, std::int32_t room, int self, int oppo,
                     std::chrono::milliseconds pace, std::string_view word) {
  constexpr int kRounds = 11;
  for (int round = 1; round <= kRounds; ++round) {
    std::this_thread::sleep_for(pace + std::chrono::milliseconds(1));
    // The counts grow to the last turn's.
    out::TurnOver end;
    end.opponentId = 0;
    end.room = room;
    end.selfBlocks = static_cast<std::int16_t>(self * round / kRounds);
    end.oppoBlocks = static_cast<std::int16_t>(oppo * round / kRounds);
    end.digest = end.expectedDigest(selfId, static_cast<std::int16_t>(round), word);
    if (!client.send(end, selfId)) return false;
  }
  const auto outcome = rules::battleOutcome(rules::Counts{self, oppo}, false);
  return client.send(
      out::BattleLose{.opponentId = 0, .room = room, .outcome = static_cast<std::int16_t>(outcome)},
      selfId);
}

// The card table is held by reference and must outlive the player.
BattlePlayer::BattlePlayer(std::int32_t selfId, const rules::CardTable& cards,
                           std::vector<int> hand, std::string turnWord)
    : selfId_(selfId), cards_(cards), hand_(std::move(hand)), turnWord_(std::move(turnWord)) {}

// Round, hand and board are not reset here, so one object serves one battle.
bool BattlePlayer::matched(const Packet& packet) {
  std::optional<in::Searching> match = wire::msg::decode<in::Searching>(packet);
  if (!match || match->code != in::Searching::kPlayer) return false;
  opponentId_ = match->opponentId;
  room_ = match->room;
  first_ = match->first == 1;
  // Whoever moves first may lay at once; the other side waits for a turn change.
  myTurn_ = first_;
  view_.groundPower = match->groundPower;
  return true;
}

bool BattlePlayer::receive(const Packet& packet) {
  switch (numberOf(packet)) {
    case in::kBattle: {
      std::optional<in::Battle> move = wire::msg::decode<in::Battle>(packet);
      // A move is taken only from the matched opponent, so a packet naming this side as the mover
      // is refused before the board is touched.
      if (!move || move->moverId != opponentId_) return false;
      const rules::CardRow* row = cards_.find(move->move.slateId);
      if (row == nullptr) return false;
      rules::Move arrived;
      arrived.slateId = move->move.slateId;
      arrived.anchor = {move->move.anchor.row, move->move.anchor.column};
      arrived.claims = boardCells(move->move.claims);
      arrived.recycledIds.assign(move->move.recycledIds.begin(), move->move.recycledIds.end());
      return rules::applyOppoMove(view_, row->card, arrived).has_value();
    }
    case in::kChangeTurn: {
      std::optional<in::ChangeTurn> turn = wire::msg::decode<in::ChangeTurn>(packet);
      if (!turn || turn->code != 0) return false;
      // The power for the new turn is taken from the packet, not worked out here.
      view_.groundPower = turn->groundPower;
      myTurn_ = true;
      // The first mover steps its round when the turn comes back, the second when it ends its own.
      // Both play round 1, the second goes to 2 in endTurn, and the first follows on this packet.
      if (first_) ++round_;
      return true;
    }
    case in::kRecycle: {
      std::optional<in::Recycle> recycle = wire::msg::decode<in::Recycle>(packet);
      if (!recycle) return false;
      rules::applyRecycle(view_.board, boardCells(recycle->recycle.blocks));
      return true;
    }
    case in::kBattleResults: {
      std::optional<in::BattleResults> results = wire::msg::decode<in::BattleResults>(packet);
      if (!results) return false;
      results_ = *results;
      // With the result in, layOne and endTurn have nothing more to send.
      myTurn_ = false;
      return true;
    }
    default:
      return false;
  }
}

// Tries each slate on the anchors row by row, (0,0), (0,1) and so on, before going to the next
// slate. The turn stays open after a move, so it can be called again until it returns nothing.
std::optional<wire::Writer> BattlePlayer::layOne() {
  if (!myTurn_) return std::nullopt;
  for (auto slate = hand_.begin(); slate != hand_.end(); ++slate) {
    const rules::CardRow* row = cards_.find(*slate);
    // An unknown or too costly slate is passed over but stays in the hand for a later turn.
    if (row == nullptr || rules::placementCost(row->card) > view_.groundPower) continue;
    for (int r = 0; r < rules::Board::kRows; ++r) {
      for (int c = 0; c < rules::Board::kColumns; ++c) {
        if (rules::checkPlacement(view_, row->card, {r, c}) != rules::DropResult::kPlaceable) {
          continue;
        }
        std::optional<rules::MoveResult> laid = rules::placeOwn(view_, row->card, {r, c});
        if (!laid) continue;
        // Erasing invalidates the loop's iterator, which is harmless because the function returns
        // right after.
        hand_.erase(slate);
        return wire::msg::encodeRequest(moveMessage(laid->move, opponentId_), selfId_);
      }
    }
  }
  return std::nullopt;
}

// Returns nothing out of turn, otherwise the turn end and at most one message after it.
std::vector<wire::Writer> BattlePlayer::endTurn() {
  std::vector<wire::Writer> sent;
  if (!myTurn_) return sent;
  // Counted before any recycling, so the ending test below and the turn message both describe the
  // board as the turn left it.
  const rules::Counts counts = rules::countBlocks(view_.board);
  sent.push_back(wire::msg::encodeRequest(
      turnEndMessage(view_, selfId_, opponentId_, room_, round_, turnWord_), selfId_));
  myTurn_ = false;
  // Enough own blocks end the battle in any round and for either side. This is tested first, so in
  // round 9 it sends a report in place of a recycle.
  if (counts.self >= rules::kEndingBlocks) {
    sent.push_back(report(static_cast<std::int16_t>(rules::battleOutcome(counts, false))));
  } else if (!first_ && (round_ == 9 || round_ == 10)) {
    out::Recovery recycle;
    recycle.opponentId = opponentId_;
    recycle.room = room_;
    recycle.blocks = gridCells(rules::recycleOwn(view_.board));
    sent.push_back(wire::msg::encodeRequest(recycle, selfId_));
  } else if (!first_ && round_ >= 11) {
    sent.push_back(report(static_cast<std::int16_t>(rules::battleOutcome(counts, false))));
  }
  // Stepped last, because the messages and tests above need the round being ended.
  if (!first_) ++round_;
  return sent;
}

// Changes no state: over() turns true when the results packet arrives, not here.
wire::Writer BattlePlayer::surrender() const {
  return report(static_cast<std::int16_t>(rules::Outcome::kLoss));
}

wire::Writer BattlePlayer::report(std::int16_t outcome) const {
  return wire::msg::encodeRequest(
      out::BattleLose{.opponentId = opponentId_, .room = room_, .outcome = outcome}, selfId_);
}

}  // namespace testsupport
