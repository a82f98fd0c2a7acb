/*
 * Follows armatures from their JSON text to the drawn frame: parsing, registering with the data
 * manager, and playing movements that send events. The reader tests need nothing but text, while
 * the others share a fixture that runs a scene and numbers each director step. Playback tests load
 * the spark armature, start a movement, run a number of steps and compare the recorded events or
 * the frame shown. After each test the director goes first, then the shared managers and caches,
 * so that loaded data does not reach the next test.
 */
#include "eng/Armature.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "armature/ExportJsonReader.h"
#include "eng/ArmatureDataManager.h"
#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/Log.h"
#include "eng/RenderQueue.h"
#include "eng/Scene.h"
#include "eng/SpriteFrame.h"
#include "eng/Texture.h"

namespace eng {
namespace {

constexpr float kFrame = 1.0f / 60;
using Type = MovementEventType;

// Searches all captured lines for a piece of text and leaves them in place. A line from earlier
// would match as well, which is why tests clear the capture first.
bool logged(const std::string& needle) {
  const auto lines = LogCapture::lines();
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(needle) != std::string::npos; });
}

// --- Reading the file --------------------------------------------------------------------

TEST(ExportJson, ReadsArmaturesMovementsAndAtlases) {
  // Good entries are mixed with bad ones: numbers among the frame and atlas names, a movement of
  // length 0 and one without a name. A bad entry drops out alone and does not spoil its
  // neighbours.
  const auto c = readExportJson(R"({
    "armature_data": [ { "name": "box" } ],
    "animation_data": [ { "name": "box", "mov_data": [
      { "name": "open", "dr": 20, "lp": false, "frames": ["a.png", 7, "b.png"] },
      { "name": "nameless-length", "dr": 0, "frames": ["a.png"] },
      { "dr": 5 },
      { "name": "idle", "dr": 8, "lp": true }
    ] } ],
    "config_file_path": ["box0.plist", 3],
    "frame_rate": 30 })",
                                "box.ExportJson");
  ASSERT_TRUE(c);
  ASSERT_EQ(c->armatures.size(), 1u);
  const ArmatureData& a = c->armatures[0];
  EXPECT_EQ(a.name, "box");
  EXPECT_FLOAT_EQ(a.frameRate, 30);
  // The movement without a usable length and the one without a name are skipped.
  ASSERT_EQ(a.movements.size(), 2u);
  EXPECT_EQ(a.movements[0].name, "open");
  EXPECT_EQ(a.movements[0].durationFrames, 20);
  EXPECT_FALSE(a.movements[0].loop);
  // The 7 is left out, and the names around it keep their order.
  EXPECT_EQ(a.movements[0].frames, (std::vector<std::string>{"a.png", "b.png"}));
  EXPECT_EQ(a.movements[1].name, "idle");
  EXPECT_TRUE(a.movements[1].loop);
  EXPECT_EQ(c->atlases, std::vector<std::string>{"box0.plist"});
  EXPECT_TRUE(logged("no usable length"));
}

struct RefusedJson {
  const char* name;
  const char* text;
  // Part of the log line to expect, not the whole of it.
  const char* logged;
};

// gtest finds this function by the argument's type and prints the row's name in place of the bytes
// of the struct.
void PrintTo(const RefusedJson& c, std::ostream* os) { *os << c.name; }

class RefusedExportJson : public testing::TestWithParam<RefusedJson> {};

TEST_P(RefusedExportJson, GivesNothingAndSaysWhy) {
  // Neighbouring rows expect the same text, so a line left over from one would let the next pass.
  LogCapture::clear();
  EXPECT_FALSE(readExportJson(GetParam().text, "bad.ExportJson"));
  EXPECT_TRUE(logged(GetParam().logged));
}

INSTANTIATE_TEST_SUITE_P(
    Armature, RefusedExportJson,
    testing::Values(RefusedJson{"NotJson", "{\"armature_data\": [", "not a JSON object"},
                    RefusedJson{"ArrayRoot", "[1, 2]", "not a JSON object"},
                    RefusedJson{"NoArmatures", "{\"animation_data\": []}", "no armature_data"},
                    RefusedJson{"ArmaturesNotAList", "{\"armature_data\": {\"name\": \"x\"}}",
                                "no armature_data"}),
    [](const auto& p) { return std::string(p.param.name); });

// --- Playing -----------------------------------------------------------------------------

struct Event {
  // The value of step_ when the event arrived, counted from 1 across the whole test and not from
  // the start of a movement.
  int step;
  Type type;
  std::string movement;
  // Lets EXPECT_EQ compare whole event lists, so a missing, extra or misplaced event fails the
  // test.
  bool operator==(const Event& o) const {
    return step == o.step && type == o.type && movement == o.movement;
  }
};

std::ostream& operator<<(std::ostream& os, const Event& e) {
  // Indexed by the enum's value, so the names must stand in the order in which MovementEventType
  // declares them.
  static const char* names[] = {"START", "COMPLETE", "LOOP_COMPLETE"};
  return os << "{" << e.step << " " << names[static_cast<int>(e.type)] << " " << e.movement << "}";
}

// The spark armature: "burst" 12 frames once, "glow" 6 frames looping, at 24 frames a second,
// so at 60 steps a second burst takes 30 steps and glow 15.
class ArmatureTest : public testing::Test {
 protected:
  void SetUp() override {
    // File names in the tests are relative to this directory of test data.
    Files::instance().setSearchPaths({std::string(KORVEL_TEST_DATA) + "/engine"});
    LogCapture::clear();
    scene_ = Scene::create();
    Director::getInstance()->runWithScene(scene_);
    Director::getInstance()->step(0);
  }
  void TearDown() override {
    // Takes down the scene with its armatures before the shared data and caches they were made
    // from.
    Director::destroyInstance();
    ArmatureDataManager::destroyInstance();
    SpriteFrameCache::destroyInstance();
    TextureCache::destroyInstance();
    // The path stays empty unless the test called writeTemp.
    if (!tmp_.empty()) std::filesystem::remove_all(tmp_);
  }

  // Loads the spark file and adds the armature to the scene. gtest's ASSERT macros need a function
  // returning void, so a failure comes back as null and the caller has to check for it.
  Armature* spark() {
    EXPECT_TRUE(
        ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/spark/spark.ExportJson"));
    Armature* a = Armature::create("spark");
    if (a) scene_->addChild(a);
    return a;
  }

  // The callback writes into the fixture, which is still there when TearDown destroys the director
  // and its scene.
  void record(Armature* a) {
    a->getAnimation()->setMovementEventCallFunc([this](Armature*, Type t, const std::string& id) {
      events_.push_back({step_, t, id});
    });
  }

  void steps(int n) {
    for (int i = 0; i < n; ++i) {
      // Counted before the director steps, so that events of the first step are recorded as step
      // 1.
      ++step_;
      Director::getInstance()->step(kFrame);
    }
  }

  std::string writeTemp(const std::string& name, const std::string& text) {
    if (tmp_.empty()) {
      // The process id keeps test processes that run at the same time out of each other's
      // directory. It is created on the first call and shared by later ones.
      tmp_ =
          std::filesystem::temp_directory_path() / ("korvel-armature-" + std::to_string(getpid()));
      std::filesystem::create_directories(tmp_);
    }
    const std::string path = (tmp_ / name).string();
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // the path is returned.
    std::ofstream(path) << text;
    return path;
  }

  Scene* scene_ = nullptr;
  std::vector<Event> events_;
  int step_ = 0;
  std::filesystem::path tmp_;
};

struct LoadCase {
  const char* name;
  bool threeFiles;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class ArmatureLoad : public ArmatureTest, public testing::WithParamInterface<LoadCase> {};

// Both ways of loading have to give the same armature, so the checks below make no difference
// between the rows.
TEST_P(ArmatureLoad, EitherFormRegistersTheArmatureWithItsFrames) {
  auto* m = ArmatureDataManager::getInstance();
  if (GetParam().threeFiles)
    ASSERT_TRUE(m->addArmatureFileInfo("armature/spark/spark0.png", "armature/spark/spark0.plist",
                                       "armature/spark/spark.ExportJson"));
  else
    ASSERT_TRUE(m->addArmatureFileInfo("armature/spark/spark.ExportJson"));
  Armature* a = Armature::create("spark");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->getName(), "spark");
  EXPECT_EQ(a->getAnimation()->getMovementCount(), 2);
  EXPECT_EQ(a->getContentSize(), Size(32, 64));
  EXPECT_EQ(a->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
  EXPECT_EQ(a->getFrameName(), "spark_0.png");
  // Nothing is playing yet, although the armature already has a size and shows its first frame.
  EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "");
}

INSTANTIATE_TEST_SUITE_P(Armature, ArmatureLoad,
                         testing::Values(LoadCase{"ExportJsonOnly", false},
                                         LoadCase{"PngPlistAndExportJson", true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ArmatureTest, UnknownArmaturesAndFilesAreRefused) {
  EXPECT_EQ(Armature::create("spark"), nullptr);  // nothing loaded yet
  EXPECT_TRUE(logged("no armature named spark"));
  EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/none.ExportJson"));
  EXPECT_TRUE(logged("armature/none.ExportJson not found"));
  ASSERT_NE(spark(), nullptr);
  // A name that merely begins with a registered one does not match.
  EXPECT_EQ(Armature::create("sparks"), nullptr);
}

TEST_F(ArmatureTest, MissingFramesAreSkippedAndTheMovementStillRuns) {
  const std::string json = writeTemp("odd.ExportJson", R"({
    "armature_data": [ { "name": "odd" } ],
    "animation_data": [ { "name": "odd", "mov_data": [
      { "name": "flash", "dr": 6, "frames": ["spark_9.png", "spark_2.png"] } ] } ] })");
  // Takes the pictures from the spark atlas and the movements from the temporary file, which does
  // not list an atlas itself.
  EXPECT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(
      "armature/spark/spark0.png", "armature/spark/spark0.plist", json));
  Armature* a = Armature::create("odd");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(logged("frame spark_9.png not found"));
  // The first name in the list has no frame, so the next one that exists is shown.
  EXPECT_EQ(a->getFrameName(), "spark_2.png");
  scene_->addChild(a);
  record(a);
  a->getAnimation()->playWithIndex(0);
  steps(10);
  // Without a frame_rate the file runs at 60 frames a second: 6 frames, 6 steps.
  EXPECT_EQ(events_, (std::vector<Event>{{1, Type::START, "flash"}, {6, Type::COMPLETE, "flash"}}));
}

struct PlayCase {
  const char* name;
  // As the rows show, a loop of 0 plays once, 1 repeats, and -1 leaves the choice to the
  // movement's own setting.
  int index, loop;
  // Divides the playing time: 30 steps become 15 at speed 2 and 60 at speed 0.5.
  float speed;
  // Larger in each row than the step of the last expected event, so that an event too many would
  // show up.
  int steps;
  std::vector<Event> expected;
};

void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class ArmaturePlay : public ArmatureTest, public testing::WithParamInterface<PlayCase> {};

TEST_P(ArmaturePlay, DeliversMovementEventsInOrder) {
  const PlayCase& c = GetParam();
  Armature* a = spark();
  ASSERT_NE(a, nullptr);
  record(a);
  a->getAnimation()->setSpeedScale(c.speed);
  a->getAnimation()->playWithIndex(c.index, -1, c.loop);
  EXPECT_TRUE(events_.empty());  // START comes from the frame step
  steps(c.steps);
  EXPECT_EQ(events_, c.expected);
  // The final state follows from the row itself: a list that ends in COMPLETE means the movement
  // is over, while one that ends in LOOP_COMPLETE means it is still playing.
  const bool once = !c.expected.empty() && c.expected.back().type == Type::COMPLETE;
  EXPECT_EQ(a->getAnimation()->isPlaying(), !once);
  EXPECT_EQ(a->getAnimation()->isComplete(), once);
}

// A movement takes its frames times 60/24, divided by the speed. The 12 frames of burst make 30
// steps, the 6 of glow make 15. Later passes follow without a gap, so glow reports at 15, 30 and
// 45, and START comes once and not on each pass.
INSTANTIATE_TEST_SUITE_P(
    Armature, ArmaturePlay,
    testing::Values(
        PlayCase{"OnceEndsAfterItsLength",
                 0,
                 0,
                 1,
                 40,
                 {{1, Type::START, "burst"}, {30, Type::COMPLETE, "burst"}}},
        PlayCase{"OwnLoopSettingLoops",
                 1,
                 -1,
                 1,
                 46,
                 {{1, Type::START, "glow"},
                  {15, Type::LOOP_COMPLETE, "glow"},
                  {30, Type::LOOP_COMPLETE, "glow"},
                  {45, Type::LOOP_COMPLETE, "glow"}}},
        PlayCase{"OwnOnceSettingPlaysOnce",
                 0,
                 -1,
                 1,
                 40,
                 {{1, Type::START, "burst"}, {30, Type::COMPLETE, "burst"}}},
        PlayCase{
            "LoopForcedOff", 1, 0, 1, 40, {{1, Type::START, "glow"}, {15, Type::COMPLETE, "glow"}}},
        PlayCase{"LoopForcedOn",
                 0,
                 1,
                 1,
                 61,
                 {{1, Type::START, "burst"},
                  {30, Type::LOOP_COMPLETE, "burst"},
                  {60, Type::LOOP_COMPLETE, "burst"}}},
        PlayCase{"DoubleSpeedHalvesTheTime",
                 0,
                 0,
                 2,
                 40,
                 {{1, Type::START, "burst"}, {15, Type::COMPLETE, "burst"}}},
        PlayCase{"HalfSpeedDoublesIt",
                 0,
                 0,
                 0.5f,
                 70,
                 {{1, Type::START, "burst"}, {60, Type::COMPLETE, "burst"}}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ArmatureTest, PlayByNameAndIgnoreUnknownMovements) {
  Armature* a = spark();
  ASSERT_NE(a, nullptr);
  ArmatureAnimation* anim = a->getAnimation();
  anim->play("glow");
  EXPECT_EQ(anim->getCurrentMovementID(), "glow");
  // An unknown name, the index 2 just past the two movements, and a negative index are each
  // ignored and leave glow as the current movement.
  anim->play("nope");
  anim->playWithIndex(2);
  anim->playWithIndex(-1);
  EXPECT_EQ(anim->getCurrentMovementID(), "glow");
  EXPECT_TRUE(logged("no movement nope"));
  EXPECT_TRUE(logged("no movement 2"));
}

TEST_F(ArmatureTest, PauseHoldsTheTimeAndStopEndsSilently) {
  Armature* a = spark();
  ASSERT_NE(a, nullptr);
  record(a);
  ArmatureAnimation* anim = a->getAnimation();
  anim->playWithIndex(0, -1, 0);
  steps(10);
  anim->pause();
  EXPECT_FALSE(anim->isPlaying());
  // These 20 steps do not count. Burst needs 30 and gets 10 before the pause and 20 after it, so
  // it completes at step 50 and not at 30.
  steps(20);
  anim->resume();
  steps(20);
  EXPECT_EQ(events_,
            (std::vector<Event>{{1, Type::START, "burst"}, {50, Type::COMPLETE, "burst"}}));

  events_.clear();
  anim->playWithIndex(1);
  steps(5);
  anim->stop();
  // Enough steps for two passes of glow, had it not been stopped after 5.
  steps(30);
  EXPECT_EQ(events_, (std::vector<Event>{{51, Type::START, "glow"}}));
  EXPECT_FALSE(anim->isPlaying());
  // A stopped movement is neither playing nor complete: complete means that it reached its end.
  EXPECT_FALSE(anim->isComplete());
}

struct ShownCase {
  // Counted from the start of the test. The values must rise from row to row, because the loop can
  // only step forward.
  int afterSteps;
  const char* frame;
};

TEST_F(ArmatureTest, ShowsTheFramesEvenlyOverTheMovement) {
  Armature* a = spark();
  ASSERT_NE(a, nullptr);
  a->setPosition(500, 300);
  a->getAnimation()->playWithIndex(0, -1, 0);
  // Four frames over 30 steps: 7.5 steps each; the last stays once the movement is over.
  const ShownCase cases[] = {{0, "spark_0.png"},  {7, "spark_0.png"},  {8, "spark_1.png"},
                             {15, "spark_2.png"}, {22, "spark_2.png"}, {23, "spark_3.png"},
                             {30, "spark_3.png"}, {45, "spark_3.png"}};
  for (const ShownCase& c : cases) {
    // Runs only the steps still missing to reach the row's count, which is none for the first row.
    steps(c.afterSteps - step_);
    EXPECT_EQ(a->getFrameName(), c.frame) << "after " << c.afterSteps;
  }
  // The frame is drawn centred on the armature's position.
  RenderQueue q;
  // Collects the draw commands of the scene; the armature's frame is the one thing in it to draw.
  Director::getInstance()->render(q);
  ASSERT_EQ(q.commands().size(), 1u);
  const DrawCommand& d = q.commands()[0];
  EXPECT_EQ(d.kind, DrawCommand::Kind::Image);
  EXPECT_EQ(d.source, Rect(96, 0, 32, 64));
  // The frame is 32 by 64, so it reaches 16 and 32 to each side of (500, 300): from (484, 268) to
  // (516, 332).
  EXPECT_TRUE(d.quad[0].equals(Vec2(484, 268)));
  EXPECT_TRUE(d.quad[2].equals(Vec2(516, 332)));
}

TEST_F(ArmatureTest, CallbackMayRemoveTheArmature) {
  // As the chest opening does: on the movement's end the armature takes itself off the scene.
  Armature* a = spark();
  ASSERT_NE(a, nullptr);
  int calls = 0;
  // Captured by value below, so that the callback owns some state that would be lost if it were
  // destroyed while still running.
  const std::string movement = "burst";
  a->getAnimation()->setMovementEventCallFunc(
      [&calls, movement](Armature* arm, Type t, const std::string& id) {
        if (t != Type::COMPLETE) {
          // Counts the START event, the first of the two calls expected.
          ++calls;
          return;
        }
        // Replacing the running callback while it runs is allowed too.
        arm->getAnimation()->setMovementEventCallFunc(nullptr);
        // The scene lets go of the armature here, so arm must not be used after this line.
        arm->getScene()->removeChildByName("spark");
        // The right name adds 1 to the 1 from START, which makes the expected 2. A spoiled id or
        // movement adds 100, so it cannot pass for a correct count.
        calls += id == movement ? 1 : 100;  // the callback's own state is still there
      });
  a->getAnimation()->playWithIndex(0, -1, 0);
  steps(30);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
  steps(30);  // the armature is gone; the frames go on
  EXPECT_EQ(calls, 2);
}

TEST_F(ArmatureTest, CallbackMayChainTheNextMovement) {
  Armature* a = spark();
  ASSERT_NE(a, nullptr);
  a->getAnimation()->setMovementEventCallFunc([&](Armature* arm, Type t, const std::string& id) {
    events_.push_back({step_, t, id});
    // Starts the next movement from inside the event that ends the last one. The ending must not
    // then overwrite the newly started movement.
    if (t == Type::COMPLETE) arm->getAnimation()->play("glow");
  });
  a->getAnimation()->playWithIndex(0, -1, 0);
  // The new movement's START comes with the next step, 31, which is also the first of its 15
  // steps, so its pass ends at step 45.
  steps(45);
  EXPECT_EQ(events_, (std::vector<Event>{{1, Type::START, "burst"},
                                         {30, Type::COMPLETE, "burst"},
                                         {31, Type::START, "glow"},
                                         {45, Type::LOOP_COMPLETE, "glow"}}));
}

}  // namespace
}  // namespace eng
