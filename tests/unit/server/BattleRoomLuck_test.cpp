// The luck of claims in player battles: both sides lay random slates of the card table through
// the room, rolling their claims with the rules' own roll; a side that plays buildings whose
// claims are left to chance and claims every target they aim at is caught within one battle,
// and honest sides never are.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BattleMessages.h"
#include "BattleRoom.h"
#include "CardTable.h"
#include "Log.h"
#include "rules/Recycle.h"

namespace {

using namespace battletest;
using server::BattleRoom;
using server::Verdict;
using Clock = BattleRoom::Clock;

// Indexed by seat, so kIds[1 - seat] is the opponent.
constexpr std::int32_t kIds[2] = {11, 22};
constexpr std::int32_t kRoom = 5;
constexpr const char* kWord = "qzhmxt";
constexpr int kHand = 14;
constexpr int kLastRound = 11;

class BattleRoomLuckTest : public testing::Test {
 protected:
  void SetUp() override {
    server::setLogEnabled(false);
    ASSERT_TRUE(cards.load(KORVEL_RES_DATA "/blocks.csv"));
    // A fixed seed repeats the same hands and places in each run, so a failing battle number can
    // be found again. SetUp runs for each test, so both begin from the same point of the sequence.
    srand48(20270104);
    for (const rules::CardRow& row : cards.rows()) {
      everySlate.push_back(row.card.slateId);
      // The odds are asked for at one inner cell of an empty board. A building with at least one
      // trial there has claims that depend on chance, and these slates form the cheat's pool.
      const rules::ClaimOdds odds = rules::claimOdds(row.card.holdType, {6, 4}, rules::Board{});
      if (row.card.kind == rules::SlateKind::kBuilding && odds.trials > 0) {
        chanceBuildings.push_back(row.card.slateId);
      }
    }
    // The hand is drawn without duplicates, so with fewer slates than this the drawing loop in
    // play() would never end for the cheat.
    ASSERT_GE(chanceBuildings.size(), static_cast<std::size_t>(kHand));
  }
  void TearDown() override { server::setLogEnabled(true); }

  // One battle of two random hands to its end; cheats: the seat (0 or 1) that claims every
  // target of its buildings' and creatures' patterns, -1 for none. The record.
  server::BattleRecord play(int cheats) {
    std::array<server::RoomPlayer, 2> players;
    std::array<std::vector<int>, 2> hands;
    for (int s = 0; s < 2; ++s) {
      players[s] = {kIds[s], "P" + std::to_string(s), 500, {}, {}};
      for (int id = 1; id <= static_cast<int>(cards.size()); ++id) {
        // Both sides own every slate in the table, so no move can be refused over ownership.
        players[s].owned.push_back(static_cast<std::int16_t>(id));
      }
      // The cheat takes the buildings whose claims are left to chance, where cheating pays.
      const std::vector<int>& pool = s == cheats ? chanceBuildings : everySlate;
      while (hands[s].size() < kHand) {
        // A slate already in the hand is drawn again, which gives fourteen different ones.
        const int id = pool[static_cast<std::size_t>(lrand48()) % pool.size()];
        if (std::find(hands[s].begin(), hands[s].end(), id) == hands[s].end()) {
          hands[s].push_back(id);
        }
      }
      // The hand is the battle group.
      for (int id : hands[s]) players[s].deck.push_back({static_cast<std::int16_t>(id), 0, 0});
    }
    // The players are moved into the room, so from here on the hands are kept in the local copy,
    // from which layTwo() takes each slate as it is laid.
    BattleRoom room(kRoom, std::move(players), rules, now);
    while (!room.finished()) {
      // Both are read before the turn end, which passes the turn on; the code after it still needs
      // the seat and round that have just been played.
      const int seat = room.turnSeat(), round = room.round();
      layTwo(room, seat, hands[seat], seat == cheats);
      // A move can finish the battle by itself, and a turn end or report sent after that would not
      // be accepted.
      if (room.finished()) break;
      const rules::Counts counts = rules::countBlocks(room.view(seat).board);
      // With enough blocks on either side the battle is over, so this seat reports the outcome in
      // place of ending its turn.
      if (counts.self >= rules::kEndingBlocks || counts.oppo >= rules::kEndingBlocks) {
        report(room, seat);
        break;
      }
      EXPECT_EQ(room.turnOver(kIds[seat],
                              turnEndMessage(room.view(seat), kIds[seat], kIds[1 - seat], kRoom,
                                             round, kWord),
                              now),
                Verdict::kAccepted);
      // Seat 1 plays second, so its turn end closes the round. After round 11 it reports the
      // outcome; after rounds 9 and 10 it sends the recycled cells.
      if (seat == 1 && round == kLastRound) {
        report(room, seat);
      } else if (seat == 1 && round >= 9) {
        out::Recovery recycle;
        recycle.opponentId = kIds[0];
        recycle.room = kRoom;
        // The cells are rolled on seat 1's own view after its turn end has been accepted, so they
        // fit the board the room has at that point.
        for (const rules::Cell& cell : rules::rollRecycle(room.view(1).board)) {
          recycle.blocks.push_back(
              {static_cast<std::int16_t>(cell.row), static_cast<std::int16_t>(cell.column)});
        }
        EXPECT_EQ(room.recycle(kIds[1], recycle, now), Verdict::kAccepted);
      }
      // A refused message could leave the room waiting on the same turn for good, so any failure
      // ends the loop.
      if (testing::Test::HasFailure()) break;
    }
    EXPECT_TRUE(room.finished());
    // An empty record stands in when there is no result, so the caller can read its sides without
    // touching an empty optional.
    return room.pendingResult().value_or(server::BattleRecord{});
  }

  // Up to two slates of the hand, each at a random place it fits and the power pays for.
  void layTwo(BattleRoom& room, int seat, std::vector<int>& hand, bool cheat) {
    // The counter goes up only after a slate has been laid. Each pass searches the hand from its
    // start, because the last move changed the board and the power.
    for (int laid = 0; laid < 2;) {
      bool any = false;
      for (auto slate = hand.begin(); slate != hand.end(); ++slate) {
        const rules::SlateCard& card = *cards.card(*slate);
        const rules::BattleView& view = room.view(seat);
        std::vector<rules::Cell> places;
        for (int r = 0; r < rules::Board::kRows; ++r) {
          for (int c = 0; c < rules::Board::kColumns; ++c) {
            if (rules::checkPlacement(view, card, {r, c}) == rules::DropResult::kPlaceable) {
              places.push_back({r, c});
            }
          }
        }
        if (places.empty()) continue;
        // Choosing among all the cells that passed the check makes the place random while the move
        // stays legal.
        const rules::Cell anchor = places[static_cast<std::size_t>(lrand48()) % places.size()];
        out::SendBattle move = legalMove(view, card, anchor, kIds[1 - seat]);
        if (cheat && (card.kind == rules::SlateKind::kBuilding ||
                      card.kind == rules::SlateKind::kCreature)) {
          // The rolled claims are replaced by every target in reach. Each claim is possible by
          // itself, so the move is still accepted, and only the run of luck over the battle gives
          // the side away.
          move.claims.clear();
          for (const rules::Cell& cell :
               rules::claimableTargets(card.holdType, anchor, view.board)) {
            move.claims.push_back(
                {static_cast<std::int16_t>(cell.row), static_cast<std::int16_t>(cell.column)});
          }
        }
        EXPECT_EQ(room.move(kIds[seat], move), Verdict::kAccepted) << "slate " << *slate;
        // Erasing makes the iterator invalid, so the search has to stop here and start over.
        hand.erase(slate);
        any = true;
        break;
      }
      if (!any) return;
      ++laid;
      const rules::Counts counts = rules::countBlocks(room.view(seat).board);
      // Leaves the second slate unlaid once the battle is decided; play() makes the same check and
      // sends the report.
      if (counts.self >= rules::kEndingBlocks || counts.oppo >= rules::kEndingBlocks) return;
    }
  }

  void report(BattleRoom& room, int seat) {
    // The outcome is computed from the reporting seat's own view, so it is a true one even for the
    // cheat, and the report is accepted.
    const rules::Outcome outcome =
        rules::battleOutcome(rules::countBlocks(room.view(seat).board), false);
    EXPECT_EQ(room.report(kIds[seat],
                          out::BattleLose{.opponentId = kIds[1 - seat],
                                          .room = kRoom,
                                          .outcome = static_cast<std::int16_t>(outcome)},
                          now),
              Verdict::kAccepted);
  }

  // The table is declared before the rules that are built from it.
  server::CardTable cards;
  std::vector<int> everySlate, chanceBuildings;
  server::RoomRules rules{cards, kWord, server::BattleTimings{}};
  Clock::time_point now = Clock::now();
};

TEST_F(BattleRoomLuckTest, AThousandHonestBattlesNeverLookLucky) {
  for (int battle = 0; battle < 1000; ++battle) {
    const server::BattleRecord record = play(-1);
    for (const server::BattleSide& side : record.sides) {
      ASSERT_EQ(side.refusal, "") << "battle " << battle;
      // Win, draw or loss, an honest side's gold has to change, which shows that the reward was
      // applied and not just that no reason was noted.
      ASSERT_NE(side.goldDelta, 0) << "battle " << battle;
    }
    // The checks inside play() do not stop this loop by themselves; without this one a single
    // fault would be repeated for up to a thousand battles.
    if (HasFailure()) return;
  }
}

TEST_F(BattleRoomLuckTest, ASideThatClaimsEveryTargetIsCaughtInOneBattleAndEarnsNothing) {
  for (int battle = 0; battle < 20; ++battle) {
    // The cheat changes seats from battle to battle, so both the side that plays first and the one
    // that plays second are covered.
    const int cheat = battle % 2;
    const server::BattleRecord record = play(cheat);
    const server::BattleSide& cheater = record.sides[static_cast<std::size_t>(cheat)];
    const server::BattleSide& honest = record.sides[static_cast<std::size_t>(1 - cheat)];
    EXPECT_NE(cheater.refusal.find("improbable"), std::string::npos) << "battle " << battle;
    EXPECT_EQ(cheater.goldDelta, 0);
    EXPECT_EQ(cheater.expDelta, 0);
    EXPECT_EQ(cheater.cupsDelta, 0);
    // The board still decides the outcome; the honest side earns as usual.
    EXPECT_EQ(honest.refusal, "");
    // The honest side's reward must not depend on the refusal of its opponent.
    EXPECT_NE(honest.goldDelta, 0);
    if (HasFailure()) return;
  }
}

}  // namespace
