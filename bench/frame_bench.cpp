// One headless frame of the battle scene late in a battle, next to an empty frame of a plain
// scene in the same run. The opponent (player 31, moving first) lays fourteen 2 x 2 and three
// 2 x 1 buildings over rows 4 … 10 as received moves; then the local player drags the whole
// hand (two 3 x 4, one 3 x 3 and three 1 x 1 buildings) onto rows 0 … 3. That is 62 + 36 of
// the 130 blocks, every sprite drawn from the model's answers. A frame is the director's
// step: the scene's update with the recount forced (as on the frame after a move), the turn
// timer, the ground effect, the autorelease drain; the headless backend draws nothing.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/GameGlobal.h"
#include "battle/ItemSlate.h"
#include "battle/SceneGame.h"
#include "battlewire/MoveWire.h"
#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/Input.h"
#include "eng/Log.h"
#include "eng/SceneQuery.h"
#include "eng/SpriteFrame.h"
#include "net/CEncodeDecode.h"
#include "net/SocketClient.h"
#include "wire/Message.h"
#include "wire/messages/Battle.h"

namespace {

constexpr std::int32_t kSelf = 25;
constexpr std::int32_t kOppo = 31;
constexpr float kFrame = 1.0f / 60;
// Enough for the banners, the dust of the landings and the turn's first second to pass.
constexpr int kSettleFrames = 180;
constexpr int kTargetMicroseconds = 50;

// Where a slate lies: its footprint (columns x rows) and its anchor, as (row, column).
struct Lay {
  int columns;
  int rows;
  int row;
  int column;
};

// The local hand fills the 4 x 9 control grid and is laid on the same cells of the board.
constexpr Lay kHand[] = {{3, 4, 0, 0}, {3, 4, 0, 3}, {3, 3, 0, 6},
                         {1, 1, 3, 6}, {1, 1, 3, 7}, {1, 1, 3, 8}};
constexpr int kHandBlocks = 36;
constexpr int kOppoBlocks = 62;

// The opponent's 2 x 2 buildings side by side over rows 4 … 9 (the top pair of rows two blocks
// short: the table holds fourteen), then three 2 x 1 on row 10.
std::vector<Lay> oppoLays() {
  std::vector<Lay> lays;
  for (int row = 4; row <= 8; row += 2) {
    for (int column = 0; column < (row == 8 ? 8 : 10); column += 2) {
      lays.push_back({2, 2, row, column});
    }
  }
  for (int column = 0; column < 6; column += 2) lays.push_back({2, 1, 10, column});
  return lays;
}

// The nth building of the card table with that footprint (null when the table has fewer).
const DataSlate* building(int columns, int rows, int nth) {
  for (const DataSlate& s : GameGlobal::getInstance()->allSlates) {
    if (s.getSlateType() != SLATE_BUILDING || s.getColumn() != columns || s.getRow() != rows) {
      continue;
    }
    if (nth-- == 0) return &s;
  }
  return nullptr;
}

// Each lay with its own building, counted per footprint; false when the table runs out.
bool assignSlates(std::span<const Lay> lays, std::vector<DataSlate>& out) {
  for (std::size_t i = 0; i < lays.size(); ++i) {
    int nth = 0;
    for (std::size_t j = 0; j < i; ++j) {
      nth += lays[j].columns == lays[i].columns && lays[j].rows == lays[i].rows ? 1 : 0;
    }
    const DataSlate* s = building(lays[i].columns, lays[i].rows, nth);
    if (!s) return false;
    DataSlate placed = *s;
    placed.setPosRow(lays[i].row);
    placed.setPosColumn(lays[i].column);
    out.push_back(placed);
  }
  return true;
}

// The battle scene picks its ground with the first roll after the seed.
void seedForGround(int kind) {
  for (long seed = 0;; ++seed) {
    srand48(seed);
    if (lrand48() % 4 + 1 == kind) {
      srand48(seed);
      return;
    }
  }
}

template <typename M>
void deliver(const M& message) {
  wire::Writer out = wire::msg::encodeAnswer(message);
  const std::span<const std::uint8_t> body = out.finish().subspan(4);
  CEncodeDecode(reinterpret_cast<const char*>(body.data()), body.size());
}

void steps(int frames) {
  for (int i = 0; i < frames; ++i) eng::Director::getInstance()->step(kFrame);
}

// The game headless on the generated assets, once for the whole run: the battle atlases, the
// tables, slates that claim nothing beyond their footprint (so the counts are known), the local
// player.
void startGame() {
  static bool started = false;
  if (started) return;
  started = true;
  eng::LogCapture::setEcho(false);
  eng::Files::instance().setSearchPaths({KORVEL_ASSETS});
  auto& frames = eng::SpriteFrameCache::getInstance();
  frames.addSpriteFramesWithFile("Item/layermain.plist");
  frames.addSpriteFramesWithFile("Item/layerbook2.plist");
  for (int i = 1; i <= 11; ++i) {
    frames.addSpriteFramesWithFile("Item/slateitem" + std::to_string(i) + ".plist");
  }
  GameGlobal* g = GameGlobal::getInstance();
  g->readText();
  g->readSlates();
  for (DataSlate& s : g->allSlates) s.setHoldType(0);
  g->selfUser->setUserID(kSelf);
  g->selfUser->setUserName("玩家");
  g->selfUser->setHornor(1600);
  SocketClient::getInstance();
}

// Scene runs instead of what ran before, from the next frame on (a battle scene that leaves
// clears its battle as on the way back to the menu).
void runScene(eng::Scene* scene) {
  eng::Director* director = eng::Director::getInstance();
  if (director->getRunningScene()) {
    director->replaceScene(scene);
  } else {
    director->runWithScene(scene);
  }
  steps(1);
}

// The battle scene on ground `kind`, three quarters of its board held; null (with the reason)
// when it could not be set up as described above.
SceneGame* openFullBattle(int kind, std::string& why) {
  GameGlobal* g = GameGlobal::getInstance();
  std::vector<DataSlate> hand;
  std::vector<DataSlate> oppo;
  const std::vector<Lay> lays = oppoLays();
  if (!assignSlates(kHand, hand) || !assignSlates(lays, oppo)) {
    why = "the card table lacks the buildings";
    return nullptr;
  }
  g->setBattleGroup(hand);
  g->isBotBattle = false;
  g->oppoUser.setUserID(kOppo);
  g->oppoUser.setRoomNum(7);
  g->oppoUser.setHornor(1200);
  g->oppoUser.setUserName("对手");
  g->oppoUser.setFirst(0);
  g->currentCamp = CAMP_OPPO;
  g->firstCamp = CAMP_OPPO;
  g->GroundPower(10);
  g->matchReady = true;
  seedForGround(kind);
  SceneGame* scene = SceneGame::createGame();
  if (!scene) {
    why = "the battle scene did not open";
    return nullptr;
  }
  runScene(scene);
  if (!eng::query::byFrame(scene, "groundgame" + std::to_string(kind) + ".png")) {
    why = "another ground came up";
    return nullptr;
  }

  for (const DataSlate& s : oppo) {
    deliver(wire::msg::in::Battle{
        kOppo, battlewire::toSendBattle({s.getSlateID(), {s.getPosRow(), s.getPosColumn()}, {}, {}},
                                        kSelf)});
  }
  steps(1);
  deliver(wire::msg::in::ChangeTurn{0, kHandBlocks});
  steps(1);
  // Each hand slate dragged from its place on the control grid to the same cells of the board.
  const std::vector<ItemSlate*> sprites = g->handSlates;
  for (ItemSlate* s : sprites) {
    eng::input::drag(s->getPosition(),
                     g->getPositionByIndexInBattle(s->slate.getPosRow(), s->slate.getPosColumn()));
    steps(1);
  }
  steps(kSettleFrames);

  const rules::BattleView& view = g->battle()->view();
  if (g->selfBlocks != kHandBlocks || g->oppoBlocks != kOppoBlocks || !g->handSlates.empty() ||
      g->selfPlacedSlates.size() != view.selfPlaced.size() ||
      g->oppoPlacedSlates.size() != view.oppoPlaced.size() ||
      view.oppoPlaced.size() != lays.size()) {
    why = "the board is not as laid: " + std::to_string(g->selfBlocks) + " own and " +
          std::to_string(g->oppoBlocks) + " opposing blocks";
    return nullptr;
  }
  return scene;
}

void BM_EmptySceneFrame(benchmark::State& state) {
  startGame();
  runScene(eng::Scene::create());
  eng::Director* director = eng::Director::getInstance();
  for (auto _ : state) director->step(kFrame);
}
BENCHMARK(BM_EmptySceneFrame);

void BM_BattleFrame(benchmark::State& state) {
  startGame();
  // The battle before this one leaves first, so its end does not clear the new one.
  runScene(eng::Scene::create());
  std::string why;
  SceneGame* scene = openFullBattle(static_cast<int>(state.range(0)), why);
  if (!scene) {
    state.SkipWithError(why.c_str());
    return;
  }
  GameGlobal* g = GameGlobal::getInstance();
  eng::Director* director = eng::Director::getInstance();
  for (auto _ : state) {
    // The turn never runs out while measured, and every frame recounts.
    scene->countdown = rules::kTurnSeconds;
    g->countsDirty = true;
    director->step(kFrame);
  }
  // A frame that skipped the scene's update would measure only the engine.
  if (g->countsDirty) state.SkipWithError("the scene did not recount");
  const std::size_t nodes =
      eng::query::findAll(scene, [](const eng::Node*) { return true; }).size();
  state.counters["blocks_held"] = g->selfBlocks + g->oppoBlocks;
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["target_us"] = kTargetMicroseconds;
}
BENCHMARK(BM_BattleFrame)->ArgName("ground")->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
