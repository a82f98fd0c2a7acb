// The achievements screen against a loopback server: the two lists and their tabs, the rows'
// progress and claim states, the red dots, and claims with their answers.
#include "collection/LayerHonor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "MenuScreenFixture.h"
#include "ReceivedPacket.h"
#include "collection/ItemHonor.h"
#include "eng/Input.h"
#include "ui/LayerLoad.h"
#include "wire/messages/Reward.h"

namespace {

using testsupport::LoopbackPeer;

// Drives the achievements screen through real taps while the test plays the server. Each test puts
// records straight into the global lists and then calls open(), so the screen is built from known
// data. A claim runs as a tap, a request read from the connection, a scripted answer, and frames
// stepped until the waiting layer is gone; only then are the rows checked. A stage claim is
// followed by a second exchange that fetches the achievements again, while a daily task claim ends
// with its own answer.
class LayerHonorTest : public MenuScreenFixture {
 protected:
  // The atlases are loaded before any screen exists because the tests compare sprites by frame
  // name. A failed load stops the setup, so later checks do not fail for an unrelated reason.
  void SetUp() override {
    MenuScreenFixture::SetUp();
    for (const char* atlas : {"Item/layerbook1.plist", "Item/layerdraw.plist"}) {
      ASSERT_TRUE(eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas));
    }
    global()->selfUser->setUserID(25);
    connect();
    scene_ = runPlainScene();
  }

  // `stage` is the zero-based index of the target being worked on and equals the number of targets
  // once every stage is claimed. Rewards alternate by index and grow by ten: three targets give 10
  // gold, 20 dianmond, 30 gold. The returned pointer stays good while the list grows, since the
  // list holds owning pointers, but not after the list is cleared.
  DataHonor* addAchievement(int id, std::vector<int> targets, int stage, int count) {
    auto a = std::make_unique<DataHonor>();
    a->setHonorType(1);
    a->setHonorID(id);
    a->setHonorDes("赢得%d场");
    for (size_t i = 0; i < targets.size(); ++i) {
      a->stageRewards.emplace_back(i % 2 == 0 ? "gold" : "dianmond", 10 * static_cast<int>(i + 1));
    }
    // Moved only after the loop above, which still needs the size of `targets`.
    a->stageTargets = std::move(targets);
    a->setCurrentStage(stage);
    a->setCurrentCount(count);
    global()->achievementList.push_back(std::move(a));
    return global()->achievementList.back().get();
  }
  // A daily task has a single target, and its claimed state is the finish flag rather than a stage
  // number.
  DataHonor* addDailyTask(int id, int target, int count, bool claimed = false) {
    auto t = std::make_unique<DataHonor>();
    t->setHonorType(2);
    t->setHonorID(id);
    t->setHonorDes("完成3场战斗");
    t->setReDay(150);
    t->stageTargets = {target};
    t->setCurrentCount(count);
    t->setHonorFinish(claimed);
    global()->dailyTaskList.push_back(std::move(t));
    return global()->dailyTaskList.back().get();
  }
  // The records must already be in the global lists. One frame is stepped so the screen is running
  // before a test taps it or reads it.
  void open(int type = LayerHonor::kDailyTasks) {
    honor_ = LayerHonor::createHonorLayer(type);
    ASSERT_NE(honor_, nullptr);
    scene_->addChild(honor_);
    step();
  }
  // The rows of the list shown, top first.
  std::vector<ItemHonor*> rows() const {
    std::vector<ItemHonor*> found;
    // Children that are not rows are skipped by the cast. Sorting by height then makes the index
    // match what a player sees, whatever order the children were added in.
    for (eng::Node* n : honor_->getScroll()->getInnerContainer()->getChildren()) {
      if (auto* row = dynamic_cast<ItemHonor*>(n)) found.push_back(row);
    }
    std::sort(found.begin(), found.end(),
              [](ItemHonor* a, ItemHonor* b) { return a->getPosition().y > b->getPosition().y; });
    return found;
  }
  // Null when no answer is awaited, so it shows both that a claim is under way and that its answer
  // has been handled.
  static eng::Node* waiting() { return ofType(running(), "LayerLoad"); }
  static bool buttonShown(const ItemHonor* row) { return row->getClaimButton()->isVisible(); }
  // A claim as a finger makes it on the row's button.
  void tapClaim(ItemHonor* row) {
    // The history is emptied first so that the comparison below proves the tap played exactly one
    // sound.
    eng::AudioEngine::getInstance()->clearHistory();
    ASSERT_TRUE(eng::input::tapNode(row->getClaimButton()));
    EXPECT_EQ(playedPaths(), std::vector<std::string>{"audio/6.mp3"});
  }
  // The achievements as the server answers 9001.
  void answerAchievements(std::vector<wire::msg::AchievementRow> rowsSent) {
    request(9001);
    // The serialized message begins with its four-byte number. answer() takes the number
    // separately, so only the bytes after it are passed on.
    const received::Bytes whole =
        received::bytesOf(wire::msg::in::GetAchieve{.rows = std::move(rowsSent)});
    answer(9002, std::vector<uint8_t>(whole.begin() + 4, whole.end()));
    ASSERT_TRUE(stepUntil([] { return waiting() == nullptr; }));
  }
  bool claimedTextShown() { return labelWith("领取奖励成功") != nullptr; }

  eng::Scene* scene_ = nullptr;
  LayerHonor* honor_ = nullptr;
};

// Rows are 257 high and placed by their centres, so the first sits 128.5 below the top of the
// inner container. Five daily rows fill 5 * 257 = 1285, exactly the height of the view, with
// centres running from 1156.5 down to 128.5.
TEST_F(LayerHonorTest, TheListsSitInTheFrameUnderTwoTabs) {
  for (int i = 0; i < 5; ++i) addDailyTask(i + 1, 3, 0);
  for (int i = 0; i < 3; ++i) addAchievement(i + 1, {5, 10}, 0, 0);
  open();
  eng::ui::ScrollView* list = honor_->getScroll();
  EXPECT_EQ(list->getContentSize(), eng::Size(1042, 1285));
  EXPECT_EQ(list->getPosition(), eng::Vec2(19, 0.49f * 1920 - 634));
  EXPECT_FALSE(list->isScrollBarEnabled());
  EXPECT_EQ(list->getInnerContainerSize(), eng::Size(1042, 1285));
  ASSERT_EQ(rows().size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(rows()[i]->getPosition(), eng::Vec2(521, 1285 - 128.5f - 257 * i)) << i;
    EXPECT_EQ(rows()[i]->getHonor(), global()->dailyTaskList[i].get());
  }
  EXPECT_EQ(eng::query::byFrame(honor_, "kuang.png")->getPosition(), eng::Vec2(540, 0.49f * 1920));

  eng::MenuItemToggle* daily = honor_->getDailyTab();
  eng::MenuItemToggle* achievements = honor_->getAchievementTab();
  EXPECT_EQ(daily->getPosition(), eng::Vec2(0.2f * 1080, 0.86f * 1920));
  EXPECT_EQ(achievements->getPosition(), eng::Vec2(0.5f * 1080, 0.86f * 1920));
  EXPECT_EQ(daily->getFrameName(), "lan2.png");
  EXPECT_FALSE(daily->isEnabled());
  EXPECT_EQ(achievements->getFrameName(), "hui1.png");
  EXPECT_TRUE(achievements->isEnabled());

  // The achievements tab: its rows in the taller list, and the tabs' looks swapped.
  eng::AudioEngine::getInstance()->clearHistory();
  // The tab of the list on show is disabled, so only the other one can be tapped. The achievements
  // list has an inner height of 4883, which is 19 rows of 257, even though only three records
  // exist here.
  ASSERT_TRUE(eng::input::tapNode(achievements));
  EXPECT_EQ(playedPaths(), std::vector<std::string>{"audio/treasure.mp3"});
  EXPECT_EQ(list->getInnerContainerSize(), eng::Size(1042, 4883));
  ASSERT_EQ(rows().size(), 3u);
  EXPECT_EQ(rows()[0]->getPosition(), eng::Vec2(521, 4883 - 128.5f));
  EXPECT_EQ(rows()[0]->getHonor(), global()->achievementList[0].get());
  EXPECT_EQ(achievements->getFrameName(), "lan2.png");
  EXPECT_FALSE(achievements->isEnabled());
  EXPECT_EQ(daily->getFrameName(), "hui1.png");
  EXPECT_TRUE(daily->isEnabled());
  // The list starts at its top.
  EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 0);

  // Going back must bring the five daily rows again and swap both tab pictures, not just the
  // tapped one.
  ASSERT_TRUE(eng::input::tapNode(daily));
  EXPECT_EQ(rows().size(), 5u);
  EXPECT_EQ(daily->getFrameName(), "lan2.png");
  EXPECT_EQ(achievements->getFrameName(), "hui1.png");
}

// Seven rows need 7 * 257 = 1799, more than the 1285 of the view. The last centre is then 1799 -
// 128.5 - 6 * 257 = 128.5, half a row above the bottom edge, so the last row is wholly inside.
TEST_F(LayerHonorTest, AListLongerThanTheUsualOneGrowsSoEveryRowCanBeReached) {
  for (int i = 0; i < 7; ++i) addDailyTask(i + 1, 3, 0);
  open();
  const float height = honor_->getScroll()->getInnerContainerSize().height;
  EXPECT_EQ(height, 257.0f * 7);
  EXPECT_FLOAT_EQ(rows().back()->getPosition().y, 128.5f);
}

TEST_F(LayerHonorTest, TheProgressDecidesBetweenTheButtonAndTheCheckMark) {
  struct Case {
    int target, count;
    bool claimed;
    float percent;
    bool buttonShown, buttonEnabled, checkShown;
  };
  // The percentage is count over target, held at 100: 4 of 5 gives 80, and 9 of 5 would give 180
  // but shows 100. A zero target must give a full bar without dividing by zero.
  const Case cases[] = {
      {5, 4, false, 80, true, false, false},  // one below the target
      {5, 5, false, 100, true, true, false},  // the count equal to the target completes
      {5, 9, false, 100, true, true, false},  // the bar stops at full
      {5, 5, true, 100, false, true, false},  // claimed
      {0, 0, false, 100, true, true, false},  // a target of nothing is done at once
  };
  // Every record gets the same id. That does no harm because the rows keep the order of the list,
  // and row i is matched to case i by position.
  for (const Case& c : cases) addDailyTask(1, c.target, c.count, c.claimed);
  open();
  ASSERT_EQ(rows().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    const ItemHonor* row = rows()[i];
    EXPECT_FLOAT_EQ(row->getProgressBar()->getPercentage(), c.percent);
    EXPECT_EQ(row->getProgressLabel()->getString(),
              std::to_string(c.count) + "/" + std::to_string(c.target));
    EXPECT_EQ(buttonShown(row), c.buttonShown);
    // Once a reward is claimed the button is hidden, so whether it is enabled no longer matters
    // and is not checked.
    if (c.buttonShown) {
      EXPECT_EQ(row->getClaimButton()->isEnabled(), c.buttonEnabled);
    }
    EXPECT_EQ(row->getCheckMark()->isVisible(), c.claimed);
    EXPECT_EQ(row->getDescription()->getString(), "完成3场战斗");
    EXPECT_EQ(row->getRewardLabel()->getString(), "150");
    EXPECT_EQ(row->getRewardIcon()->getFrameName(), "tubiao-gold.png");
  }
}

TEST_F(LayerHonorTest, AnAchievementShowsItsStageAndPastTheLastOneStaysFullAndClaimed) {
  struct Case {
    int stage, count;
    const char* description;
    const char* progress;
    const char* icon;
    bool claimed;
  };
  // With targets 1, 10 and 50, stage 1 reads the second target and the second reward, hence 2/10
  // and the dianmond icon. Stage 3 equals the number of targets, so the last one is shown as 50/50
  // although the count is 40. Stage 9 gives the same even with a count of 0, and stage -2 is read
  // as stage 0.
  const Case cases[] = {
      {0, 2, "赢得1场", "2/1", "tubiao-gold.png", false},
      {1, 2, "赢得10场", "2/10", "tubiao-dianmond.png", false},
      // Every stage claimed: the last stage, full, with the check mark.
      {3, 40, "赢得50场", "50/50", "tubiao-gold.png", true},
      // Stages outside the table are read as its nearest end.
      {9, 0, "赢得50场", "50/50", "tubiao-gold.png", true},
      {-2, 0, "赢得1场", "0/1", "tubiao-gold.png", false},
  };
  for (const Case& c : cases) addAchievement(1, {1, 10, 50}, c.stage, c.count);
  open(LayerHonor::kAchievements);
  ASSERT_EQ(rows().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    const ItemHonor* row = rows()[i];
    EXPECT_EQ(row->getDescription()->getString(), c.description);
    EXPECT_EQ(row->getProgressLabel()->getString(), c.progress);
    EXPECT_EQ(row->getRewardIcon()->getFrameName(), c.icon);
    EXPECT_EQ(row->getCheckMark()->isVisible(), c.claimed);
    EXPECT_EQ(buttonShown(row), !c.claimed);
  }
  // The description is a format string: %d takes the target and a doubled percent sign comes out
  // as one.
  EXPECT_EQ(ItemHonor::stageDescription("占领%d个格子 100%%", 30), "占领30个格子 100%");
}

TEST_F(LayerHonorTest, RedDotsMarkTheTabsWithARewardWaiting) {
  struct Case {
    int dailyCount;
    bool dailyClaimed;
    int stage, count;
    bool dailyDot, achievementDot;
  };
  // A dot needs a reward that is reached and not yet claimed. In the second case the daily task
  // stands at 2 of 3, while stage 1 has its target of 5 met by a count of 5. In the third the task
  // is already claimed and stage 2 lies past the two targets, so a count of 99 earns nothing.
  const Case cases[] = {
      {3, false, 0, 0, true, false},
      {2, false, 1, 5, false, true},
      {3, true, 2, 99, false, false},  // past the last stage: nothing to claim
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dailyCount);
    // Clearing destroys the records, and rows point at them. The screen of the previous round was
    // removed at the end of the loop body, before this happens.
    global()->dailyTaskList.clear();
    global()->achievementList.clear();
    addDailyTask(1, 3, c.dailyCount, c.dailyClaimed);
    addAchievement(1, {1, 5}, c.stage, c.count);
    // Opened on the achievements tab: the daily dot still shows.
    open(LayerHonor::kAchievements);
    eng::Node* dailyDot = honor_->getChildByName("RedDotaForDailyAchieve");
    eng::Node* achievementDot = honor_->getChildByName("RedDotForAchieve");
    // A dot that is not due is absent from the tree rather than hidden, so the lookup by name
    // returns null.
    EXPECT_EQ(dailyDot != nullptr, c.dailyDot);
    EXPECT_EQ(achievementDot != nullptr, c.achievementDot);
    if (dailyDot) {
      EXPECT_EQ(dailyDot->getPosition(), eng::Vec2(0.3f * 1080, 0.88f * 1920));
      EXPECT_EQ(dailyDot->getLocalZOrder(), 10);
      EXPECT_EQ(dailyDot->getFrameName(), "xiaohongdian.png");
    }
    if (achievementDot) {
      EXPECT_EQ(achievementDot->getPosition(), eng::Vec2(0.6f * 1080, 0.88f * 1920));
    }
    // From here `honor_` must not be used until the next open() gives it a new screen.
    honor_->removeFromParent();
  }
}

// The request carries the achievement's id at byte 12 and the stage at byte 14, counted from one,
// so stage index 0 is sent as 1. After the claim is accepted, the fresh achievements move the
// existing record to stage 1, and a new row is built for that same record.
TEST_F(LayerHonorTest, AClaimedStageBecomesTheNextStageInTheSamePlace) {
  DataHonor* record = addAchievement(4, {1, 10}, 0, 3);
  open(LayerHonor::kAchievements);
  ItemHonor* row = rows().at(0);
  // Copied before the claim because the row is replaced, and the old pointer may not be followed
  // afterwards.
  const eng::Vec2 place = row->getPosition();
  tapClaim(row);
  ASSERT_NE(waiting(), nullptr);
  EXPECT_EQ(waiting()->getLocalZOrder(), 30);
  std::vector<uint8_t> claim = request(9005);
  EXPECT_EQ(LoopbackPeer::shortAt(claim, 12), 4);
  EXPECT_EQ(LoopbackPeer::shortAt(claim, 14), 1);
  answer(9006, code(0));
  answerAchievements({{4, 1, 3}});
  EXPECT_TRUE(claimedTextShown());
  ASSERT_EQ(rows().size(), 1u);
  ItemHonor* next = rows()[0];
  EXPECT_NE(next, row);
  EXPECT_EQ(next->getHonor(), record);
  EXPECT_EQ(next->getPosition(), place);
  EXPECT_EQ(next->getDescription()->getString(), "赢得10场");
  // The new stage needs 10 and the count is still 3, so its button is there but cannot be pressed.
  EXPECT_FALSE(next->getClaimButton()->isEnabled());
}

// Stage index 1 is the last of two, so the claim sends 2. The answer then puts the stage at 2,
// equal to the number of targets, which must also set the record's finish flag.
TEST_F(LayerHonorTest, ClaimingTheLastStageLeavesTheCheckMarkAndNoButton) {
  addAchievement(4, {1, 10}, 1, 12);
  open(LayerHonor::kAchievements);
  tapClaim(rows().at(0));
  EXPECT_EQ(LoopbackPeer::shortAt(request(9005), 14), 2);
  answer(9006, code(0));
  answerAchievements({{4, 2, 12}});
  EXPECT_TRUE(claimedTextShown());
  ASSERT_EQ(rows().size(), 1u);
  EXPECT_TRUE(rows()[0]->getCheckMark()->isVisible());
  EXPECT_FALSE(buttonShown(rows()[0]));
  EXPECT_TRUE(global()->achievementList[0]->getHonorFinish());
}

// The achievements are requested even after a refusal, so two answers arrive and the second is a
// good one. Success must be judged by the first, the claim's own code; otherwise the reward text
// would appear for a reward that was not paid.
TEST_F(LayerHonorTest, ARefusedStageClaimChangesNothingThoughTheAchievementsArrive) {
  addAchievement(4, {1, 10}, 0, 3);
  open(LayerHonor::kAchievements);
  ItemHonor* row = rows().at(0);
  tapClaim(row);
  request(9005);
  answer(9006, code(3));
  // The achievements that follow are answered well; the claim still was not paid.
  answerAchievements({{4, 0, 3}});
  EXPECT_FALSE(claimedTextShown());
  ASSERT_EQ(rows().size(), 1u);
  // This check has to stop the test when it fails, because the next line follows the old row
  // pointer.
  ASSERT_EQ(rows()[0], row) << "the row was rebuilt";
  EXPECT_TRUE(buttonShown(row));
}

// A daily claim sends the task's id at byte 12, and no new list is fetched after the answer. The
// row is therefore updated in place, which is why the same pointer serves for both the refused
// claim and the accepted one.
TEST_F(LayerHonorTest, AClaimedDailyTaskShowsItsCheckMarkAndARefusedOneKeepsItsButton) {
  addDailyTask(2, 1, 1);
  open();
  ItemHonor* row = rows().at(0);
  tapClaim(row);
  EXPECT_EQ(LoopbackPeer::shortAt(request(9007), 12), 2);
  answer(9008, code(3));
  ASSERT_TRUE(stepUntil([] { return waiting() == nullptr; }));
  EXPECT_FALSE(claimedTextShown());
  EXPECT_TRUE(buttonShown(row));
  EXPECT_FALSE(row->getCheckMark()->isVisible());

  // A second tap works only if the refusal left the button visible and enabled and took the
  // waiting layer away.
  tapClaim(row);
  request(9007);
  answer(9008, code(0));
  ASSERT_TRUE(stepUntil([] { return waiting() == nullptr; }));
  EXPECT_TRUE(claimedTextShown());
  EXPECT_FALSE(buttonShown(row));
  EXPECT_TRUE(row->getCheckMark()->isVisible());
  EXPECT_TRUE(global()->dailyTaskList[0]->getHonorFinish());
}

}  // namespace
