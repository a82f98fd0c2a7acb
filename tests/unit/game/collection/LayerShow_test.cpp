// The card display: its layout for one, three and ten slates, the staggered reveal, the owned
// mark and the glows, the empty answer, and the close button running the opener's action.
#include "collection/LayerShow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MenuScreenFixture.h"
#include "eng/Application.h"
#include "eng/SpriteFrame.h"

namespace {

// Drives the card display through the list of received slates in global(). A test fills that list
// with receive(), then show() creates the layer and puts it on the running scene, where pictures()
// and reveals() read back what appeared. The list must be filled first, because the tests look for
// the pictures straight after show(), before a frame has run.
class LayerShowTest : public MenuScreenFixture {
 protected:
  void SetUp() override {
    MenuScreenFixture::SetUp();
    auto& frames = eng::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("Item/layerdraw.plist"));
    for (int i = 1; i <= 11; ++i) {
      ASSERT_TRUE(frames.addSpriteFramesWithFile("Item/slateitem" + std::to_string(i) + ".plist"));
    }
    runPlainScene();
    // Comes last, so that the sounds counted by reveals() are those of the test itself and not of
    // the set-up.
    eng::AudioEngine::getInstance()->clearHistory();
  }
  void TearDown() override {
    global()->newSlates.clear();
    MenuScreenFixture::TearDown();
  }

  // Slates of the table, the nth marked as already owned when owned[n] is set.
  void receive(const std::vector<int>& ids, const std::vector<bool>& owned = {}) {
    global()->newSlates.clear();
    for (size_t k = 0; k < ids.size(); ++k) {
      const DataSlate* row = global()->getSlateById(ids[k]);
      // A fatal check inside a helper leaves only the helper: after an unknown id the test runs on
      // with the slates added so far.
      ASSERT_NE(row, nullptr) << ids[k];
      DataSlate slate = *row;
      // The size is tested first, so a short or empty owned list is never read past its end and
      // the slates beyond it count as new. With {false, true} the first slate is new and the
      // second owned.
      slate.setIsNew(k >= owned.size() || !owned[k]);
      global()->newSlates.push_back(slate);
    }
  }
  // Reports a failed creation with EXPECT, as a fatal ASSERT cannot be used in a function that
  // returns a value. Callers therefore check the pointer themselves.
  LayerShow* show() {
    LayerShow* layer = LayerShow::create();
    EXPECT_NE(layer, nullptr);
    if (layer) running()->addChild(layer, 10);
    return layer;
  }
  // Finds the slates by node name. The tests index the result, so they rely on the search giving
  // the slates in the order of newSlates.
  static std::vector<eng::Node*> pictures(eng::Node* root) {
    return eng::query::findAll(root,
                               [](const eng::Node* n) { return n->getName() == "showSlate"; });
  }
  // Each slate that appears plays this sound once, so the count tells how far the staggered reveal
  // has come.
  static int reveals() {
    const std::vector<std::string> paths = playedPaths();
    return static_cast<int>(std::count(paths.begin(), paths.end(), "audio/luckydraw.mp3"));
  }
};

TEST_F(LayerShowTest, OneSlateStandsAloneWithTheButtonAtAThirdOfTheHeight) {
  receive({5});
  LayerShow* layer = show();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getScroll(), nullptr);
  std::vector<eng::Node*> shown = pictures(layer);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->getPosition(), eng::Vec2(540, 1167));
  ASSERT_NE(layer->getCloseButton(), nullptr);
  EXPECT_EQ(layer->getCloseButton()->getParent(), layer);
  EXPECT_FLOAT_EQ(layer->getCloseButton()->getPositionY(), 0.35f * 1920);
  steps(40);
  EXPECT_FLOAT_EQ(shown[0]->getScale(), 1);
  EXPECT_EQ(reveals(), 1);
}

TEST_F(LayerShowTest, ThreeSlatesFillTwoRowsAndAppearInTurn) {
  receive({5, 75, 66});
  LayerShow* layer = show();
  ASSERT_NE(layer, nullptr);
  ASSERT_NE(layer->getScroll(), nullptr);
  std::vector<eng::Node*> shown = pictures(layer->getScroll()->getInnerContainer());
  ASSERT_EQ(shown.size(), 3u);
  // The columns stand at a quarter and three quarters of the 1080 width: 270 and 810.
  EXPECT_EQ(shown[0]->getPosition(), eng::Vec2(270, 840));
  EXPECT_EQ(shown[1]->getPosition(), eng::Vec2(810, 840));
  // Rows of 540 from the top of a 1080-high list; the third alone in the left column of the
  // second row.
  EXPECT_EQ(shown[2]->getPosition(), eng::Vec2(270, 360));
  // The third appears 0.44 s after the first: before that it is still unseen.
  step(0.40f);
  // At 0.40 s two slates have sounded and the third still has scale 0. The next 0.10 s brings the
  // total to 0.50 s, past the 0.44 s at which the third starts.
  EXPECT_EQ(reveals(), 2);
  EXPECT_FLOAT_EQ(shown[2]->getScale(), 0);
  step(0.10f);
  EXPECT_EQ(reveals(), 3);
}

TEST_F(LayerShowTest, TenSlatesMakeFiveRowsWithTheButtonNearTheBottom) {
  receive({5, 75, 66, 104, 107, 18, 52, 1, 2, 3});
  LayerShow* layer = show();
  ASSERT_NE(layer, nullptr);
  ASSERT_NE(layer->getScroll(), nullptr);
  // Two slates to a row make five rows for ten, and five rows of 540 give 2700.
  EXPECT_FLOAT_EQ(layer->getScroll()->getInnerContainerSize().height, 2700);
  EXPECT_EQ(pictures(layer).size(), 10u);
  ASSERT_NE(layer->getCloseButton(), nullptr);
  // With a list the button belongs to its inner container and scrolls with the slates, so its
  // height is a share of the 2700 and not of the screen: 0.07 × 2700 = 189.
  EXPECT_EQ(layer->getCloseButton()->getParent(), layer->getScroll()->getInnerContainer());
  EXPECT_FLOAT_EQ(layer->getCloseButton()->getPositionY(), 0.07f * 2700);
  // Every slate grown in, for a look at the display.
  steps(180);
  eng::FrameLoop loop;
  std::string error;
  EXPECT_TRUE(loop.screenshot("card_display.png", 0.5f, &error)) << error;
}

TEST_F(LayerShowTest, ASlateDrawnTwiceShowsTheOwnedMarkAndItsMofenTheSecondTime) {
  receive({75, 75}, {false, true});
  LayerShow* layer = show();
  ASSERT_NE(layer, nullptr);
  std::vector<eng::Node*> shown = pictures(layer);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(eng::query::byName(shown[0], "slateHave"), nullptr);
  ASSERT_NE(eng::query::byName(shown[1], "slateHave"), nullptr);
  // The cast gives null both for a missing node and for one that is not a label, so the single
  // check below covers both.
  auto* mofen = dynamic_cast<eng::Label*>(eng::query::byName(shown[1], "slateMofen"));
  ASSERT_NE(mofen, nullptr);
  EXPECT_EQ(mofen->getString(), std::to_string(global()->newSlates[1].getMofen()));
}

TEST_F(LayerShowTest, GlowsFollowTheLevelAndTheCreatureMark) {
  struct Case {
    int level;
    int attribute;
    bool glow;         // a glow node behind the picture
    bool glowPicture;  // that node shows a picture
  };
  // Level 1 has no glow, while levels 2 and 4 have one with a picture. At level 5 the attribute
  // decides: 6 and 13 give a picture, but 3 leaves a glow node without one.
  for (const Case& c : {Case{1, 6, false, false}, Case{2, 1, true, true}, Case{4, 3, true, true},
                        Case{5, 6, true, true}, Case{5, 13, true, true}, Case{5, 3, true, false}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " attribute " << c.attribute);
    // Starts each case from a fresh copy of the same slate, so only the level and attribute set
    // below differ between cases.
    receive({5});
    global()->newSlates[0].setSlateLevel(c.level);
    global()->newSlates[0].setAttributeID(c.attribute);
    LayerShow* layer = show();
    ASSERT_NE(layer, nullptr);
    std::vector<eng::Node*> shown = pictures(layer);
    ASSERT_EQ(shown.size(), 1u);
    auto* glow = dynamic_cast<eng::Sprite*>(eng::query::byName(shown[0], "slateGlow"));
    EXPECT_EQ(glow != nullptr, c.glow);
    if (glow) {
      // A negative order draws the child behind its parent, here the slate's picture.
      EXPECT_EQ(glow->getLocalZOrder(), -1);
      EXPECT_EQ(glow->getSpriteFrame() != nullptr, c.glowPicture);
    }
    // Takes the layer away before the next case adds its own, so the displays do not pile up on
    // the scene.
    layer->removeFromParent();
  }
}

TEST_F(LayerShowTest, AnEmptyAnswerSaysSoAndStillCloses) {
  global()->newSlates.clear();
  LayerShow* layer = show();
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(pictures(layer).empty());
  step();
  EXPECT_NE(labelWith("信息错误"), nullptr);
  ASSERT_NE(layer->getCloseButton(), nullptr);
  // The same height as for a single slate: without a list the button is placed by the screen, 0.35
  // × 1920 = 672.
  EXPECT_FLOAT_EQ(layer->getCloseButton()->getPositionY(), 0.35f * 1920);
}

TEST_F(LayerShowTest, TheButtonRunsTheCloseActionAndNothingBehindCanBeTouched) {
  int behind = 0;
  eng::ui::Button* under =
      eng::ui::Button::create("yxqda.png", "", "", eng::ui::Widget::TextureResType::PLIST);
  ASSERT_NE(under, nullptr);
  under->setPosition(eng::Vec2(540, 300));
  under->addTouchEventListener([&](eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type == eng::ui::Widget::TouchEventType::ENDED) ++behind;
  });
  running()->addChild(under);

  receive({5});
  int closed = 0;
  // Does not use show(), so that the close action is set before the layer joins the scene.
  LayerShow* layer = LayerShow::create();
  ASSERT_NE(layer, nullptr);
  layer->closeAction = [&] { ++closed; };
  running()->addChild(layer, 10);
  steps(40);
  // The close button stands at a height of 672, so a tap at 300 is aimed at the lower button
  // alone. That one lies at the default order, beneath the layer's 10.
  eng::input::tap(eng::Vec2(540, 300));
  steps(2);
  EXPECT_EQ(behind, 0);
  ASSERT_TRUE(eng::input::tapNode(layer->getCloseButton()));
  steps(2);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(ofType(running(), "LayerShow"), nullptr);
}

}  // namespace
