// Whole battles headless against a loopback server: a bot battle from the home page's battle
// button through eleven rounds to the result screen and back to a new menu scene, and an
// online battle played with scripted answers (moves both ways, turn changes, recycles, the
// results).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "SceneGameFixture.h"
#include "app/Settings.h"
#include "battle/ItemSlate.h"
#include "battle/LayerOver.h"
#include "battle/SceneGame.h"
#include "battlewire/MoveWire.h"
#include "eng/Application.h"
#include "rules/Recycle.h"
#include "wire/Message.h"

namespace {

// Starts each test on the home page and holds the steps both battles share. The helpers use ASSERT
// macros, which return from the helper alone and not from the test that called it.
class BattleFlowTest : public SceneGameFixture {
 protected:
  void SetUp() override {
    SceneGameFixture::SetUp();
    openHomePage();
  }

  // Null while another scene runs, which lets the tests wait for the battle by polling it.
  SceneGame* game() { return dynamic_cast<SceneGame*>(running()); }
  void screenshot(const std::string& path) {
    eng::FrameLoop loop;
    std::string error;
    ASSERT_TRUE(loop.screenshot(path, 0.5f, &error)) << error;
    // Opening the file again proves that the image reached the disk, beyond the loop's own report
    // of success.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  // The result screen is up; its confirm button sends what it must and the menu comes back.
  void confirmResults(bool botBattle) {
    ASSERT_TRUE(playUntil([] { return ofType(running(), "LayerOver") != nullptr; }, 2));
    eng::Node* confirm = eng::query::byName(running(), "confirmButton");
    ASSERT_NE(confirm, nullptr);
    steps(30);
    ASSERT_TRUE(eng::input::tapNode(confirm));
    if (botBattle) {
      const std::vector<uint8_t> bots = request(6015);
      // The first four bytes precede the message body and are skipped before decoding.
      std::optional<wire::msg::out::BotCardPacket> sent =
          wire::msg::decode<wire::msg::out::BotCardPacket>(
              std::span<const uint8_t>(bots).subspan(4));
      ASSERT_TRUE(sent);
      EXPECT_EQ(sent->room, 7);
      // The whole deck is reported, not the three cards the bot still holds after eleven rounds.
      EXPECT_EQ(sent->slates.size(), 14u);
    }
    request(10001);
    sendChests();
    ASSERT_TRUE(playUntil([] { return runningType() == "SceneMenu"; }, 2));
    // Leaving the battle must clear its global state, or the next battle would start with this
    // one's hand and board.
    EXPECT_TRUE(global()->handSlates.empty());
    EXPECT_EQ(global()->battle(), nullptr);
  }
};

TEST_F(BattleFlowTest, ABotBattleFromTheBattleButtonToTheResultsAndBack) {
  GameGlobal* g = global();
  // Slates that claim nothing beyond their footprint, so the bot cannot reach 50 blocks
  // before round 11.
  claimNothing();
  ASSERT_TRUE(eng::input::tapNode(home_->getBattleButton()));
  request(6001);
  answer(6002, botMatch());
  ASSERT_TRUE(playUntil([this] { return game() != nullptr; }, 3));
  SceneGame* scene = game();
  EXPECT_TRUE(g->isBotBattle);
  EXPECT_FALSE(scene->turnEndButton->isEnabled()) << "the bot moves first";

  // The bot moves first, so a round begins by waiting for its move to hand the turn over and ends
  // with the player's tap on the turn button.
  for (int round = 1; round <= 11; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    ASSERT_TRUE(playUntil([scene] { return scene->turnEndButton->isEnabled(); }, 10))
        << "the bot holds " << g->oppoBlocks;
    EXPECT_EQ(g->roundNumber, round);
    // The bot has already spent a card when the player's turn begins: 13 are left in round 1 and 3
    // in round 11.
    EXPECT_EQ(scene->botCards.size(), 14u - static_cast<unsigned>(round));
    if (round == 1) {
      EXPECT_EQ(g->groundPower, 6) << "2 to start, 4 for the round";
      // The one slate the player lays; in later rounds he just ends his turn.
      layHandSlate(0, 12, 9);
      EXPECT_EQ(g->selfPlacedSlates.size(), 1u);
      EXPECT_EQ(scene->selfCountLabel->getString(), std::to_string(g->selfBlocks));
    }
    if (round == 5) screenshot("battle_scene.png");
    ASSERT_TRUE(eng::input::tapNode(scene->turnEndButton));
    EXPECT_FALSE(scene->turnEndButton->isEnabled());
    // The turn end carries the counts to the server, against the bot too.
    const std::vector<uint8_t> turn = request(6009);
    std::optional<wire::msg::out::TurnOver> sent =
        wire::msg::decode<wire::msg::out::TurnOver>(std::span<const uint8_t>(turn).subspan(4));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->opponentId, 0);
    EXPECT_EQ(sent->selfBlocks, g->selfBlocks);
    EXPECT_EQ(sent->oppoBlocks, g->oppoBlocks);
    // The digest is worked out again from the decoded message, player id 25, the round and the
    // turn word, so a client that counts rounds differently fails here.
    EXPECT_EQ(sent->digest,
              sent->expectedDigest(25, static_cast<int16_t>(round), settings().turnWord));
    // The side that moves second sends the recycle, and in this battle that is the player. The
    // online test covers the opposite order.
    if (round == 9 || round == 10) {
      const std::vector<uint8_t> recycle = request(6011);
      EXPECT_GT(Peer::shortAt(recycle, 20), 0) << "half of the free blocks";
    }
  }
  // The player's eleventh turn end closes the battle, and the client reports it without being
  // asked.
  const std::vector<uint8_t> end = request(6013);
  EXPECT_EQ(Peer::intAt(end, 12), 0) << "the bot's player id";
  EXPECT_EQ(Peer::intAt(end, 16), 7);
  EXPECT_EQ(scene->botCards.size(), 3u);
  EXPECT_EQ(g->oppoUser.getFirst(), 0);

  answer(6014, results(1));
  ASSERT_TRUE(playUntil([] { return ofType(running(), "LayerOver") != nullptr; }, 2));
  steps(30);
  screenshot("battle_result.png");
  EXPECT_EQ(g->battleResult.getResult(), "win");
  confirmResults(true);
}

TEST_F(BattleFlowTest, AnOnlineBattleWithScriptedAnswers) {
  GameGlobal* g = global();
  ASSERT_TRUE(eng::input::tapNode(home_->getBattleButton()));
  request(6001);
  // The fields are read by position, so their order matters: after the code come the opponent's id
  // 31, the room 7 and a further int, then the two shorts and the name.
  std::vector<uint8_t> match = code(0);
  for (int v : {31, 7, 1500}) Peer::putInt(match, v);
  Peer::putShort(match, 1);   // the local player moves first
  Peer::putShort(match, 10);  // starting power
  Peer::putString(match, "对手");
  answer(6002, match);
  ASSERT_TRUE(playUntil([this] { return game() != nullptr; }, 3));
  SceneGame* scene = game();
  ASSERT_TRUE(scene->turnEndButton->isEnabled());
  EXPECT_EQ(scene->powerLabel->getString(), "10");

  // Here the local player opens each round. The server's part follows his turn end in a fixed
  // order: the opponent's move, in rounds 9 and 10 a recycle, then the turn change.
  for (int round = 1; round <= 11; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    EXPECT_EQ(g->roundNumber, round);
    if (round == 1) {
      layHandSlate(0, 12, 9);
      request(6007);
    }
    ASSERT_TRUE(eng::input::tapNode(scene->turnEndButton));
    const std::vector<uint8_t> turn = request(6009);
    std::optional<wire::msg::out::TurnOver> sent =
        wire::msg::decode<wire::msg::out::TurnOver>(std::span<const uint8_t>(turn).subspan(4));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->digest,
              sent->expectedDigest(25, static_cast<int16_t>(round), settings().turnWord));
    EXPECT_FALSE(scene->turnEndButton->isEnabled());
    EXPECT_TRUE(peer_.quietFor(0.05)) << "the side that moved first never recycles";

    // The opponent lays a 1 x 1 slate of the local deck's kind on the left edge.
    const DataSlate card = deck()[1];
    // The anchor moves up one row a round, from row 0 in round 1 to row 10 in round 11, so the
    // opponent's slates never overlap.
    wire::msg::in::Battle move{
        31, battlewire::toSendBattle({card.getSlateID(), {round - 1, 0}, {}, {}}, 25)};
    wire::Writer out = wire::msg::encodeAnswer(move);
    const std::span<const uint8_t> bytes = out.finish();
    ASSERT_TRUE(peer_.write(std::vector<uint8_t>(bytes.begin(), bytes.end())));
    if (round == 9 || round == 10) {
      // The move written above hasn't been played on the local board yet. The roll therefore works
      // on a copy with that block marked as held; otherwise it could pick the block as free and
      // contradict the move.
      const std::vector<rules::Cell> free = rules::rollRecycle([&] {
        rules::Board b = g->battle()->view().board;
        b.find({round - 1, 0})->state = rules::BlockState::kOppoHold;
        return b;
      }());
      std::vector<uint8_t> recycle;
      // The opponent's id, the local player's id and the room lead the message; then come the
      // number of cells and a row and column for each.
      for (int v : {31, 25, 7}) Peer::putInt(recycle, v);
      Peer::putShort(recycle, static_cast<int16_t>(free.size()));
      for (const rules::Cell& c : free) {
        Peer::putShort(recycle, static_cast<int16_t>(c.row));
        Peer::putShort(recycle, static_cast<int16_t>(c.column));
      }
      answer(6012, recycle);
    }
    std::vector<uint8_t> change = code(0);
    Peer::putShort(change, 4);
    answer(6010, change);
    // The messages were sent without waiting between them, so the client has to work through the
    // move and any recycle before the button comes back.
    ASSERT_TRUE(playUntil([scene] { return scene->turnEndButton->isEnabled(); }, 20));
    EXPECT_EQ(g->oppoPlacedSlates.size(), static_cast<std::size_t>(round));
    // Reading the same cell on the local board shows that the coordinates survive the trip through
    // the wire format.
    EXPECT_EQ(g->battle()->view().board.find({round - 1, 0})->state, rules::BlockState::kOppoHold);
    EXPECT_EQ(scene->oppoCountLabel->getString(), std::to_string(g->oppoBlocks));
    if (round == 9) {
      int recycled = 0;
      for (const rules::Block& b : g->battle()->view().board.blocks()) {
        recycled += b.state == rules::BlockState::kRecycled ? 1 : 0;
      }
      EXPECT_GT(recycled, 0) << "the opponent's recycle is on the board";
    }
  }
  // This test waits for no 6013 from the client; the results message is enough to bring up the
  // result screen.
  answer(6014, results(2));
  ASSERT_TRUE(playUntil([] { return ofType(running(), "LayerOver") != nullptr; }, 2));
  EXPECT_EQ(g->battleResult.getResult(), "lose");
  EXPECT_NE(eng::query::byFrame(running(), "frameup_lose.png"), nullptr);
  // A lost battle shows its own frame and leaves out the light node.
  EXPECT_EQ(eng::query::byName(running(), "gameLight"), nullptr);
  confirmResults(false);
}

}  // namespace
