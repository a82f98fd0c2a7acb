// The turn banner: its picture by side, the round number on it, its sound, and how it pops
// up and goes.
#include "battle/ItemGround.h"

#include <gtest/gtest.h>

#include <vector>

#include "AppScreenFixture.h"
#include "eng/AudioEngine.h"
#include "eng/Label.h"
#include "eng/SceneQuery.h"

namespace {

// The banner is complete before it joins a scene: picture, sound and round label are checked on
// the loose node, and the pop-up is then followed by stepping the loop at 1/60 s.
class ItemGroundTest : public AppScreenFixture {};

TEST_F(ItemGroundTest, BannerPopsUpWithTheRoundAndGoes) {
  struct Case {
    GameState state;
    int number;
    const char* picture;
  };
  for (const Case& c :
       {Case{GAME_SELF, 3, "ground_self.png"}, Case{GAME_OPPO, 11, "ground_oppo.png"}}) {
    SCOPED_TRACE(c.picture);
    eng::Scene* scene = runPlainScene();
    // Clearing the history lets the count of one below stand for this banner's sound alone, in the
    // second round of the loop too.
    eng::AudioEngine::getInstance()->clearHistory();
    ItemGround* ground = ItemGround::createGround(c.state, c.number);
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->getFrameName(), c.picture);
    const auto sounds = eng::AudioEngine::getInstance()->history();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_TRUE(sounds[0].path.ends_with("audio/9.mp3"));

    auto* round = dynamic_cast<eng::Label*>(eng::query::byText(ground, std::to_string(c.number)));
    ASSERT_NE(round, nullptr);
    EXPECT_TRUE(round->isBMFont());
    EXPECT_TRUE(round->getFontFile().ends_with("numbers/num_ground.fnt"));
    const eng::Size size = ground->getContentSize();
    EXPECT_TRUE(round->getPosition().equals(eng::Vec2(0.5f * size.width, 0.95f * size.height)));

    scene->addChild(ground);
    EXPECT_FLOAT_EQ(ground->getScale(), 0);
    steps(12);  // 0.2 s
    EXPECT_NEAR(ground->getScale(), 1.1f, 0.01f);
    steps(6);  // and 0.1 s more
    EXPECT_NEAR(ground->getScale(), 1.0f, 0.01f);
    // This makes 48 steps, 0.8 s in all. The banner's life is 0.2 + 0.1 + 0.6 = 0.9 s, or 54
    // steps, so the next 8 steps carry it past the end.
    steps(30);
    EXPECT_EQ(ground->getParent(), scene) << "it stays 0.6 s";
    steps(8);
    // The scene is searched by frame name because the pointer may be dangling once the banner has
    // been removed.
    EXPECT_EQ(eng::query::byFrame(scene, c.picture), nullptr);
  }
}

TEST_F(ItemGroundTest, NoBannerForAnotherState) {
  // The value 3 belongs to neither side, so there is no picture to choose and the result is null.
  EXPECT_EQ(ItemGround::createGround(static_cast<GameState>(3), 1), nullptr);
  EXPECT_TRUE(logHas("no banner for state 3"));
}

}  // namespace
