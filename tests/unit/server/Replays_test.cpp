// The battle records through a session: the player is always the left side, the list is his
// own battles, newest first, and the opponent's deck comes only for a battle of his.
#include "Replays.h"

#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "wire/messages/Social.h"

namespace {

using namespace sessiontest;

class ReplaysTest : public SessionFixture {
 protected:
  // A finished battle: `first` won against `second` (0: the bot), each with a deck of one.
  void battle(std::int32_t first, std::int32_t second, std::int32_t room) {
    server::BattleRecord record;
    record.room = room;
    record.botBattle = second == 0;
    record.sides[0] = {first, "F", 40, 1, 30, {{7, 0, 0}}, 30, 20, 100, 0, {}};
    record.sides[1] = {second, "练习对手", 55, 2, 12, {{2, 1, 3}, {5, 0, 8}}, -20, 10, 20, 0, {}};
    ASSERT_TRUE(store->finishBattle(record));
  }
  std::optional<in::GetReplay> list(Client& client, std::int32_t id) {
    EXPECT_TRUE(client.feed(out::GetReplay{}, id));
    std::vector<Packet> sent = client.link.take();
    if (sent.size() != 1) return std::nullopt;
    return wire::msg::decode<in::GetReplay>(sent[0]);
  }
  std::optional<in::SingleReplay> deck(Client& client, std::int32_t id, std::int16_t replayId) {
    EXPECT_TRUE(client.feed(out::GetReplayCard{replayId}, id));
    std::vector<Packet> sent = client.link.take();
    if (sent.size() != 1) return std::nullopt;
    return wire::msg::decode<in::SingleReplay>(sent[0]);
  }
};

TEST_P(ReplaysTest, EachPlayerSeesHisBattlesFromHisSideNewestFirst) {
  auto alice = connect();
  auto bob = connect();
  const std::int32_t a = signUp(*alice, "alice", "Alice");
  const std::int32_t b = signUp(*bob, "bob", "Bob");
  battle(a, 0, 1);  // alice beat the bot
  battle(b, a, 2);  // bob beat alice

  std::optional<in::GetReplay> own = list(*alice, a);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->code, 0);
  ASSERT_EQ(own->replays.size(), 2u);
  const wire::msg::ReplayEntry& lost = own->replays[0];
  EXPECT_EQ(lost.replayId, 2);
  EXPECT_EQ(lost.result, 2);
  EXPECT_EQ(lost.groundCount, 12);
  EXPECT_EQ(lost.cups, 55);
  EXPECT_EQ(lost.rightId, b);
  EXPECT_EQ(lost.rightName, "F");
  EXPECT_EQ(lost.rightCups, 40);
  EXPECT_EQ(lost.rightExp, 20);  // bob's experience now
  EXPECT_GT(lost.time, 0);
  const wire::msg::ReplayEntry& won = own->replays[1];
  EXPECT_EQ(won.replayId, 1);
  EXPECT_EQ(won.result, 1);
  EXPECT_EQ(won.rightId, 0);
  EXPECT_EQ(won.rightExp, 0);

  // Bob's list holds the one battle, numbered among his own.
  std::optional<in::GetReplay> bobs = list(*bob, b);
  ASSERT_EQ(bobs->replays.size(), 1u);
  EXPECT_EQ(bobs->replays[0].replayId, 1);
  EXPECT_EQ(bobs->replays[0].rightId, a);

  // The deck of the other side of that battle, in the order it was played.
  std::optional<in::SingleReplay> botDeck = deck(*alice, a, 1);
  ASSERT_TRUE(botDeck);
  EXPECT_EQ(botDeck->code, 0);
  EXPECT_EQ(botDeck->slates, (std::vector<wire::DeckPlace>{{2, 1, 3}, {5, 0, 8}}));
  EXPECT_EQ(deck(*bob, b, 1)->slates, (std::vector<wire::DeckPlace>{{2, 1, 3}, {5, 0, 8}}));
  EXPECT_EQ(deck(*alice, a, 2)->slates, (std::vector<wire::DeckPlace>{{7, 0, 0}}));
}

TEST_P(ReplaysTest, ABattleThePlayerWasNotInIsRefused) {
  auto alice = connect();
  auto carol = connect();
  const std::int32_t a = signUp(*alice, "alice", "Alice");
  const std::int32_t c = signUp(*carol, "carol", "Carol");
  battle(a, 0, 1);
  battle(a, 0, 2);
  for (std::int16_t replayId :
       {std::int16_t{1}, std::int16_t{3}, std::int16_t{0}, std::int16_t{-1}}) {
    std::optional<in::SingleReplay> refused = deck(*carol, c, replayId);
    ASSERT_TRUE(refused) << replayId;
    EXPECT_EQ(refused->code, code::kReplayNotFound) << replayId;
    EXPECT_TRUE(refused->slates.empty());
  }
  EXPECT_TRUE(list(*carol, c)->replays.empty());
  EXPECT_EQ(deck(*alice, a, 3)->code, code::kReplayNotFound);
  // Carol's connection naming alice is refused before any of this.
  EXPECT_TRUE(carol->feed(out::GetReplayCard{1}, a));
  EXPECT_TRUE(carol->link.take().empty());
}

}  // namespace

KORVEL_ON_EVERY_BACKEND(ReplaysTest);
