// Every achievement and daily task of the shipped tables moves through the real server, played
// by two protocol clients as the game would: a guild founded, friends made with a gold gift
// each way, bot battles won at the bot's pace, a player battle between the two with a spell,
// a chest opened, draws with gold and with gold tickets until a five-star slate comes, and a
// daily task claimed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BattlePlayer.h"
#include "LedgerCheck.h"
#include "ServerProcess.h"
#include "TempDir.h"
#include "WireClient.h"
#include "rules/CardTable.h"
#include "wire/Sid.h"
#include "wire/messages/Account.h"
#include "wire/messages/Battle.h"
#include "wire/messages/Reward.h"
#include "wire/messages/Social.h"

namespace {

namespace in = wire::msg::in;
namespace out = wire::msg::out;
using namespace std::chrono_literals;
using testsupport::WireClient;

constexpr const char* kSecret = "e2e-secret";
constexpr const char* kWord = "qzhmxt";
constexpr auto kWait = 10s;
// The server's --bot-pace; slow enough for the packets a second a connection may send.
constexpr auto kBotPace = 20ms;
// The spell of the starter deck (1 x 1, claims nothing), laid first.
constexpr int kStarterSpell = 16;
constexpr int kTopLevel = 5;

struct Player {
  WireClient client;
  std::int32_t id = 0;
  std::vector<int> deck;
  std::optional<testsupport::BattlePlayer> battle;
};

class EveryTaskTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cards.load(KORVEL_RES_DATA "/blocks.csv"));
    ASSERT_TRUE(server.start(KORVEL_SERVER_BIN,
                             {"--db", dir.file("korvel.db"), "--platform-secret", kSecret, "--data",
                              KORVEL_RES_DATA, "--turn-word", kWord, "--bot-wait", "0.2",
                              "--bot-pace", "0.02", "--chest-seconds-scale", "0.0001"},
                             dir.file("server.log")))
        << server.log();
  }
  void TearDown() override {
    // Every balance the flow changed agrees with its ledger.
    EXPECT_EQ(testsupport::ledgerMismatches(dir.file("korvel.db")), std::vector<std::string>{});
    if (HasFailure()) std::cerr << "--- server log ---\n" << server.log();
  }
  std::unique_ptr<Player> signUp(const std::string& account) {
    auto p = std::make_unique<Player>();
    if (!p->client.connect(server.port())) return nullptr;
    p->client.send(out::SendToken{.sid = wire::makeSid(account, kSecret)});
    std::optional<in::TokenLogin> logged = p->client.receive<in::TokenLogin>(kWait);
    if (!logged) return nullptr;
    p->id = logged->playerId;
    p->client.send(out::CommitNickName{.nickname = account}, p->id);
    std::optional<in::CardPacket> deck = p->client.receive<in::CardPacket>(kWait);
    if (!deck) return nullptr;
    for (const wire::DeckPlace& place : deck->groups[static_cast<size_t>(deck->currentGroup - 1)]) {
      p->deck.push_back(place.slateId);
    }
    return p;
  }
  template <typename A, typename M>
  std::optional<A> ask(Player& p, const M& request) {
    if (!p.client.send(request, p.id)) return std::nullopt;
    return p.client.receive<A>(kWait);
  }
  // A battle between the two, each laying what it can every turn, the spell first.
  void playEachOther(Player& a, Player& b) {
    for (Player* p : {&a, &b}) {
      std::vector<int> hand = {kStarterSpell};
      for (int id : p->deck) {
        if (id != kStarterSpell) hand.push_back(id);
      }
      p->battle.emplace(p->id, cards, std::move(hand), kWord);
      ASSERT_TRUE(p->client.send(out::SearchBattle{}, p->id));
    }
    for (Player* p : {&a, &b}) {
      std::optional<testsupport::Packet> found = p->client.receiveNumber(in::kSearching, kWait);
      ASSERT_TRUE(found && p->battle->matched(*found));
    }
    for (int turn = 0; !a.battle->over() || !b.battle->over(); ++turn) {
      ASSERT_LT(turn, 30);
      Player& mover = a.battle->myTurn() ? a : b;
      Player& other = &mover == &a ? b : a;
      while (std::optional<wire::Writer> move = mover.battle->layOne()) {
        ASSERT_TRUE(mover.client.send(*move));
        std::optional<testsupport::Packet> arrived = other.client.receiveNumber(in::kBattle, kWait);
        ASSERT_TRUE(arrived && other.battle->receive(*arrived));
        std::this_thread::sleep_for(20ms);  // within the packets a second a connection may send
      }
      for (wire::Writer& packet : mover.battle->endTurn()) ASSERT_TRUE(mover.client.send(packet));
      ASSERT_NO_FATAL_FAILURE(pump(other));
      if (other.battle->over()) {
        ASSERT_NO_FATAL_FAILURE(pump(mover, true));
      }
    }
  }
  // Applies what arrives until the player's turn starts (unless toTheEnd) or the battle ends.
  static void pump(Player& p, bool toTheEnd = false) {
    while ((toTheEnd || !p.battle->myTurn()) && !p.battle->over()) {
      std::optional<testsupport::Packet> packet = p.client.receive(kWait);
      ASSERT_TRUE(packet) << "player " << p.id << " heard nothing";
      p.battle->receive(*packet);
    }
  }
  std::vector<wire::msg::AchievementRow> achievements(Player& p) {
    std::optional<in::GetAchieve> rows = ask<in::GetAchieve>(p, out::GetHonorData{});
    return rows ? rows->rows : std::vector<wire::msg::AchievementRow>{};
  }

  rules::CardTable cards;
  testsupport::TempDir dir;
  testsupport::ServerProcess server;
};

TEST_F(EveryTaskTest, EveryAchievementAndDailyTaskMovesThroughTheServer) {
  std::unique_ptr<Player> a = signUp("allround"), b = signUp("partner");
  ASSERT_TRUE(a && b);

  // A founds a guild, and the two become friends and give each other the day's gold.
  ASSERT_EQ(ask<in::ClanState>(
                *a, out::TextCommand{"CreateClan " + std::to_string(a->id) + " 全能队 1 1 1"})
                ->code,
            0);
  ASSERT_TRUE(a->client.send(out::AddFriend{{b->id}}, a->id));
  ASSERT_TRUE(a->client.receive<in::AddFriend>(kWait));
  ASSERT_TRUE(b->client.send(out::AcceptFriend{{a->id}}, b->id));
  std::this_thread::sleep_for(200ms);  // accepting has no answer
  for (auto [from, to] : {std::pair{a.get(), b.get()}, std::pair{b.get(), a.get()}}) {
    ASSERT_EQ(
        ask<in::RecvGold>(*from, out::SendGold{.userId = to->id, .action = out::SendGold::kSend})
            ->code,
        0);
  }
  for (auto [self, from] : {std::pair{a.get(), b.get()}, std::pair{b.get(), a.get()}}) {
    ASSERT_EQ(ask<in::RecvGold>(
                  *self, out::SendGold{.userId = from->id, .action = out::SendGold::kCollect})
                  ->code,
              0);
  }

  // Five bot battles won at the bot's pace fill the copper chest's counter; its chest opens.
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(a->client.send(out::SearchBattle{}, a->id));
    std::optional<in::Searching> match = a->client.receive<in::Searching>(kWait);
    ASSERT_TRUE(match && match->code == in::Searching::kBot);
    ASSERT_TRUE(testsupport::reportBotBattle(a->client, a->id, match->room, 44, 33, kBotPace));
    std::optional<in::BattleResults> results = a->client.receive<in::BattleResults>(kWait);
    ASSERT_TRUE(results && results->outcome == 1);
  }
  ASSERT_EQ(ask<in::TreasureGetBox>(*a, out::GetBox{1})->code, 0);
  ASSERT_EQ(ask<in::TreasureOpenBox>(*a, out::OpenBox{{1}})->code, 0);
  std::this_thread::sleep_for(1100ms);
  ASSERT_EQ(ask<in::TreasureTimeUp>(*a, out::TimeUp{{1}})->code, 0);

  // A player battle between the two.
  ASSERT_NO_FATAL_FAILURE(playEachOther(*a, *b));

  // A draw for gold, then gold tickets until a five-star slate comes.
  ASSERT_EQ(ask<in::DrawCard>(*a, out::ShopDrawSlate{1})->code, 0);
  const std::string mail = std::string(KORVEL_SERVER_BIN) + " send-mail --db " +
                           dir.file("korvel.db") + " --player " + std::to_string(a->id) +
                           " --title Tickets --jin 200 >> " + dir.file("send-mail.log");
  ASSERT_EQ(std::system(mail.c_str()), 0);
  std::optional<in::GetMail> box = ask<in::GetMail>(*a, out::GetEmail{});
  ASSERT_TRUE(box && !box->mails.empty());
  ASSERT_EQ(ask<in::GetMailGift>(*a, out::MailReward{{box->mails.front().mailId}})->code, 0);
  bool fiveStar = false;
  for (int i = 0; i < 200 && !fiveStar; ++i) {
    std::optional<in::DrawCard> drawn = ask<in::DrawCard>(*a, out::ShopDrawSlate{7});
    ASSERT_TRUE(drawn && drawn->code == 0);
    for (std::int16_t id : drawn->cardIndexes) {
      const rules::CardRow* row = cards.find(id);
      fiveStar |= row != nullptr && row->level == kTopLevel;
    }
    std::this_thread::sleep_for(20ms);
  }
  ASSERT_TRUE(fiveStar);

  // The daily task of a win, claimed.
  ASSERT_EQ(ask<in::DailyReward>(*a, out::FinishDay{2})->code, 0);

  // Every achievement has moved for A but the gold collected (B's too), every daily task.
  const std::vector<wire::msg::AchievementRow> mine = achievements(*a);
  ASSERT_EQ(mine.size(), 19u);
  for (const wire::msg::AchievementRow& row : mine) {
    EXPECT_GT(row.count, 0) << "achievement " << row.id;
  }
  const std::vector<wire::msg::AchievementRow> theirs = achievements(*b);
  ASSERT_EQ(theirs.size(), 19u);
  EXPECT_GT(theirs[18].count, 0) << "achievement 19";
  EXPECT_GT(theirs[8].count, 0) << "achievement 9: B laid the spell too";
  std::optional<in::GetDailyAchieve> daily = ask<in::GetDailyAchieve>(*a, out::GetDayData{});
  ASSERT_TRUE(daily);
  ASSERT_EQ(daily->rows.size(), 5u);
  for (const wire::msg::DailyTaskRow& row : daily->rows) {
    EXPECT_GT(row.count, 0) << "daily task " << row.id;
  }
}

}  // namespace
