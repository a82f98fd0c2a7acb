// Two players make friends through the real server: first as two real headless games driven
// through their screens (find, add, accept, gold both ways, each other's deck, remove, and
// back to the menu), then as protocol clients, where the server's rules can be pushed on
// (gifts twice, decks of strangers) and the balances read back after a new login.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "GameClientProcess.h"
#include "LedgerCheck.h"
#include "ServerProcess.h"
#include "TempDir.h"
#include "WireClient.h"
#include "wire/Defaults.h"
#include "wire/Sid.h"
#include "wire/messages/Account.h"
#include "wire/messages/Social.h"

namespace {

namespace in = wire::msg::in;
namespace out = wire::msg::out;
using namespace std::chrono_literals;

constexpr auto kWait = 10s;
// The starting gold and what one gift from a friend brings.
constexpr int kStartGold = 1000;
constexpr int kGiftGold = 50;

class FriendsE2eTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    std::filesystem::create_directory(shots);
    ASSERT_TRUE(server.start(KORVEL_SERVER_BIN,
                             {"--db", dir.file("korvel.db"), "--data", KORVEL_RES_DATA},
                             dir.file("server.log")))
        << server.log();
  }
  void TearDown() override {
    // Every balance the test changed agrees with its ledger.
    EXPECT_EQ(testsupport::ledgerMismatches(dir.file("korvel.db")), std::vector<std::string>{});
    if (HasFailure()) std::cerr << "--- server log ---\n" << server.log();
  }

  testsupport::TempDir dir;
  const std::string shots = dir.file("shots");
  testsupport::ServerProcess server;
};

// --- Two real games ---------------------------------------------------------------------------

// One headless game logged in as a new account that has chosen its name.
class Player {
 public:
  Player(const std::string& account, const std::string& name, const testsupport::TempDir& dir,
         const std::string& shots, std::uint16_t port)
      : name_(name) {
    started_ =
        game_.start(KORVEL_CLIENT_BIN,
                    {"--resources", KORVEL_ASSETS, "--server", "127.0.0.1:" + std::to_string(port),
                     "--account", account, "--screenshot-dir", shots},
                    dir.file(account + ".log"));
  }
  // Chooses the name and waits for the menu.
  bool enter() { return started_ && game_.enterAsNewPlayer(name_); }
  bool tap(const std::string& selector) {
    std::string command = selector;
    command.insert(1, R"("cmd":"tap",)");
    return game_.ask(command)["ok"].asBool();
  }
  bool tapAt(int x, int y) {
    return game_
        .ask(R"({"cmd":"tap","x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) +
             "}")["ok"]
        .asBool();
  }
  bool type(const std::string& text) {
    return game_.ask(R"({"cmd":"type","text":")" + text + "\"}")["ok"].asBool();
  }
  bool waitFor(const std::string& selector) { return game_.waitFor(selector, 20); }
  bool found(const std::string& selector) {
    std::string command = selector;
    command.insert(1, R"("cmd":"find",)");
    return game_.ask(command)["found"].asBool();
  }
  bool waitGone(const std::string& selector) { return game_.waitGone(selector, 20); }
  // Taps and waits until the answer the tap asked for was handled.
  bool tapAndWait(const std::string& selector) {
    return tap(selector) && waitGone(R"({"class":"LayerLoad"})");
  }
  // Taps and waits for what the tap must bring.
  bool tapThen(const std::string& selector, const std::string& then) {
    return tap(selector) && waitFor(then);
  }
  void screenshot(const std::string& file) {
    game_.ask(R"({"cmd":"screenshot","path":")" + file + R"(","scale":0.35})");
  }
  std::string log() { return game_.logLines(); }

 private:
  std::string name_;
  e2e::GameClientProcess game_;
  bool started_ = false;
};

constexpr const char* kScreen = R"({"class":"LayerFriend"})";
constexpr const char* kViewer = R"({"class":"GroupFriend"})";
constexpr const char* kFriendsButton = R"({"frame":"anniu_haoyou.png"})";
constexpr const char* kFriendsTab = R"({"frame":"ffriend1.png"})";
constexpr const char* kRequestsTab = R"({"frame":"fadd1.png"})";
constexpr const char* kLook = R"({"frame":"flook.png"})";

std::string textSelector(const std::string& text) { return R"({"text":")" + text + "\"}"; }

TEST_F(FriendsE2eTest, TwoGamesBefriendEachOtherTradeGoldLookAtDecksAndPart) {
  Player ann("ann", "Ann", dir, shots, server.port());
  Player ben("ben", "Ben", dir, shots, server.port());
  ASSERT_TRUE(ann.enter()) << ann.log();
  ASSERT_TRUE(ben.enter()) << ben.log();

  // Ann finds Ben by his name and asks him.
  ASSERT_TRUE(ann.tapThen(kFriendsButton, kScreen)) << ann.log();
  ASSERT_TRUE(ann.tapThen(R"({"frame":"ffind1.png"})", R"({"frame":"findbtn.png"})"));
  ASSERT_TRUE(ann.tap(R"({"frame":"frame_edit.png"})"));
  ASSERT_TRUE(ann.type("Ben"));
  ASSERT_TRUE(ann.tapThen(R"({"frame":"findbtn.png"})", R"({"frame":"addfriend.png"})"))
      << ann.log();
  ASSERT_TRUE(ann.tapThen(R"({"frame":"addfriend.png"})", textSelector("好友申请已发送")));

  // Ben sees the request and accepts it; Ann is his friend.
  ASSERT_TRUE(ben.tapThen(kFriendsButton, kScreen));
  ASSERT_TRUE(ben.tapThen(R"({"frame":"fadd1.png"})", R"({"frame":"acceptfriend.png"})"))
      << ben.log();
  ASSERT_TRUE(ben.tap(R"({"frame":"acceptfriend.png"})"));
  ASSERT_TRUE(ben.waitGone(R"({"frame":"acceptfriend.png"})"));
  ASSERT_TRUE(ben.tapThen(kFriendsTab, kLook)) << ben.log();

  // Ben gives; Ann collects it, then gives; Ben collects. Each ends with nothing left to do.
  ASSERT_TRUE(ben.tapThen(R"({"frame":"fgold0.png"})", R"({"frame":"fgold2.png"})"));
  ASSERT_TRUE(ann.tapThen(kFriendsTab, R"({"frame":"fgold1.png"})")) << ann.log();
  ann.screenshot("ann-collect.png");
  ASSERT_TRUE(ann.tapThen(R"({"frame":"fgold1.png"})", R"({"frame":"fgold0.png"})"));
  const std::string more = std::to_string(kStartGold + kGiftGold);
  EXPECT_TRUE(ann.waitFor(textSelector(more))) << "Ann's gold did not change";
  ASSERT_TRUE(ann.tapThen(R"({"frame":"fgold0.png"})", R"({"frame":"fgold2.png"})"));
  // A tab already chosen does not ask again: Ben looks at his requests and comes back.
  ASSERT_TRUE(ben.tapAndWait(kRequestsTab));
  ASSERT_TRUE(ben.tapThen(kFriendsTab, R"({"frame":"fgold1.png"})")) << ben.log();
  ASSERT_TRUE(ben.tapThen(R"({"frame":"fgold1.png"})", R"({"frame":"fgold2.png"})"));
  EXPECT_TRUE(ben.waitFor(textSelector(more))) << "Ben's gold did not change";

  // Each looks at the other's deck: the starter deck lies on the board.
  for (Player* p : {&ann, &ben}) {
    ASSERT_TRUE(p->tapThen(kLook, kViewer)) << p->log();
    // Group 1 of a new account is empty; the starter deck is group 2.
    EXPECT_FALSE(p->found(R"({"class":"ItemSlate"})"));
    ASSERT_TRUE(p->tap(R"({"frame":"book_group2_off.png"})"));
    EXPECT_TRUE(p->waitFor(R"({"class":"ItemSlate"})")) << "no slate on the board";
    ASSERT_TRUE(p->tapAt(1033, 1182));
    ASSERT_TRUE(p->waitGone(kViewer));
  }
  ben.screenshot("ben-friends.png");

  // Ben removes Ann; her list, asked again, has nobody either.
  ASSERT_TRUE(ben.tapThen(R"({"frame":"cha.png"})", R"({"frame":"aa3.png"})"));
  ASSERT_TRUE(ben.tap(R"({"frame":"aa3.png"})"));
  ASSERT_TRUE(ben.waitGone(kLook));
  ASSERT_TRUE(ann.tapAndWait(kRequestsTab));
  ASSERT_TRUE(ann.tapAndWait(kFriendsTab));
  EXPECT_FALSE(ann.found(kLook)) << "Ann still has Ben";

  // Both close the screen and the menu answers the next tap.
  for (Player* p : {&ann, &ben}) {
    ASSERT_TRUE(p->tap(R"({"frame":"fclose1.png"})"));
    ASSERT_TRUE(p->waitGone(kScreen));
    ASSERT_TRUE(p->tapThen(kFriendsButton, kScreen)) << p->log();
    ASSERT_TRUE(p->tap(R"({"frame":"fclose1.png"})"));
    ASSERT_TRUE(p->waitGone(kScreen));
    EXPECT_TRUE(p->waitFor(R"({"class":"LayerMain"})"));
  }
}

// --- Protocol clients -------------------------------------------------------------------------

class FriendsProtocolTest : public FriendsE2eTest {
 protected:
  // A new account with its name, logged in on client; its player id.
  std::int32_t signUp(testsupport::WireClient& client, const char* account, const char* name) {
    std::optional<in::TokenLogin> login = logIn(client, account);
    if (!login || login->code != 3) return 0;
    client.send(out::CommitNickName{name}, login->playerId);
    std::optional<in::CardPacket> data = client.receive<in::CardPacket>(kWait);
    return data ? login->playerId : 0;
  }
  std::optional<in::TokenLogin> logIn(testsupport::WireClient& client, const char* account) {
    if (!client.connect(server.port())) return std::nullopt;
    // The secret the server signs with when none is set, as the game's dev SDK does.
    const char* secret = std::getenv("KORVEL_PLATFORM_SECRET");
    if (!client.send(out::SendToken{
            wire::makeSid(account, secret ? secret : wire::kDefaultPlatformSecret)})) {
      return std::nullopt;
    }
    return client.receive<in::TokenLogin>(kWait);
  }
  static std::int16_t gold(testsupport::WireClient& client, std::int32_t me, std::int32_t other,
                           std::int16_t action) {
    client.send(out::SendGold{.userId = other, .action = action}, me);
    std::optional<in::RecvGold> answer = client.receive<in::RecvGold>(kWait);
    return answer ? answer->code : -1;
  }
  static std::optional<in::FriendPacket> deck(testsupport::WireClient& client, std::int32_t me,
                                              std::int32_t other) {
    client.send(out::GetFriendCard{{other}}, me);
    return client.receive<in::FriendPacket>(kWait);
  }
  static std::size_t friendCount(testsupport::WireClient& client, std::int32_t me) {
    client.send(out::GetFriendDatas{.kind = out::GetFriendDatas::kFriends}, me);
    std::optional<in::LoadFriend> list = client.receive<in::LoadFriend>(kWait);
    return list ? list->friends.size() : 999;
  }
};

TEST_F(FriendsProtocolTest, TheServerKeepsTheRulesAndBothBalancesChangeOnce) {
  testsupport::WireClient ann, ben;
  const std::int32_t annId = signUp(ann, "ann", "Ann");
  const std::int32_t benId = signUp(ben, "ben", "Ben");
  ASSERT_GT(annId, 0);
  ASSERT_GT(benId, 0);

  ann.send(out::FindFriend{.name = "Ben"}, annId);
  std::optional<in::FindFriend> found = ann.receive<in::FindFriend>(kWait);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->userId, benId);
  // A stranger's deck is refused before they are friends.
  std::optional<in::FriendPacket> strange = deck(ann, annId, benId);
  ASSERT_TRUE(strange);
  EXPECT_EQ(strange->code, 1);

  ann.send(out::AddFriend{{benId}}, annId);
  EXPECT_EQ(ann.receive<in::AddFriend>(kWait)->code, 0);
  EXPECT_TRUE(ben.receiveNumber(in::kNewFriendPush, kWait)) << "Ben is online and hears of it";
  ben.send(out::AcceptFriend{{annId}}, benId);
  // The accept has no answer: Ben's own list, asked after it on his line, comes after it.
  EXPECT_EQ(friendCount(ben, benId), 1u);
  EXPECT_EQ(friendCount(ann, annId), 1u);

  // Each gives once and collects once; the second try of either is refused.
  for (auto [giver, gc, taker, tc] :
       {std::tuple{annId, &ann, benId, &ben}, std::tuple{benId, &ben, annId, &ann}}) {
    EXPECT_EQ(gold(*gc, giver, taker, out::SendGold::kSend), 0);
    EXPECT_EQ(gold(*gc, giver, taker, out::SendGold::kSend), 2);
    EXPECT_EQ(gold(*tc, taker, giver, out::SendGold::kCollect), 0);
    EXPECT_EQ(gold(*tc, taker, giver, out::SendGold::kCollect), 2);
  }

  // Friends see each other's starter deck; a packet that names the other player is refused.
  std::optional<in::FriendPacket> annSees = deck(ann, annId, benId);
  ASSERT_TRUE(annSees);
  EXPECT_EQ(annSees->code, 0);
  EXPECT_FALSE(annSees->groups[1].empty());
  ann.send(out::GetFriendCard{{annId}}, benId);
  EXPECT_FALSE(ann.receive<in::FriendPacket>(1s)) << "a forged player id was served";

  // Removing ends it for both; the deck is closed again.
  ben.send(out::RemoveFriend{{annId}}, benId);
  EXPECT_EQ(ben.receive<in::DeleteFriend>(kWait)->code, 0);
  EXPECT_EQ(friendCount(ann, annId), 0u);
  EXPECT_EQ(friendCount(ben, benId), 0u);
  EXPECT_EQ(deck(ben, benId, annId)->code, 1);
  EXPECT_EQ(gold(ann, annId, benId, out::SendGold::kSend), 4);

  // After a new login both carry the one gift each collected.
  for (const char* account : {"ann", "ben"}) {
    testsupport::WireClient again;
    std::optional<in::TokenLogin> login = logIn(again, account);
    ASSERT_TRUE(login);
    std::optional<in::UserInfo> info = again.receive<in::UserInfo>(kWait);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->gold, kStartGold + kGiftGold) << account;
  }
}

}  // namespace
