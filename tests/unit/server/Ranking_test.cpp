// The ranking through a session: named players by cups, ties in account order, pages of ten
// within the top hundred, the player's own rank and the count of ranked players.
#include "Ranking.h"

#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "wire/messages/Social.h"

namespace {

using namespace sessiontest;

class RankingTest : public SessionFixture {
 protected:
  // Named accounts "p0", "p1" ... with those cups, in that order.
  std::vector<std::int32_t> players(const std::vector<std::int32_t>& cups) {
    std::vector<std::int32_t> ids;
    for (std::int32_t c : cups) {
      const std::string name = "p" + std::to_string(ids.size());
      const std::int32_t id = store->openAccount(name, server::starterKit())->account.playerId;
      EXPECT_EQ(store->setNickname(id, name), server::NicknameResult::kSet);
      giveCups(id, c);
      ids.push_back(id);
    }
    return ids;
  }
  // Cups change only through battles: a won battle against the bot that pays `cups`.
  void giveCups(std::int32_t id, std::int32_t cups) {
    if (cups == 0) return;
    server::BattleRecord record;
    record.botBattle = true;
    record.sides[0] = {id, "x", 0, 1, 0, {}, cups, 0, 0, 0, {}};
    record.sides[1] = {0, "bot", 0, 2, 0, {}, 0, 0, 0, 0, {}};
    ASSERT_TRUE(store->finishBattle(record));
  }
  std::optional<in::GetRanking> page(Client& client, std::int32_t id, std::int16_t number) {
    EXPECT_TRUE(client.feed(out::GetRank{number}, id));
    std::vector<Packet> sent = client.link.take();
    if (sent.size() != 1) return std::nullopt;
    return wire::msg::decode<in::GetRanking>(sent[0]);
  }
  static std::vector<std::string> names(const in::GetRanking& answer) {
    std::vector<std::string> out;
    for (const wire::msg::RankEntry& row : answer.rows) out.push_back(row.name);
    return out;
  }
};

TEST_P(RankingTest, MostCupsFirstTiesInAccountOrderAndTheOwnRank) {
  players({10, 30, 10, 0, 30});
  auto client = connect();
  const std::int32_t me = signUp(*client, "me", "Me");  // 0 cups, the newest account
  std::optional<in::GetRanking> first = page(*client, me, 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->code, 0);
  EXPECT_EQ(first->total, 6);
  EXPECT_EQ(first->ownRank, 6);
  EXPECT_EQ(names(*first), (std::vector<std::string>{"p1", "p4", "p0", "p2", "p3", "Me"}));
  EXPECT_EQ(first->rows[0].cups, 30);
  // An account without a name is nobody's rival.
  store->openAccount("unnamed", server::starterKit());
  EXPECT_EQ(page(*client, me, 0)->total, 6);
}

TEST_P(RankingTest, TwentyPlayersFillTwoPagesAndTheThirdIsEmpty) {
  std::vector<std::int32_t> cups;
  for (int i = 0; i < 19; ++i) cups.push_back(1000 - i);
  players(cups);
  auto client = connect();
  const std::int32_t me = signUp(*client, "me", "Me");
  std::optional<in::GetRanking> second = page(*client, me, 1);
  ASSERT_EQ(second->rows.size(), 10u);
  EXPECT_EQ(second->rows.front().name, "p10");
  EXPECT_EQ(second->rows.back().name, "Me");
  EXPECT_EQ(second->total, 20);
  EXPECT_EQ(second->ownRank, 20);
  std::optional<in::GetRanking> third = page(*client, me, 2);
  ASSERT_TRUE(third);
  EXPECT_EQ(third->code, 0);
  EXPECT_TRUE(third->rows.empty());
  EXPECT_EQ(third->total, 20);
}

TEST_P(RankingTest, OnlyTheTopHundredAreRankedAndPagesOutsideThemAreRefused) {
  players(std::vector<std::int32_t>(100, 5));
  auto client = connect();
  const std::int32_t me = signUp(*client, "me", "Me");  // 0 cups: number 101
  std::optional<in::GetRanking> last = page(*client, me, 9);
  ASSERT_EQ(last->rows.size(), 10u);
  EXPECT_EQ(last->total, 100);
  EXPECT_EQ(last->ownRank, 0);
  EXPECT_EQ(last->rows.back().name, "p99");
  for (std::int16_t refused : {std::int16_t{10}, std::int16_t{-1}}) {
    EXPECT_EQ(page(*client, me, refused)->code, code::kRankBadPage) << refused;
  }
}

}  // namespace

KORVEL_ON_EVERY_BACKEND(RankingTest);
