// The model of one battle as the local player sees it, and the only owner of its truth: the
// board with the slates both sides laid (a rules::BattleView, with the ground power and the
// counts of the last recount), the hand, and the turn (who acts, the round, who moved first).
// Every change goes through it and answers with what changed, so the sprites only draw; the
// local player's placements leave through the outlet it was given, as the 6007 message. It
// uses no engine type, so it runs without a scene.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "model/BattleChange.h"
#include "rules/BattleView.h"
#include "rules/ClaimRoll.h"
#include "rules/Placement.h"
#include "rules/Score.h"
#include "rules/Slate.h"
#include "rules/Types.h"
#include "wire/messages/Battle.h"

class BattleSession {
 public:
  // The card of a slate id, or nothing for an id the card table does not hold.
  using CardLookup = std::function<std::optional<rules::SlateCard>(int slateId)>;
  // Where the local player's placements go.
  using Outlet = std::function<void(const wire::msg::out::SendBattle&)>;

  struct Setup {
    rules::Side first = rules::Side::kSelf;  // moves first, so acts first
    int groundPower = 0;
    int opponentId = 0;  // the opponent's player id (0 for the bot)
    CardLookup cards;    // the cards of the slates the opponent lays
    Outlet outlet;       // empty: the moves go nowhere (the bot needs none)
  };

  // What one change did, and the answer to a local drop (model/BattleChange.h).
  using Change = BattleChange;
  using Drop = BattleDrop;

  explicit BattleSession(Setup setup);

  // A slate joins the hand; refused (false, logged) when the hand holds that slate already.
  bool deal(const rules::SlateCard& card);

  // The local player drops hand slate slateId at a design point: refused with the reason,
  // or laid (power paid, claims rolled and applied, the slate leaves the hand) and handed to
  // the outlet. A slate that is not in the hand goes back.
  Drop drop(int slateId, rules::Vec2f point);

  // The opponent's move arrived (6008): refused unless its mover is the opponent and it names
  // a slate of the card table; then as below.
  std::optional<Change> applyOppoMove(const wire::msg::in::Battle& message);
  // The opponent lays card as move says; refused outside the opponent's turn or when the
  // rules refuse it.
  std::optional<Change> applyOppoMove(const rules::SlateCard& card, const rules::Move& move);

  // The local player's recycle: half of the free blocks out of play, the positions to send.
  // Refused when the local player moved first (the side that moved second recycles).
  std::optional<std::vector<rules::Cell>> recycle();
  // The opponent's recycle arrived; refused (false) when the opponent moved first or the
  // positions cannot be a recycle of this board.
  bool applyOppoRecycle(const std::vector<rules::Cell>& positions);

  // Recounts the blocks each side holds into the counts; says which changed.
  rules::CountChange recount();

  void setGroundPower(int power);

  // side acts now; the turn coming back to the side that moved first starts a new round.
  void beginTurn(rules::Side side);

  // The claim roll of a slate of holdType lying at anchor (the marks of a lifted slate).
  rules::ClaimRoll rollClaims(int holdType, rules::Cell anchor) const;

  // A scripted battle (the tutorial) opens and closes blocks and claims in the local
  // player's name. Forces the state of a block on the board (its element cleared); false off
  // the board.
  bool setBlockState(rules::Cell cell, rules::BlockState state);
  // Claims of card made ready, applied as the local player's (the claim rule, no footprint);
  // the blocks that changed.
  std::vector<rules::Cell> applyOwnClaims(const rules::SlateCard& card,
                                          const std::vector<rules::Cell>& claims);

  const rules::BattleView& view() const { return view_; }
  const std::vector<rules::SlateCard>& hand() const { return hand_; }
  rules::Side acting() const { return acting_; }
  rules::Side first() const { return first_; }
  int round() const { return round_; }
  int opponentId() const { return opponentId_; }

 private:
  void send(const rules::Move& move) const;

  rules::BattleView view_;
  std::vector<rules::SlateCard> hand_;
  rules::Side first_;
  rules::Side acting_;
  int round_ = 1;
  int opponentId_ = 0;
  CardLookup cards_;
  Outlet outlet_;
};
