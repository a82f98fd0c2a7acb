// Two real headless games play each other through the real server: both log in as new
// players, search, meet, and take turns laying a slate from the hand where one fits and
// ending the turn, to the end of the battle and back to the menu. After every turn the two
// boards, read through each game's automation channel, must mirror each other. One game's
// line goes through a relay the test can cut: a player who comes back through the reconnect
// pop-up plays on, one who never comes back loses.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "GameClientProcess.h"
#include "LedgerCheck.h"
#include "LoopbackProxy.h"
#include "ServerProcess.h"
#include "StoreTarget.h"
#include "TempDir.h"
#include "rules/Block.h"
#include "rules/Board.h"
#include "rules/Geometry.h"

namespace {

constexpr int kFramesPerSecond = 60;
// While answers travel, each step runs this many frames on every game, then waits this
// long, so the games' time (held by --paused) never runs far ahead of the server's.
constexpr int kStepFrames = 6;
constexpr auto kStepPause = std::chrono::milliseconds(10);
// A battle is eleven rounds of two turns; this many turns without an end is a hang.
constexpr int kMostTurns = 24;
// Drops one turn tries before it gives up and just ends the turn.
constexpr int kMostDrops = 12;

// The flag by the player's own name stands while his turn lasts.
constexpr const char* kOwnTurn = R"({"name":"selfTurnFlag"})";
constexpr const char* kResults = R"({"class":"LayerOver"})";
constexpr const char* kMenu = R"({"class":"LayerMenuUI"})";
constexpr const char* kPopUp = R"({"class":"LayerPop"})";
constexpr const char* kEndTurn = R"({"cmd":"tap","tag":104})";

// One block as a board shows it; a block never shown is free and bare.
struct Shown {
  rules::BlockState state = rules::BlockState::kFree;
  int element = 0;
  friend bool operator==(const Shown&, const Shown&) = default;
};
using Board = std::map<std::pair<int, int>, Shown>;

std::string describe(const Board& board) {
  std::ostringstream out;
  for (const auto& [cell, block] : board) {
    out << "(" << cell.first << "," << cell.second << ")=" << static_cast<int>(block.state) << "/"
        << block.element << " ";
  }
  return out.str();
}

// The board with bare free blocks left out (shown or not, they look the same), as its owner
// sees it or, mirrored, as the other player does: self and oppo swapped.
Board drawn(const Board& board, bool mirrored) {
  Board out;
  for (const auto& [cell, block] : board) {
    if (block == Shown{}) continue;
    out[cell] = {mirrored ? rules::mirrored(block.state) : block.state, block.element};
  }
  return out;
}

// A slate still in the hand: the centre of its bottom-left block and its footprint.
struct HandSlate {
  rules::Vec2f anchor;
  int rows = 1;
  int columns = 1;
};

void collect(const Json::Value& node, const std::function<void(const Json::Value&)>& visit) {
  visit(node);
  for (const Json::Value& child : node["children"]) collect(child, visit);
}

// One game and the player in it.
class Player {
 public:
  explicit Player(std::string name) : nickname(std::move(name)) {}

  Json::Value ask(const std::string& json) {
    Json::Value answer = game.ask(json);
    EXPECT_TRUE(answer["ok"].asBool())
        << nickname << ": " << json << ": " << answer["error"].asString();
    return answer;
  }
  bool found(const std::string& selector) {
    return game.ask(R"({"cmd":"find",)" + selector.substr(1))["found"].asBool();
  }
  bool tap(const std::string& selector) {
    return game.ask(R"({"cmd":"tap",)" + selector.substr(1))["ok"].asBool();
  }
  void frames(int n) { game.frames(n); }
  std::string scene() { return ask(R"({"cmd":"scene"})")["type"].asString(); }
  std::string logLines() { return nickname + "'s log:\n" + game.logLines(); }
  Json::Value tree() { return ask(R"({"cmd":"tree","hidden":true})")["tree"]; }

  // Every board block the game has drawn, as its node reports it.
  Board board() {
    Board out;
    collect(tree(), [&](const Json::Value& node) {
      if (node["type"].asString() != "ItemBlock" || !node.isMember("state")) return;
      std::istringstream in(node["state"].asString());
      int row = 0, column = 0, state = 0, element = 0;
      in >> row >> column >> state >> element;
      out[{row, column}] = {static_cast<rules::BlockState>(state), element};
    });
    return out;
  }
  std::vector<HandSlate> hand() {
    std::vector<HandSlate> out;
    collect(tree(), [&](const Json::Value& node) {
      if (node["type"].asString() != "ItemSlate") return;
      const Json::Value& box = node["box"];
      const float half = rules::kBlockSize / 2;
      HandSlate slate{{box[0].asFloat() + half, box[1].asFloat() + half},
                      static_cast<int>(std::lround(box[3].asFloat() / rules::kBlockSize)),
                      static_cast<int>(std::lround(box[2].asFloat() / rules::kBlockSize))};
      if (slate.anchor.y <= rules::kBoardEdgeY) out.push_back(slate);
    });
    return out;
  }
  // "win", "lose" or "draw" from the result screen's banner; empty without one.
  std::string outcome() {
    for (const char* result : {"win", "lose", "draw"}) {
      if (found(std::string(R"({"frame":"frameup_)") + result + R"(.png"})")) return result;
    }
    return {};
  }
  // The number a count label of the battle scene shows; -1 without one.
  int count(const char* label) {
    int shown = -1;
    collect(tree(), [&](const Json::Value& node) {
      if (node["name"].asString() == label) shown = std::stoi(node["text"].asString());
    });
    return shown;
  }

  const std::string nickname;
  e2e::GameClientProcess game;
};

// Runs frames on every game, a step at a time, until done() holds; false after `seconds` of
// the games' time.
bool playUntil(std::initializer_list<Player*> players, const std::function<bool()>& done,
               double seconds = 20) {
  for (int ran = 0; ran <= seconds * kFramesPerSecond; ran += kStepFrames) {
    if (done()) return true;
    std::this_thread::sleep_for(kStepPause);
    for (Player* p : players) p->frames(kStepFrames);
  }
  return done();
}

// Runs `seconds` of frames on every game, a step at a time.
void settle(std::initializer_list<Player*> players, double seconds) {
  playUntil(
      players, [] { return false; }, seconds);
}

// Anchors on the board where a footprint of rows x columns lies on free blocks only, starting
// the search at the `start`th block so that the slates spread over the board.
std::vector<rules::Cell> freeAnchors(const Board& board, const HandSlate& slate, int start) {
  std::vector<rules::Cell> out;
  const int cells = rules::Board::kRows * rules::Board::kColumns;
  for (int i = 0; i < cells; ++i) {
    const int at = (start + i) % cells;
    const int row = at / rules::Board::kColumns, column = at % rules::Board::kColumns;
    bool free =
        row + slate.rows <= rules::Board::kRows && column + slate.columns <= rules::Board::kColumns;
    for (int r = row; free && r < row + slate.rows; ++r) {
      for (int c = column; free && c < column + slate.columns; ++c) {
        auto it = board.find({r, c});
        free = it == board.end() || it->second.state == rules::BlockState::kFree;
      }
    }
    if (free) out.push_back({row, column});
  }
  return out;
}

class PlayerBattleTest : public testing::TestWithParam<testsupport::Backend> {
 protected:
  void TearDown() override {
    // Every balance the test changed agrees with its ledger.
    if (!IsSkipped()) {
      EXPECT_EQ(testsupport::ledgerMismatches(target.location()), std::vector<std::string>{});
    }
  }
  void SetUp() override {
    if (!target.unavailable().empty()) GTEST_SKIP() << target.unavailable();
    ASSERT_FALSE(dir.path().empty());
  }

  // The server (a long bot wait, so the two players meet each other), the relay in front of
  // it for the first player, and both games logged in as new players at the menu.
  void startBoth(const std::vector<std::string>& serverArgs = {}) {
    std::vector<std::string> args = {target.option(), target.location(), "--data",
                                     KORVEL_RES_DATA, "--bot-wait",      "600"};
    args.insert(args.end(), serverArgs.begin(), serverArgs.end());
    ASSERT_TRUE(server.start(KORVEL_SERVER_BIN, args, dir.file("server.log"))) << server.log();
    ASSERT_TRUE(proxy.start(server.port()));
    ASSERT_NO_FATAL_FAILURE(start(first, "first", proxy.port()));
    ASSERT_NO_FATAL_FAILURE(start(second, "second", server.port()));
  }
  void start(Player& p, const std::string& account, int port) {
    ASSERT_TRUE(
        p.game.start(KORVEL_CLIENT_BIN,
                     {"--resources", KORVEL_ASSETS, "--server", "127.0.0.1:" + std::to_string(port),
                      "--account", account, "--paused", "--screenshot-dir", shots},
                     dir.file(account + ".log")));
    ASSERT_TRUE(playUntil(
        {&p}, [&] { return p.found(R"({"name":"Nickname"})"); }, 30))
        << p.logLines() << server.log();
    ASSERT_TRUE(p.tap(R"({"name":"Nickname"})"));
    p.ask(R"({"cmd":"type","text":")" + p.nickname + "\"}");
    ASSERT_TRUE(p.tap(R"({"frame":"zca.png"})"));
    ASSERT_TRUE(playUntil(
        {&p}, [&] { return p.found(kMenu); }, 30))
        << p.logLines();
    ASSERT_TRUE(p.game.skipTutorial()) << p.logLines();
  }

  // Both tap the battle button; the server matches them and both battle scenes open.
  void meet() {
    ASSERT_TRUE(first.tap(R"({"frame":"fight_nor.png"})"));
    ASSERT_TRUE(playUntil(
        {&first}, [&] { return first.found(R"({"frame":"yxqxa.png"})"); }, 5));
    ASSERT_TRUE(second.tap(R"({"frame":"fight_nor.png"})"));
    ASSERT_TRUE(
        playUntil({&first, &second},
                  [&] { return first.scene() == "SceneGame" && second.scene() == "SceneGame"; }))
        << first.logLines() << second.logLines() << server.log();
    // The banner of who moves first comes and goes.
    settle({&first, &second}, 2);
  }

  // The player whose turn it is, or null when neither may act.
  Player* acting() {
    if (first.found(kOwnTurn)) return &first;
    if (second.found(kOwnTurn)) return &second;
    return nullptr;
  }
  Player& other(const Player& p) { return &p == &first ? second : first; }
  bool over() { return first.found(kResults) && second.found(kResults); }

  // Lays one slate of the hand on free blocks; false when no drop took one.
  bool layASlate(Player& p, int turn) {
    const Board board = p.board();
    const std::vector<HandSlate> hand = p.hand();
    int drops = 0;
    for (const HandSlate& slate : hand) {
      const std::vector<rules::Cell> anchors = freeAnchors(board, slate, turn * 37);
      for (std::size_t i = 0; i < anchors.size() && i < 2; ++i) {
        const rules::Vec2f to =
            *rules::getPositionByIndexInBattle(anchors[i].row, anchors[i].column);
        std::ostringstream drag;
        drag << R"({"cmd":"drag","from":[)" << slate.anchor.x << "," << slate.anchor.y
             << R"(],"to":[)" << to.x << "," << to.y << R"(],"steps":8})";
        p.ask(drag.str());
        p.frames(2);
        if (p.hand().size() < hand.size()) return true;
        if (++drops >= kMostDrops) return false;
      }
    }
    return false;
  }

  // The acting side lays a slate where one fits and ends its turn; the turn passes (or the
  // battle ends). `laid` counts the slates laid.
  void playTurn(Player& p, int turn, int* laid) {
    if (layASlate(p, turn)) ++*laid;
    p.frames(kFramesPerSecond / 2);  // the slate lands
    ASSERT_TRUE(p.game.ask(kEndTurn)["ok"].asBool()) << p.nickname;
    Player& next = other(p);
    ASSERT_TRUE(playUntil({&p, &next}, [&] { return next.found(kOwnTurn) || over(); }))
        << "turn " << turn << " did not pass\n"
        << p.logLines() << next.logLines() << server.log();
  }

  // After a turn both boards show the same blocks, each from its own side.
  void expectMirrored(int turn) {
    const Board a = drawn(first.board(), true), b = drawn(second.board(), false);
    EXPECT_EQ(a, b) << "after turn " << turn << "\n"
                    << first.nickname << " mirrored: " << describe(a) << "\n"
                    << second.nickname << ": " << describe(b);
  }

  // Plays turns until the battle ends; `between` runs after every turn with its number.
  void playToTheEnd(const std::function<void(int)>& between = {}) {
    int laid = 0;
    for (int turn = 1; turn <= kMostTurns && !over(); ++turn) {
      SCOPED_TRACE(testing::Message() << "turn " << turn);
      Player* p = acting();
      ASSERT_NE(p, nullptr) << "nobody may act\n" << first.logLines() << second.logLines();
      ASSERT_NO_FATAL_FAILURE(playTurn(*p, turn, &laid));
      if (over()) break;
      expectMirrored(turn);
      if (between) {
        ASSERT_NO_FATAL_FAILURE(between(turn));
      }
    }
    ASSERT_TRUE(playUntil(
        {&first, &second}, [&] { return over(); }, 5))
        << first.logLines() << second.logLines() << server.log();
    EXPECT_GT(laid, 4) << "the players hardly laid a slate";
  }

  // Both result screens show opposite outcomes that agree with the counts; both confirm and
  // are back on the menu.
  void expectResultsAndMenu() {
    settle({&first, &second}, 1);
    const std::string a = first.outcome(), b = second.outcome();
    const std::map<std::string, std::string> opposite = {
        {"win", "lose"}, {"lose", "win"}, {"draw", "draw"}};
    ASSERT_TRUE(opposite.count(a)) << "no result banner for " << first.nickname;
    EXPECT_EQ(b, opposite.at(a));
    for (Player* p : {&first, &second}) {
      const int own = p->count("selfCountLabel"), theirs = p->count("oppoCountLabel");
      EXPECT_EQ(p->outcome(), own > theirs   ? "win"
                              : own < theirs ? "lose"
                                             : "draw")
          << p->nickname << " holds " << own << " against " << theirs;
      ASSERT_TRUE(p->tap(R"({"name":"confirmButton"})")) << p->nickname;
    }
    EXPECT_TRUE(
        playUntil({&first, &second}, [&] { return first.found(kMenu) && second.found(kMenu); }))
        << first.logLines() << second.logLines();
  }

  void screenshots(const std::string& stem) {
    for (Player* p : {&first, &second}) {
      const std::string name = stem + "-" + p->nickname + ".png";
      p->ask(R"({"cmd":"screenshot","path":")" + name + R"(","scale":0.5})");
      EXPECT_TRUE(std::filesystem::exists(shots + "/" + name)) << name;
    }
  }

  testsupport::TempDir dir;

  testsupport::StoreTarget target{GetParam()};
  // Screenshots stay in the test's working folder, to be looked at after the run.
  const std::string shots = std::filesystem::current_path().string();
  testsupport::ServerProcess server;
  testsupport::LoopbackProxy proxy;
  Player first{"Alpha"};
  Player second{"Beta"};
};

TEST_P(PlayerBattleTest, TwoPlayersPlayAWholeBattleOnMirroredBoards) {
  ASSERT_NO_FATAL_FAILURE(startBoth());
  ASSERT_NO_FATAL_FAILURE(meet());
  ASSERT_NE(acting(), nullptr) << "neither side moves first";
  ASSERT_NO_FATAL_FAILURE(playToTheEnd([&](int turn) {
    if (turn == 10) screenshots("player-battle");
  }));
  expectResultsAndMenu();
}

TEST_P(PlayerBattleTest, ACutPlayerComesBackThroughThePopUpAndTheBattleFinishes) {
  ASSERT_NO_FATAL_FAILURE(startBoth());
  ASSERT_NO_FATAL_FAILURE(meet());
  ASSERT_NO_FATAL_FAILURE(playToTheEnd([&](int turn) {
    if (turn != 6) return;
    proxy.cut();
    ASSERT_TRUE(playUntil(
        {&first, &second}, [&] { return first.found(kPopUp); }, 5))
        << first.logLines();
    ASSERT_TRUE(proxy.restore());
    ASSERT_TRUE(first.tap(R"({"frame":"yxqda.png"})"));
    ASSERT_TRUE(playUntil(
        {&first, &second}, [&] { return first.scene() == "SceneGame"; }, 20))
        << first.logLines() << server.log();
    settle({&first, &second}, 1);
    expectMirrored(turn);
    screenshots("reconnected");
  }));
  expectResultsAndMenu();
}

TEST_P(PlayerBattleTest, APlayerWhoNeverComesBackLosesAndTheOtherGetsTheResult) {
  ASSERT_NO_FATAL_FAILURE(startBoth({"--reconnect-window", "2"}));
  ASSERT_NO_FATAL_FAILURE(meet());
  for (int turn = 1; turn <= 3; ++turn) {
    Player* p = acting();
    ASSERT_NE(p, nullptr);
    int laid = 0;
    ASSERT_NO_FATAL_FAILURE(playTurn(*p, turn, &laid));
  }
  proxy.cut();
  ASSERT_TRUE(playUntil(
      {&first, &second}, [&] { return second.found(kResults); }, 30))
      << second.logLines() << server.log();
  settle({&second}, 1);
  EXPECT_EQ(second.outcome(), "win");
  ASSERT_TRUE(second.tap(R"({"name":"confirmButton"})"));
  EXPECT_TRUE(playUntil({&second}, [&] { return second.found(kMenu); })) << second.logLines();
}

}  // namespace

KORVEL_ON_EVERY_BACKEND(PlayerBattleTest);
