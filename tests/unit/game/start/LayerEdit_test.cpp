// The loading layer: its bar through the atlas loads and the final run, and where the login
// answer sends the player.
#include "start/LayerEdit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppScreenFixture.h"
#include "eng/SceneQuery.h"
#include "menus/SceneMenu.h"
#include "ui/LayerLoad.h"

namespace {

class LayerEditTest : public AppScreenFixture {
 protected:
  void SetUp() override {
    AppScreenFixture::SetUp();
    loadMenuAtlas();
    scene_ = runPlainScene();
  }
  LayerEdit* addEdit() {
    LayerEdit* edit = LayerEdit::createLayerEdit();
    EXPECT_NE(edit, nullptr);
    if (edit) scene_->addChild(edit, 1);
    return edit;
  }
  // Slots that build a named layer and count how often they were asked.
  void fillSlots() {
    ScreenFactories::loginLayer() = [this] { return named("login", logins_); };
    ScreenFactories::nicknameLayer() = [this] { return named("nickname", nicknames_); };
    ScreenFactories::menuBars() = [] { return eng::Layer::create(); };
  }
  static eng::Node* named(const char* name, int& count) {
    ++count;
    eng::Layer* layer = eng::Layer::create();
    layer->setName(name);
    return layer;
  }

  eng::Scene* scene_ = nullptr;
  int logins_ = 0;
  int nicknames_ = 0;
};

TEST_F(LayerEditTest, TheBarFollowsTheLoadsThenRunsToTheEndAndHides) {
  fillSlots();
  LayerEdit* edit = addEdit();
  ASSERT_NE(edit, nullptr);
  eng::ProgressTimer* bar = edit->getBar();
  EXPECT_EQ(bar->getPercentage(), 23);
  EXPECT_EQ(bar->getFrameName(), "qwerqwer.png");
  EXPECT_EQ(bar->getMidpoint(), eng::Vec2(0, 0));
  EXPECT_EQ(bar->getBarChangeRate(), eng::Vec2(1, 0));
  EXPECT_EQ(bar->getAnchorPoint(), eng::Vec2(0, 0));
  EXPECT_EQ(bar->getPosition(), eng::Vec2(0, 0));
  ASSERT_EQ(edit->getAtlasNames().size(), 22u);

  int lastCount = 0;
  ASSERT_TRUE(stepUntil([&] {
    if (edit->getLoadedCount() != lastCount && edit->getLoadedCount() < 22) {
      lastCount = edit->getLoadedCount();
      EXPECT_EQ(bar->getPercentage(), lastCount);
    }
    return edit->getLoadedCount() == 22;
  }));
  // The final run: five points a frame up to 100, nothing before it ends. (Its first frame
  // may be the one the last atlas came in on.)
  if (bar->getPercentage() == 22) step();
  std::vector<float> run;
  while (bar->isVisible() && run.size() < 40) {
    run.push_back(bar->getPercentage());
    EXPECT_EQ(logins_, 0);
    step();
  }
  ASSERT_FALSE(bar->isVisible());
  EXPECT_EQ(bar->getPercentage(), 100);
  ASSERT_FALSE(run.empty());
  EXPECT_LE(run.size(), 21u);
  for (size_t i = 1; i < run.size(); ++i) EXPECT_EQ(run[i] - run[i - 1], 5) << i;
  EXPECT_EQ(logins_, 1);
  EXPECT_NE(edit->getChildByName("login"), nullptr);
  steps(30);
  EXPECT_EQ(logins_, 1);
}

// A token login nobody answers (the server is gone, or refused it without a word): once the
// waiting layer gives up, the login button is back, so the player is never left with nothing.
TEST_F(LayerEditTest, AnUnansweredTokenLoginGivesTheLoginButtonBack) {
  fillSlots();
  global()->sdkSid = "dev.0123";
  LayerEdit* edit = addEdit();
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(stepUntil([&] { return !edit->getBar()->isVisible(); }));
  ASSERT_NE(
      eng::query::findFirst(
          edit, [](const eng::Node* n) { return dynamic_cast<const LayerLoad*>(n) != nullptr; }),
      nullptr);
  EXPECT_EQ(logins_, 0);
  steps(20 * 60 + 10);
  EXPECT_EQ(
      eng::query::findFirst(
          edit, [](const eng::Node* n) { return dynamic_cast<const LayerLoad*>(n) != nullptr; }),
      nullptr);
  EXPECT_EQ(logins_, 1);
  EXPECT_NE(edit->getChildByName("login"), nullptr);
}

TEST_F(LayerEditTest, TheLoginAnswerLeadsToTheScreenTheAccountNeeds) {
  struct Case {
    int id;
    const char* name;
    const char* lands;  // "login", "nickname" or "menu"
  };
  const Case cases[] = {
      {0, "", "login"},     {-3, "dora", "login"}, {25, "bob", "menu"},
      {31, "", "nickname"}, {1, "鲍勃", "menu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " " << c.name);
    scene_ = runPlainScene();
    step();
    fillSlots();
    LayerEdit* edit = addEdit();
    ASSERT_NE(edit, nullptr);
    global()->selfUser->setUserID(c.id);
    global()->selfUser->setUserName(c.name);
    logins_ = nicknames_ = 0;

    edit->loginContinuation();
    step();
    const std::string lands = c.lands;
    EXPECT_EQ(logins_, lands == "login" ? 1 : 0);
    EXPECT_EQ(nicknames_, lands == "nickname" ? 1 : 0);
    if (lands == "menu") {
      auto* menu = dynamic_cast<SceneMenu*>(director()->getRunningScene());
      ASSERT_NE(menu, nullptr);
      EXPECT_NE(menu->getChildByTag(38), nullptr);
    } else {
      EXPECT_EQ(director()->getRunningScene(), scene_);
      EXPECT_NE(edit->getChildByName(lands), nullptr);
    }
  }
}

TEST_F(LayerEditTest, AMissingScreenIsLoggedAndTheLoadingScreenStays) {
  struct Case {
    int id;
    const char* name;
    const char* logged;
  };
  const Case cases[] = {
      {0, "", "LayerLogin is not part of this build"},
      {31, "", "LayerNickname is not part of this build"},
      {25, "bob", "LayerMenuUI is not part of this build"},
  };
  LayerEdit* edit = addEdit();
  ASSERT_NE(edit, nullptr);
  const size_t children = edit->getChildrenCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    global()->selfUser->setUserID(c.id);
    global()->selfUser->setUserName(c.name);
    edit->loginContinuation();
    step();
    EXPECT_TRUE(logHas(c.logged));
    EXPECT_EQ(director()->getRunningScene(), scene_);
    EXPECT_EQ(edit->getChildrenCount(), children);
  }
}

}  // namespace
