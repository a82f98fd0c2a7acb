// One side of a player battle as an honest client plays it, without a socket: its own board
// (a rules::BattleView kept from its own moves and the forwarded ones), its hand, power and
// round. It answers what arrives and says what to send; a test or a load generator carries
// the packets.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "WireClient.h"
#include "rules/BattleView.h"
#include "rules/CardTable.h"
#include "rules/Placement.h"
#include "wire/messages/Battle.h"

namespace testsupport {

// The 6007 of a move laid on the mover's own board.
wire::msg::out::SendBattle moveMessage(const rules::Move& move, std::int32_t opponentId);
// The 6009 that ends a turn of that round with the counts and power of the ender's view.
wire::msg::out::TurnOver turnEndMessage(const rules::BattleView& view, std::int32_t selfId,
                                        std::int32_t opponentId, std::int32_t room, int round,
                                        std::string_view word);

// A bot battle as the game's client reports it when played to the end: the turn end of each
// round with the counts (the last one `self` to `oppo` blocks), then the outcome they give.
// Each turn end waits one `pace` first, as the bot's move does, so a server started with
// "--bot-pace" of that many seconds believes it. False when a send fails.
bool reportBotBattle(WireClient& client, std::int32_t selfId, std::int32_t room, int self, int oppo,
                     std::chrono::milliseconds pace, std::string_view word = "qzhmxt");

class BattlePlayer {
 public:
  // hand: the slates this side may lay, each at most once, in the order it tries them.
  BattlePlayer(std::int32_t selfId, const rules::CardTable& cards, std::vector<int> hand,
               std::string turnWord);

  // The match (6002). False for anything but a match with a player.
  bool matched(const Packet& packet);
  // A packet of the battle: 6008, 6010, 6012 or 6014. False for anything it cannot apply.
  bool receive(const Packet& packet);

  // Lays the first slate of the hand that fits somewhere it can pay for, on the first free
  // anchor in board order: the 6007 to send, nothing when none fits.
  std::optional<wire::Writer> layOne();
  // Ends the turn: the 6009, then the recycle (rounds 9 and 10) or the report (round 11, or
  // 50 blocks) when this side owes one.
  std::vector<wire::Writer> endTurn();
  // Gives up: the 6013 with a loss.
  wire::Writer surrender() const;

  bool myTurn() const { return myTurn_; }
  bool over() const { return results_.has_value(); }
  const std::optional<wire::msg::in::BattleResults>& results() const { return results_; }
  const rules::BattleView& view() const { return view_; }
  std::int32_t selfId() const { return selfId_; }
  std::int32_t opponentId() const { return opponentId_; }
  std::int32_t room() const { return room_; }
  bool movesFirst() const { return first_; }
  int round() const { return round_; }

 private:
  wire::Writer report(std::int16_t outcome) const;

  std::int32_t selfId_;
  const rules::CardTable& cards_;
  std::vector<int> hand_;
  std::string turnWord_;
  rules::BattleView view_;
  std::int32_t opponentId_ = 0;
  std::int32_t room_ = 0;
  bool first_ = false;
  bool myTurn_ = false;
  int round_ = 1;
  std::optional<wire::msg::in::BattleResults> results_;
};

}  // namespace testsupport
