// Random battles between two battle models, one per player, wired as the game and the server
// wire them: each placement leaves its model's outlet as the bytes of a 6007, the server's
// relay turns them into the bytes of a 6008 carrying the mover's id, and the other player's
// side decodes those and applies them to its model. Recycles go from model to model directly.
// After every move and recycle the two views must mirror each other and the counts must be the
// blocks held.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <vector>

#include "RandomSlates.h"
#include "battlewire/MoveWire.h"
#include "model/BattleSession.h"
#include "rules/Random.h"
#include "wire/Message.h"
#include "wire/messages/Battle.h"

namespace {

using rules::Side;
using testsupport::drawInt;
using Bytes = std::vector<std::uint8_t>;

constexpr int kBattles = 36;
constexpr int kTableSize = 60;
constexpr int kDeckSize = 14;
constexpr int kLastRound = 11;
constexpr std::array<int, 2> kPlayerIds = {25, 26};

// The packet as the framing hands it on: without its length word.
Bytes framed(wire::Writer& packet) {
  const std::span<const std::uint8_t> bytes = packet.finish();
  return bytes.empty() ? Bytes{} : Bytes(bytes.begin() + 4, bytes.end());
}

// The server's relay: the mover's 6007 passed on to the other player as 6008 with the mover's
// id (the id the connection is bound to, which is the one the 6007 carries).
Bytes relay(const Bytes& request) {
  std::int32_t mover = 0;
  const std::optional<wire::msg::out::SendBattle> move =
      wire::msg::decode<wire::msg::out::SendBattle>(request, &mover);
  if (!move) return {};
  wire::Writer answer = wire::msg::encodeAnswer(wire::msg::in::Battle{mover, *move});
  return framed(answer);
}

struct Stats {
  std::array<int, 5> placedByKind{};
  int refusedDrops = 0;
  int outOfTurnDrops = 0;
  int coveredSlates = 0;
  int recycles = 0;
};

class Battle {
 public:
  Battle(const std::vector<rules::SlateCard>& table, Side firstOfPlayer0, Stats& stats)
      : table_(table), stats_(stats) {
    for (int i = 0; i < 2; ++i) {
      BattleSession::Setup setup;
      setup.first = i == 0 ? firstOfPlayer0 : other(firstOfPlayer0);
      setup.opponentId = kPlayerIds[static_cast<std::size_t>(1 - i)];
      setup.cards = [this](int id) -> std::optional<rules::SlateCard> {
        if (id < 1 || id > static_cast<int>(table_.size())) return std::nullopt;
        return table_[static_cast<std::size_t>(id - 1)];
      };
      setup.outlet = [this, i](const wire::msg::out::SendBattle& move) {
        wire::Writer packet =
            wire::msg::encodeRequest(move, kPlayerIds[static_cast<std::size_t>(i)]);
        outbox_[static_cast<std::size_t>(i)].push_back(framed(packet));
      };
      models_[static_cast<std::size_t>(i)].emplace(std::move(setup));
      for (const rules::SlateCard& card : testsupport::randomDeck(table_, kDeckSize)) {
        EXPECT_TRUE(model(i).deal(card));
      }
    }
  }

  // Plays the whole battle; false at the first move after which the views did not mirror.
  bool play() {
    const int first = model(0).first() == Side::kSelf ? 0 : 1;
    for (int round = 1; round <= kLastRound; ++round) {
      for (int mover : {first, 1 - first}) {
        if (round > 1 || mover != first) {
          model(mover).beginTurn(Side::kSelf);
          model(1 - mover).beginTurn(Side::kOppo);
        }
        EXPECT_EQ(model(0).round(), round);
        EXPECT_EQ(model(1).round(), round);
        model(mover).setGroundPower(3 + round + drawInt(4));
        const int tries = 1 + drawInt(4);
        for (int i = 0; i < tries && !model(mover).hand().empty(); ++i) {
          if (drawInt(6) == 0) tryOutOfTurn(1 - mover);
          if (!tryDrop(mover)) continue;
          if (!mirrors()) return false;
          if (model(mover).view().counts.self >= rules::kEndingBlocks) return true;
        }
        if (mover != first && (round == 9 || round == 10)) {
          const std::optional<std::vector<rules::Cell>> positions = model(mover).recycle();
          EXPECT_TRUE(positions);
          if (!positions || !model(1 - mover).applyOppoRecycle(*positions)) return false;
          ++stats_.recycles;
          if (!mirrors()) return false;
        }
      }
    }
    return true;
  }

 private:
  static Side other(Side side) { return side == Side::kSelf ? Side::kOppo : Side::kSelf; }
  BattleSession& model(int i) { return *models_[static_cast<std::size_t>(i)]; }
  std::vector<Bytes>& outbox(int i) { return outbox_[static_cast<std::size_t>(i)]; }

  // A random hand slate dropped at a random point; true when it was laid and its move arrived.
  bool tryDrop(int mover) {
    const std::vector<rules::SlateCard>& hand = model(mover).hand();
    const rules::SlateCard card = hand[rules::drawBelow(hand.size())];
    const rules::Vec2f point{static_cast<float>(drawInt(1100) - 10),
                             static_cast<float>(430 + drawInt(1400))};
    const BattleSession::Drop answer = model(mover).drop(card.slateId, point);
    if (!answer.placed()) {
      ++stats_.refusedDrops;
      EXPECT_TRUE(outbox(mover).empty());
      return false;
    }
    EXPECT_EQ(outbox(mover).size(), 1u);
    if (outbox(mover).size() != 1) return false;
    const Bytes forwarded = relay(outbox(mover).front());
    outbox(mover).clear();
    const std::optional<wire::msg::in::Battle> arrived =
        wire::msg::decode<wire::msg::in::Battle>(forwarded);
    EXPECT_TRUE(arrived);
    if (!arrived) return false;
    EXPECT_EQ(arrived->moverId, kPlayerIds[static_cast<std::size_t>(mover)]);
    EXPECT_EQ(battlewire::toMove(arrived->move), answer.change.move);
    const std::optional<BattleSession::Change> applied = model(1 - mover).applyOppoMove(*arrived);
    EXPECT_TRUE(applied);
    if (!applied) return false;
    EXPECT_EQ(applied->removed.size(), answer.change.move.recycledIds.size());

    ++stats_.placedByKind[static_cast<std::size_t>(card.kind)];
    stats_.coveredSlates += static_cast<int>(answer.change.removed.size());
    return true;
  }

  // The player who waits drops a slate anywhere: nothing lands, nothing leaves.
  void tryOutOfTurn(int waiting) {
    const std::vector<rules::SlateCard>& hand = model(waiting).hand();
    if (hand.empty()) return;
    const BattleSession::Drop answer = model(waiting).drop(hand.front().slateId, {500, 1200});
    EXPECT_EQ(answer.result, rules::DropResult::kBackToHand);
    EXPECT_TRUE(outbox(waiting).empty());
    ++stats_.outOfTurnDrops;
  }

  bool mirrors() {
    for (int i = 0; i < 2; ++i) model(i).recount();
    const rules::BattleView& a = model(0).view();
    const rules::BattleView& b = model(1).view();
    const bool mirrored = rules::mirrored(a, b.groundPower) == b;
    const bool counted =
        a.counts == rules::countBlocks(a.board) && b.counts == rules::countBlocks(b.board);
    EXPECT_TRUE(mirrored);
    EXPECT_TRUE(counted);
    return mirrored && counted;
  }

  const std::vector<rules::SlateCard>& table_;
  Stats& stats_;
  std::array<std::optional<BattleSession>, 2> models_;
  std::array<std::vector<Bytes>, 2> outbox_;
};

TEST(BattlePlayoutTest, TwoModelsWiredThroughTheMessagesMirrorAfterEveryMove) {
  Stats stats;
  int mirroredBattles = 0;
  for (int seed = 1; seed <= kBattles; ++seed) {
    SCOPED_TRACE(seed);
    srand48(seed);
    const std::vector<rules::SlateCard> table = testsupport::randomSlateTable(kTableSize);
    Battle battle(table, seed % 2 ? Side::kSelf : Side::kOppo, stats);
    if (battle.play()) ++mirroredBattles;
  }
  std::printf(
      "mirrored %d of %d battles; placed %d buildings, %d creatures, %d spells, %d terrain "
      "slates; %d covered, %d refused drops, %d out of turn, %d recycles\n",
      mirroredBattles, kBattles, stats.placedByKind[1], stats.placedByKind[2],
      stats.placedByKind[3], stats.placedByKind[4], stats.coveredSlates, stats.refusedDrops,
      stats.outOfTurnDrops, stats.recycles);
  EXPECT_EQ(mirroredBattles, kBattles);
  // The battles must have reached every rule they are meant to check.
  for (int kind = 1; kind <= 4; ++kind) {
    EXPECT_GT(stats.placedByKind[static_cast<std::size_t>(kind)], 0);
  }
  EXPECT_GT(stats.coveredSlates, 0);
  EXPECT_GT(stats.refusedDrops, 0);
  EXPECT_GT(stats.outOfTurnDrops, 0);
  EXPECT_GT(stats.recycles, 0);
}

}  // namespace
