/*
 * Referees one battle between two players, or between a player and the bot, from the messages the
 * clients send. Seat 0 moves first; against the bot it holds the player. In a battle of two
 * players each seat has its own board view, and every accepted move is applied to both, so counts,
 * power and outcomes can be checked here. Against the bot the server sees only turn ends and
 * reports and tests them for plausibility. Once finished, a room is drained in order:
 * takeResult(), sendResults(), then done() tells when it can go. Outgoing packets collect in
 * outbox_.
 */
#include "BattleRoom.h"

#include <algorithm>
#include <cstdio>

#include "CardTable.h"
#include "Economy.h"
#include "Log.h"
#include "battlewire/MoveWire.h"
#include "rules/Placement.h"
#include "rules/Recycle.h"
#include "rules/Score.h"
#include "rules/Turns.h"

namespace server {
namespace {

namespace in = wire::msg::in;
namespace out = wire::msg::out;

constexpr std::int16_t kWin = static_cast<std::int16_t>(rules::Outcome::kWin);
constexpr std::int16_t kLoss = static_cast<std::int16_t>(rules::Outcome::kLoss);
constexpr std::int16_t kDraw = static_cast<std::int16_t>(rules::Outcome::kDraw);
// 6014's code when the results could not be stored.
constexpr std::int16_t kResultsNotStored = 1;

// A value that is neither a win nor a loss comes back as a draw.
std::int16_t opposite(std::int16_t outcome) {
  return outcome == kWin ? kLoss : outcome == kLoss ? kWin : kDraw;
}

std::vector<std::uint8_t> bytesOf(wire::Writer& packet) {
  std::span<const std::uint8_t> bytes = packet.finish();
  return {bytes.begin(), bytes.end()};
}

// The ids of the opponent's slates a placement at anchor covers, as the mover's own board
// lays it (on a copy; nothing changes). Only spells cover slates.
std::vector<int> coveredIds(const rules::BattleView& view, const rules::SlateCard& card,
                            rules::Cell anchor) {
  if (card.kind != rules::SlateKind::kSpell && card.kind != rules::SlateKind::kTerrainSpell) {
    return {};
  }
  rules::BattleView copy = view;
  std::optional<rules::MoveResult> laid = rules::placeOwn(copy, card, anchor);
  // A placement that cannot be laid gives an empty list, the same as one that covers nothing. The
  // caller has already passed checkPlacement() by then.
  return laid ? laid->move.recycledIds : std::vector<int>{};
}

// Distinct blocks on the board, no more than half of the free ones, and (where the board is
// known) every one of them free.
bool recycleAllowed(const rules::Board& board, const std::vector<rules::Cell>& cells,
                    bool boardKnown) {
  // The division rounds down: with 37 free blocks at most 18 may be recycled. An empty list
  // passes, so recycling nothing is allowed.
  const std::size_t limit = boardKnown ? board.freeCells().size() / 2
                                       : static_cast<std::size_t>(rules::Board::kBlocks / 2);
  if (cells.size() > limit) return false;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const rules::Block* block = board.find(cells[i]);
    if (block == nullptr || (boardKnown && block->state != rules::BlockState::kFree)) return false;
    // Looks for the cell among those before it; finding it at an earlier position means a
    // duplicate. Without this check, repeated cells would pass as distinct ones.
    if (std::find(cells.begin(), cells.begin() + static_cast<long>(i), cells[i]) !=
        cells.begin() + static_cast<long>(i)) {
      return false;
    }
  }
  return true;
}

}  // namespace

const char* verdictText(Verdict verdict) {
  switch (verdict) {
    case Verdict::kAccepted:
      return "accepted";
    case Verdict::kBattleOver:
      return "the battle is over";
    case Verdict::kOutOfTurn:
      return "not the sender's turn";
    case Verdict::kWrongRoom:
      return "another room or opponent";
    case Verdict::kUnknownSlate:
      return "no such slate";
    case Verdict::kNotOwned:
      return "slate not owned";
    case Verdict::kNotInGroup:
      return "slate outside the battle group";
    case Verdict::kPlayedTwice:
      return "slate already played";
    case Verdict::kIllegalFootprint:
      return "illegal footprint";
    case Verdict::kTooLittlePower:
      return "too little power";
    case Verdict::kWrongCovered:
      return "covered slates do not match the board";
    case Verdict::kBadClaims:
      return "claims the slate's pattern cannot make";
    case Verdict::kBadDigest:
      return "turn-end digest mismatch";
    case Verdict::kForgedCounts:
      return "counts or power do not match the board";
    case Verdict::kRecycleNotAllowed:
      return "no recycle due from the sender";
    case Verdict::kBadRecycle:
      return "recycle of blocks that are not free, or too many";
    case Verdict::kEarlyReport:
      return "win or draw reported while the battle goes on";
    case Verdict::kBadOutcome:
      return "no such outcome";
    case Verdict::kForfeit:
      return "not believed: the battle ends lost without rewards";
  }
  return "?";
}

BattleRoom::BattleRoom(std::int32_t room, std::array<RoomPlayer, 2> players, const RoomRules& rules,
                       Clock::time_point now)
    : room_(room), rules_(rules), started_(now), turnStart_(now) {
  for (int s = 0; s < 2; ++s) seats_[s].player = std::move(players[s]);
  const RoomPlayer& first = seats_[0].player;
  const RoomPlayer& second = seats_[1].player;
  // Against the bot there is one announcement and no starting power is set, because the server
  // does not follow the boards of such a battle.
  if (botBattle()) {
    emit(0,
         in::Searching{
             .code = in::Searching::kBot, .room = room_, .cups = second.cups, .name = second.name});
    return;
  }
  // The first mover's first turn starts now, with its income.
  seats_[0].view.groundPower = rules::kBattleStartPower + rules::turnIncome(1);
  // The second mover starts without income. Its share for round 1 is added by passTurn() when the
  // first mover ends its turn.
  seats_[1].view.groundPower = rules::kBattleStartPower;
  for (int s = 0; s < 2; ++s) {
    const RoomPlayer& other = s == 0 ? second : first;
    emit(s, in::Searching{.code = in::Searching::kPlayer,
                          .opponentId = other.playerId,
                          .room = room_,
                          .cups = other.cups,
                          .first = static_cast<std::int16_t>(s == 0 ? 1 : 0),
                          .groundPower = static_cast<std::int16_t>(seats_[s].view.groundPower),
                          .name = other.name});
  }
}

int BattleRoom::seatOf(std::int32_t playerId) const {
  // The bot's seat has no positive id, so without this test a sender id of 0 or less could be
  // matched to it.
  if (playerId <= 0) return -1;
  for (int s = 0; s < 2; ++s) {
    if (seats_[s].player.playerId == playerId) return s;
  }
  return -1;
}

Verdict BattleRoom::refuse(std::int32_t sender, int number, Verdict verdict) const {
  logLine("room %d: message %d of player %d refused: %s", room_, number, sender,
          verdictText(verdict));
  return verdict;
}

bool BattleRoom::addressed(int seat, std::int32_t opponentId, std::int32_t room) const {
  return opponentId == seats_[1 - seat].player.playerId && room == room_;
}

template <typename M>
void BattleRoom::record(std::int32_t sender, const M& message) {
  wire::Writer packet = wire::msg::encodeRequest(message, sender);
  std::span<const std::uint8_t> bytes = packet.finish();
  // The length word, the number and the player id are not kept.
  constexpr std::size_t kHead = 12;
  // Keeps the message body alone, since sender and number have fields of their own. A packet of 12
  // bytes or fewer is stored with an empty body.
  moves_.push_back({sender, M::kNumber,
                    bytes.size() > kHead
                        ? std::vector<std::uint8_t>(bytes.begin() + kHead, bytes.end())
                        : std::vector<std::uint8_t>{}});
}

template <typename M>
void BattleRoom::emit(int seat, const M& message) {
  Seat& to = seats_[seat];
  if (to.player.playerId <= 0) return;  // the bot
  wire::Writer packet = wire::msg::encodeAnswer(message);
  std::vector<std::uint8_t> bytes = bytesOf(packet);
  // Packets for a dropped player wait in its seat and are released by resumed(). They are encoded
  // now, so they carry the values of this moment and not those at the return.
  if (to.connected) {
    outbox_.push_back({to.player.playerId, std::move(bytes)});
  } else {
    to.missed.push_back(std::move(bytes));
  }
}

// Every check runs before anything changes, so a refused move leaves both boards, the played set
// and the luck tally as they were, and the sender may try again while its turn lasts.
Verdict BattleRoom::move(std::int32_t sender, const out::SendBattle& message) {
  const int seat = seatOf(sender);
  if (phase_ == Phase::kFinished)
    return refuse(sender, out::SendBattle::kNumber, Verdict::kBattleOver);
  // Against the bot the client lays its slates without telling the server.
  if (seat < 0 || botBattle() || phase_ != Phase::kTurn || turnSeat_ != seat) {
    return refuse(sender, out::SendBattle::kNumber, Verdict::kOutOfTurn);
  }
  Seat& mover = seats_[seat];
  Seat& other = seats_[1 - seat];
  auto no = [&](Verdict verdict) { return refuse(sender, out::SendBattle::kNumber, verdict); };
  if (message.opponentId != other.player.playerId) return no(Verdict::kWrongRoom);
  const rules::SlateCard* card = rules_.cards.card(message.slateId);
  if (card == nullptr) return no(Verdict::kUnknownSlate);
  // The binary search requires the owned ids to be in ascending order; in an unsorted list an
  // owned slate could be missed and its move refused.
  if (!std::binary_search(mover.player.owned.begin(), mover.player.owned.end(), message.slateId)) {
    return no(Verdict::kNotOwned);
  }
  if (std::none_of(
          mover.player.deck.begin(), mover.player.deck.end(),
          [&](const wire::DeckPlace& place) { return place.slateId == message.slateId; })) {
    return no(Verdict::kNotInGroup);
  }
  if (mover.played.count(message.slateId) > 0) return no(Verdict::kPlayedTwice);
  const rules::Move move = battlewire::toMove(message);
  switch (rules::checkPlacement(mover.view, *card, move.anchor)) {
    case rules::DropResult::kPlaceable:
      break;
    case rules::DropResult::kTooLittlePower:
      return no(Verdict::kTooLittlePower);
    default:
      return no(Verdict::kIllegalFootprint);
  }
  // The lists are compared element by element, so the client must name the covered slates in the
  // same order as placeOwn() finds them, not merely the same set.
  if (coveredIds(mover.view, *card, move.anchor) != move.recycledIds) {
    return no(Verdict::kWrongCovered);
  }
  // Checked against the mover's board, which changes only when the move is accepted; the
  // other board then takes the same move as the opponent's.
  std::optional<rules::MoveResult> laid = rules::replayOwnMove(mover.view, *card, move);
  if (!laid) return no(Verdict::kBadClaims);
  rules::applyOppoMove(other.view, *card, move);
  mover.played.insert(message.slateId);
  // The odds of the rolls and the number of claims add up over the whole battle. weighLuck()
  // judges the total at the end; a single lucky move is not refused here.
  mover.luck.add(laid->odds, static_cast<int>(move.claims.size()));
  if (card->kind == rules::SlateKind::kSpell || card->kind == rules::SlateKind::kTerrainSpell) {
    ++mover.spellsLaid;
  }
  record(sender, message);
  // The opponent alone is told; the mover gets no packet for an accepted move.
  emit(1 - seat, in::Battle{.moverId = sender, .move = message});
  return Verdict::kAccepted;
}

Verdict BattleRoom::turnOver(std::int32_t sender, const out::TurnOver& message,
                             Clock::time_point now) {
  const int seat = seatOf(sender);
  auto no = [&](Verdict verdict) { return refuse(sender, out::TurnOver::kNumber, verdict); };
  if (phase_ == Phase::kFinished) return no(Verdict::kBattleOver);
  // Bot battles branch off before the turn checks because botTurnOver() has its own. There a bad
  // message ends the battle, while below it is refused and the turn goes on.
  if (seat == 0 && botBattle()) {
    if (!addressed(seat, message.opponentId, message.room)) return no(Verdict::kWrongRoom);
    return botTurnOver(message, now);
  }
  if (seat < 0 || botBattle() || phase_ != Phase::kTurn || turnSeat_ != seat) {
    return no(Verdict::kOutOfTurn);
  }
  if (!addressed(seat, message.opponentId, message.room)) return no(Verdict::kWrongRoom);
  if (message.digest !=
      message.expectedDigest(sender, static_cast<std::int16_t>(round_), rules_.turnWord)) {
    return no(Verdict::kBadDigest);
  }
  const rules::BattleView& view = seats_[seat].view;
  const rules::Counts counts = rules::countBlocks(view.board);
  // The numbers are compared with the sender's own view, in which self means the sender. They must
  // match exactly, so a client whose board has drifted from the server's cannot end its turn.
  if (message.selfBlocks != counts.self || message.oppoBlocks != counts.oppo ||
      message.groundPower != view.groundPower) {
    return no(Verdict::kForgedCounts);
  }
  record(sender, message);
  // A round closes with the turn of seat 1. After seat 0's turn the battle simply passes on,
  // whatever the round.
  const rules::AfterSecondTurn after =
      seat == 1 ? rules::afterSecondTurn(round_) : rules::AfterSecondTurn::kNextTurn;
  if (after == rules::AfterSecondTurn::kReport) {
    phase_ = Phase::kAwaitReport;
  } else if (after == rules::AfterSecondTurn::kRecycle) {
    phase_ = Phase::kAwaitRecycle;
  } else {
    passTurn(now);
  }
  return Verdict::kAccepted;
}

void BattleRoom::passTurn(Clock::time_point now) {
  // Must read turnSeat_ before it is flipped. From seat 0 in round 3 the turn goes to seat 1,
  // still in round 3; from seat 1 it goes to seat 0 in round 4. The income below then uses the new
  // round.
  if (turnSeat_ == 1) ++round_;
  turnSeat_ = 1 - turnSeat_;
  phase_ = Phase::kTurn;
  turnStart_ = now;
  rules::BattleView& view = seats_[turnSeat_].view;
  view.groundPower += rules::turnIncome(round_);
  // Carries the new total of power, not the amount added, and goes just to the player whose turn
  // begins.
  emit(turnSeat_,
       in::ChangeTurn{.code = 0, .groundPower = static_cast<std::int16_t>(view.groundPower)});
}

Verdict BattleRoom::recycle(std::int32_t sender, const out::Recovery& message,
                            Clock::time_point now) {
  const int seat = seatOf(sender);
  auto no = [&](Verdict verdict) { return refuse(sender, out::Recovery::kNumber, verdict); };
  if (phase_ == Phase::kFinished) return no(Verdict::kBattleOver);
  if (seat < 0) return no(Verdict::kRecycleNotAllowed);
  const std::vector<rules::Cell> cells = battlewire::toCells(message.blocks);
  if (botBattle()) {
    // The player is the side that moved second; the server does not know the bot's board.
    if (!addressed(seat, message.opponentId, message.room)) return no(Verdict::kWrongRoom);
    // Moves against the bot are not followed, so the board here cannot tell which blocks are free.
    // The cells must exist, be distinct and number no more than half of the whole board. Nothing
    // is applied and the phase stays as it is.
    if (!recycleAllowed(seats_[0].view.board, cells, false)) return no(Verdict::kBadRecycle);
    record(sender, message);
    return Verdict::kAccepted;
  }
  if (seat != 1 || phase_ != Phase::kAwaitRecycle) return no(Verdict::kRecycleNotAllowed);
  if (!addressed(seat, message.opponentId, message.room)) return no(Verdict::kWrongRoom);
  if (!recycleAllowed(seats_[seat].view.board, cells, true)) return no(Verdict::kBadRecycle);
  // Both views get the same cells. If one were skipped, the two boards would differ and later
  // counts and placements would be refused.
  for (Seat& each : seats_) rules::applyRecycle(each.view.board, cells);
  record(sender, message);
  // Sent before passTurn() so that the first mover receives the recycled blocks ahead of the
  // packet that opens its turn.
  emit(0, in::Recycle{.moverId = sender, .recycle = message});
  passTurn(now);
  return Verdict::kAccepted;
}

// A loss is accepted from either player at any time before the finish. A win or a draw needs a
// battle that is really over, and then the board decides the outcome, not the claim.
Verdict BattleRoom::report(std::int32_t sender, const out::BattleLose& message,
                           Clock::time_point now) {
  const int seat = seatOf(sender);
  auto no = [&](Verdict verdict) { return refuse(sender, out::BattleLose::kNumber, verdict); };
  if (phase_ == Phase::kFinished) return no(Verdict::kBattleOver);
  if (seat < 0) return no(Verdict::kOutOfTurn);
  if (!addressed(seat, message.opponentId, message.room)) return no(Verdict::kWrongRoom);
  if (botBattle()) return botReport(message, now);
  const std::int16_t claimed = message.outcome;
  if (claimed != kWin && claimed != kLoss && claimed != kDraw) return no(Verdict::kBadOutcome);
  if (claimed == kLoss) {
    // Surrender, leaving, or an honest loss: the sender loses whatever the board says.
    record(sender, message);
    finishWithLoser(seat, "reported lost");
    return Verdict::kAccepted;
  }
  const rules::Counts counts = rules::countBlocks(seats_[seat].view.board);
  // Over means that the last round has ended and the second mover reports, or that either side has
  // reached kEndingBlocks, in which case both players may report in any phase.
  const bool over = (phase_ == Phase::kAwaitReport && seat == 1) ||
                    counts.self >= rules::kEndingBlocks || counts.oppo >= rules::kEndingBlocks;
  if (!over) return no(Verdict::kEarlyReport);
  record(sender, message);
  const auto outcome = static_cast<std::int16_t>(rules::battleOutcome(counts, false));
  // A wrong claim is logged but not refused: the battle still ends, with the outcome the board
  // gives.
  if (outcome != claimed) {
    logLine("room %d: player %d reported outcome %d, the board says %d", room_, sender, claimed,
            outcome);
  }
  // The outcome is seen from the sender, while finish() wants seat order. When seat 1 has won,
  // seat 0 gets the opposite, a loss, and seat 1 the win.
  finish(seat == 0 ? outcome : opposite(outcome), seat == 0 ? opposite(outcome) : outcome,
         "reported at the end");
  return Verdict::kAccepted;
}

bool BattleRoom::botPaceAllows(int rounds, Clock::time_point now) const {
  // The time runs from the start of the battle, not from the previous turn. With a pace of 10
  // seconds, round 3 may end after 30 seconds, even if round 2 ended at 28.
  return now - started_ >= rounds * rules_.timings.botPace;
}

void BattleRoom::forfeit(const std::string& why) {
  logLine("room %d: the bot battle of player %d ends as a loss without rewards: %s", room_,
          seats_[0].player.playerId, why.c_str());
  // The refusal is what withholds the rewards in pendingResult(); a loss without one would still
  // go through battleReward().
  seats_[0].refusal = why;
  finishWithLoser(0, "the player's word refused");
}

Verdict BattleRoom::botTurnOver(const out::TurnOver& message, Clock::time_point now) {
  const std::int32_t sender = seats_[0].player.playerId;
  // The round is counted from the turn ends accepted so far, starting at 1. The message has to
  // carry the digest for exactly that round, so a repeated or skipped turn end does not fit.
  const int round = botTurnEnds_ + 1;
  if (phase_ != Phase::kTurn || round > rules::kLastRound) {
    forfeit("a turn end after the last round");
  } else if (message.digest !=
             message.expectedDigest(sender, static_cast<std::int16_t>(round), rules_.turnWord)) {
    forfeit("turn-end digest mismatch in round " + std::to_string(round));
  } else if (message.selfBlocks < 0 || message.oppoBlocks < 0 ||
             message.selfBlocks + message.oppoBlocks > rules::Board::kBlocks) {
    forfeit("counts " + std::to_string(message.selfBlocks) + " and " +
            std::to_string(message.oppoBlocks) + " do not fit the board");
  } else if (!botPaceAllows(round, now)) {
    forfeit("the turn of round " + std::to_string(round) +
            " ended sooner than the bot's pace allows");
  } else {
    record(sender, message);
    // These counts are the player's word, merely bounded by the board size. botReport() judges the
    // outcome by the latest pair and pendingResult() stores it.
    botCounts_ = rules::Counts{message.selfBlocks, message.oppoBlocks};
    botTurnEnds_ = round;
    // Capped so that the stored number of rounds does not pass the last one.
    round_ = std::min(round + 1, rules::kLastRound);
    if (round == rules::kLastRound) phase_ = Phase::kAwaitReport;
    return Verdict::kAccepted;
  }
  return Verdict::kForfeit;
}

Verdict BattleRoom::botReport(const out::BattleLose& message, Clock::time_point now) {
  const std::int32_t sender = seats_[0].player.playerId;
  const std::int16_t claimed = message.outcome;
  // The bot moves first: even a loss comes after its first move.
  const int rounds = std::max(botTurnEnds_, 1);
  if (claimed != kWin && claimed != kLoss && claimed != kDraw) {
    forfeit("no such outcome: " + std::to_string(claimed));
  } else if (!botPaceAllows(rounds, now)) {
    forfeit("outcome " + std::to_string(claimed) + " reported sooner than the bot's pace allows " +
            "for " + std::to_string(rounds) + " rounds");
  } else if (claimed == kLoss) {
    // A loss is settled before the counts are looked at, because a player may give up before the
    // first turn end, when there are none.
    record(sender, message);
    finishWithLoser(0, "reported lost");
    return Verdict::kAccepted;
  } else if (!botCounts_) {
    forfeit("outcome " + std::to_string(claimed) + " reported without a turn end's counts");
  } else if (botCounts_->self < rules::kEndingBlocks && botCounts_->oppo < rules::kEndingBlocks &&
             botTurnEnds_ < rules::kLastRound) {
    // Same rule as in report(): a win or a draw needs a side at kEndingBlocks or the last round
    // played out.
    forfeit("outcome " + std::to_string(claimed) + " reported in round " +
            std::to_string(botTurnEnds_) + " with " + std::to_string(botCounts_->self) + " to " +
            std::to_string(botCounts_->oppo) + " blocks");
  } else if (const auto outcome =
                 static_cast<std::int16_t>(rules::battleOutcome(*botCounts_, false));
             outcome != claimed) {
    forfeit("outcome " + std::to_string(claimed) + " reported, the counts " +
            std::to_string(botCounts_->self) + " to " + std::to_string(botCounts_->oppo) +
            " give " + std::to_string(outcome));
  } else {
    // Here the claim equals the outcome of the last counts, so it can be passed on as it is.
    record(sender, message);
    finish(claimed, opposite(claimed), "reported at the end");
    return Verdict::kAccepted;
  }
  return Verdict::kForfeit;
}

// Marks each player whose claims came true too often for chance. The outcome stays, and the
// opponent keeps its reward, because a refusal touches its own seat alone.
void BattleRoom::weighLuck() {
  for (Seat& seat : seats_) {
    if (seat.player.playerId <= 0 || !seat.luck.improbable()) continue;
    char why[160];
    std::snprintf(why, sizeof why,
                  "claims improbable: %d of %d rolls left to chance, an honest roll makes as "
                  "many with probability %.3g",
                  seat.luck.claims(), seat.luck.trials(), seat.luck.tail());
    seat.refusal = why;
    logLine("room %d: player %d earns nothing from the battle: %s", room_, seat.player.playerId,
            why);
  }
}

void BattleRoom::dropped(std::int32_t playerId, Clock::time_point now) {
  const int seat = seatOf(playerId);
  // A second drop report is ignored, so droppedAt keeps the first time and the reconnect window is
  // not extended.
  if (seat < 0 || !seats_[seat].connected) return;
  seats_[seat].connected = false;
  seats_[seat].droppedAt = now;
  logLine("room %d: player %d dropped", room_, playerId);
}

void BattleRoom::resumed(std::int32_t playerId) {
  const int seat = seatOf(playerId);
  if (seat < 0 || seats_[seat].connected) return;
  Seat& back = seats_[seat];
  back.connected = true;
  // The packets leave in the order in which they were held back, so the client can replay what it
  // missed step by step.
  for (std::vector<std::uint8_t>& packet : back.missed) {
    outbox_.push_back({playerId, std::move(packet)});
  }
  // Logged before the clear: moving the packets out empties them but leaves their number in the
  // list unchanged.
  logLine("room %d: player %d came back, %zu packets sent again", room_, playerId,
          back.missed.size());
  back.missed.clear();
}

// Ends battles that no message will end. An absent player is tested before the clocks, seat 0
// first, so if both windows have run out it is seat 0 that loses.
void BattleRoom::tick(Clock::time_point now) {
  if (phase_ == Phase::kFinished) return;
  for (int s = 0; s < 2; ++s) {
    const Seat& seat = seats_[s];
    if (seat.player.playerId > 0 && !seat.connected &&
        now - seat.droppedAt >= rules_.timings.reconnectWindow) {
      finishWithLoser(s, "did not come back in time");
      return;
    }
  }
  if (botBattle()) {
    if (now - started_ >= rules_.timings.botBattleLimit()) finishWithLoser(0, "never reported");
    return;
  }
  // turnStart_ changes when the turn passes, not when the phase does. The second mover's limit
  // therefore also covers its recycle or final report.
  if (now - turnStart_ >= rules_.timings.turnLimit) finishWithLoser(turnSeat_, "ran out of time");
}

// Closes the battle from outside as a draw. The refusal on both seats means that neither player
// gains or loses anything by it.
void BattleRoom::stop(const char* why) {
  if (phase_ == Phase::kFinished) return;
  for (Seat& seat : seats_) {
    if (seat.refusal.empty()) seat.refusal = why;
  }
  finish(kDraw, kDraw, why);
}

void BattleRoom::finishWithLoser(int loser, const char* why) {
  finish(loser == 0 ? kLoss : kWin, loser == 0 ? kWin : kLoss, why);
}

// Every ending comes through here. There is no guard against a second call, so callers must have
// checked that the phase is not yet kFinished. Nothing is sent to the players until sendResults().
void BattleRoom::finish(std::int16_t firstOutcome, std::int16_t secondOutcome, const char* why) {
  phase_ = Phase::kFinished;
  if (!botBattle()) weighLuck();
  seats_[0].outcome = firstOutcome;
  seats_[1].outcome = secondOutcome;
  logLine("room %d over (%s): player %d outcome %d, player %d outcome %d", room_, why,
          seats_[0].player.playerId, firstOutcome, seats_[1].player.playerId, secondOutcome);
}

// Builds the record without marking it as taken, so it can be asked for repeatedly until
// takeResult() or sendResults() has run.
std::optional<BattleRecord> BattleRoom::pendingResult() const {
  if (phase_ != Phase::kFinished || resultTaken_ || resultsSent_) return std::nullopt;
  BattleRecord record;
  record.room = room_;
  record.botBattle = botBattle();
  record.rounds = round_;
  record.moves = moves_;
  // Seat 0's board serves for both sides: its self count belongs to the first player and its oppo
  // count to the second.
  const rules::Counts counts = rules::countBlocks(seats_[0].view.board);
  for (int s = 0; s < 2; ++s) {
    const Seat& seat = seats_[s];
    BattleSide& side = record.sides[s];
    side.playerId = seat.player.playerId;
    side.name = seat.player.name;
    side.cups = seat.player.cups;
    side.outcome = seat.outcome;
    if (botBattle()) {
      // The player's last turn end; the counts were bounded by the board when it came.
      const rules::Counts last = botCounts_.value_or(rules::Counts{});
      side.blocks = s == 0 ? last.self : last.oppo;
    } else {
      side.blocks = s == 0 ? counts.self : counts.oppo;
    }
    side.deck = seat.player.deck;
    side.spellsLaid = seat.spellsLaid;
    side.refusal = seat.refusal;
    // The bot and a refused player keep the record's default deltas, while the outcome and the
    // blocks are still recorded.
    if (side.playerId > 0 && seat.refusal.empty()) {
      const economy::BattleReward reward = economy::battleReward(seat.outcome, botBattle());
      side.cupsDelta = reward.cups;
      side.expDelta = reward.exp;
      side.goldDelta = reward.gold;
    }
  }
  return record;
}

std::optional<BattleRecord> BattleRoom::takeResult() {
  std::optional<BattleRecord> record = pendingResult();
  // Hands the record out once. Later calls give nothing, so the caller must hold on to it until it
  // has been stored and passed to sendResults().
  if (record) resultTaken_ = true;
  return record;
}

void BattleRoom::sendResults(const BattleRecord& record, bool stored) {
  // Set whether or not storing worked, since done() waits for it and a room would otherwise stay
  // forever after a failed store.
  resultsSent_ = true;
  for (int s = 0; s < 2; ++s) {
    const BattleSide& side = record.sides[s];
    if (!stored) {
      emit(s, in::BattleResults{.code = kResultsNotStored});
      continue;
    }
    emit(s, in::BattleResults{.code = 0,
                              .cups = side.cupsDelta,
                              .exp = side.expDelta,
                              .gold = side.goldDelta,
                              .outcome = side.outcome});
  }
}

bool BattleRoom::done(Clock::time_point now) const {
  if (phase_ != Phase::kFinished || !resultsSent_) return false;
  return std::all_of(seats_.begin(), seats_.end(), [&](const Seat& seat) {
    // A dropped player keeps the room alive until the reconnect window ends, because its results
    // wait in the seat's missed packets and would be lost with the room.
    return seat.connected || seat.player.playerId <= 0 ||
           now - seat.droppedAt >= rules_.timings.reconnectWindow;
  });
}

}  // namespace server
