// One battle, between two players or a player and the bot, without sockets: the server's own
// board of it (through rules/, one view per side, each the mirror of the other), whose turn
// it is, the power the server granted each side, the turn clock and the packets each side is
// owed. Every message a side sends is checked against the board before the other side sees
// it; a refused one changes nothing and goes nowhere. At the end each side's claims are
// weighed against honest rolls (ClaimLuck): a side whose luck no roll explains earns nothing.
// Against the bot the server sees no moves, only the player's turn ends with their counts, the
// recycles and the report: a turn end or report sooner than the bot's pace allows, counts that
// do not fit the board, or an outcome the counts do not give end the battle as a loss that
// earns nothing.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BattleTimings.h"
#include "ClaimLuck.h"
#include "Store.h"
#include "rules/BattleView.h"
#include "rules/Score.h"
#include "wire/messages/Battle.h"

namespace server {

class CardTable;

// A player as a room needs him, read when the match is made.
struct RoomPlayer {
  std::int32_t playerId = 0;  // 0 for the bot
  std::string name;
  std::int32_t cups = 0;
  std::vector<std::int16_t> owned;    // ascending: the slates of his collection
  std::vector<wire::DeckPlace> deck;  // his current group at the match: the slates he may lay
};

// What the room made of a message.
enum class Verdict {
  kAccepted,
  kBattleOver,
  kOutOfTurn,
  kWrongRoom,  // the room number or the opponent's id is not this battle's
  kUnknownSlate,
  kNotOwned,
  kNotInGroup,
  kPlayedTwice,
  kIllegalFootprint,
  kTooLittlePower,
  kWrongCovered,
  kBadClaims,
  kBadDigest,
  kForgedCounts,
  kRecycleNotAllowed,
  kBadRecycle,
  kEarlyReport,  // a win or draw reported while the battle goes on
  kBadOutcome,
  kForfeit,  // against the bot: a word the server cannot believe ends the battle, lost
};
const char* verdictText(Verdict verdict);

// One whole packet (length word included) for one player.
struct Delivery {
  std::int32_t playerId = 0;
  std::vector<std::uint8_t> packet;
};

struct RoomRules {
  const CardTable& cards;
  std::string turnWord;
  BattleTimings timings;
};

class BattleRoom {
 public:
  using Clock = std::chrono::steady_clock;

  // players[0] moves first; against the bot players[1] is the bot (id 0). Queues the match
  // answers (6002) for the players.
  BattleRoom(std::int32_t room, std::array<RoomPlayer, 2> players, const RoomRules& rules,
             Clock::time_point now);

  std::int32_t room() const { return room_; }
  bool botBattle() const { return seats_[1].player.playerId == 0; }
  const RoomPlayer& player(int seat) const { return seats_[seat].player; }
  // The seat of a player of this room, -1 for anyone else.
  int seatOf(std::int32_t playerId) const;

  Verdict move(std::int32_t sender, const wire::msg::out::SendBattle& message);
  Verdict turnOver(std::int32_t sender, const wire::msg::out::TurnOver& message,
                   Clock::time_point now);
  Verdict recycle(std::int32_t sender, const wire::msg::out::Recovery& message,
                  Clock::time_point now);
  Verdict report(std::int32_t sender, const wire::msg::out::BattleLose& message,
                 Clock::time_point now);

  // The player's connection dropped; packets for him wait until he resumes.
  void dropped(std::int32_t playerId, Clock::time_point now);
  // He is back: what he missed goes out, in order.
  void resumed(std::int32_t playerId);
  bool connected(int seat) const { return seats_[seat].connected; }
  // The turn clock and the reconnect window.
  void tick(Clock::time_point now);
  // Ends a running battle as a draw for both, earning nothing (the server is stopping): each
  // side's refusal says why.
  void stop(const char* why);

  // The battle has ended and its record is not taken yet: the record to store, with each
  // side's outcome and earnings (Economy.h).
  std::optional<BattleRecord> pendingResult() const;
  // The same, once: the record goes to the store, and the results follow when it is stored.
  std::optional<BattleRecord> takeResult();
  // Sends the results (6014) of the stored record; a record the store refused (stored false)
  // gets a failure code instead.
  void sendResults(const BattleRecord& record, bool stored);
  bool finished() const { return phase_ == Phase::kFinished; }
  // Finished, results sent, and nobody is still owed packets he can come back for.
  bool done(Clock::time_point now) const;

  std::vector<Delivery> takeOutbox() { return std::exchange(outbox_, {}); }

  // For tests and the record: the board as a seat sees it, the round (1 …) and whose turn.
  const rules::BattleView& view(int seat) const { return seats_[seat].view; }
  int round() const { return round_; }
  int turnSeat() const { return turnSeat_; }

 private:
  enum class Phase {
    kTurn,          // turnSeat_ places and ends its turn
    kAwaitRecycle,  // the second mover ended a turn of round 9 or 10: its recycle comes next
    kAwaitReport,   // the second mover ended round 11: its report comes next
    kFinished,
  };
  struct Seat {
    RoomPlayer player;
    rules::BattleView view;
    std::set<int> played;
    bool connected = true;
    Clock::time_point droppedAt{};
    std::vector<std::vector<std::uint8_t>> missed;
    std::int16_t outcome = 0;
    ClaimLuck luck;
    int spellsLaid = 0;
    std::string refusal;  // why the side earns nothing (BattleSide::refusal)
  };

  Verdict refuse(std::int32_t sender, int number, Verdict verdict) const;
  Verdict botTurnOver(const wire::msg::out::TurnOver& message, Clock::time_point now);
  Verdict botReport(const wire::msg::out::BattleLose& message, Clock::time_point now);
  // Whether `rounds` of the bot's moves fit in the time since the match.
  bool botPaceAllows(int rounds, Clock::time_point now) const;
  // Ends a bot battle as the player's loss that earns nothing, for the reason given.
  void forfeit(const std::string& why);
  // Each side whose claims honest rolls would not make earns nothing.
  void weighLuck();
  bool addressed(int seat, std::int32_t opponentId, std::int32_t room) const;
  // Hands the turn to the other seat with the power it is granted.
  void passTurn(Clock::time_point now);
  // The loser's seat loses, the other wins.
  void finishWithLoser(int loser, const char* why);
  void finish(std::int16_t firstOutcome, std::int16_t secondOutcome, const char* why);
  template <typename M>
  void record(std::int32_t sender, const M& message);
  template <typename M>
  void emit(int seat, const M& message);

  std::int32_t room_;
  RoomRules rules_;
  std::array<Seat, 2> seats_;
  Phase phase_ = Phase::kTurn;
  int turnSeat_ = 0;
  int round_ = 1;
  Clock::time_point started_;
  Clock::time_point turnStart_;
  // Against the bot: the counts of the player's last turn end, and how many turns ended.
  std::optional<rules::Counts> botCounts_;
  int botTurnEnds_ = 0;
  bool resultTaken_ = false;
  bool resultsSent_ = false;
  std::vector<RecordedMessage> moves_;
  std::vector<Delivery> outbox_;
};

}  // namespace server
