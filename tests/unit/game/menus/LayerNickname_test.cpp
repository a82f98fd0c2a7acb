// The nickname layer: what a typed name must pass before it is sent, the taken-name notice,
// and an accepted name leading to the menu.
#include "menus/LayerNickname.h"

#include <gtest/gtest.h>

#include <ostream>

#include "MenuScreenFixture.h"
#include "menus/LayerMenuUI.h"
#include "ui/LayerLoad.h"

namespace {

// The layer stands on a plain scene with a connected test peer, and every test goes in through
// typeAndConfirm. A refused name ends in a notice on screen and a silent peer. A sent name shows
// up as request 1007 with a waiting layer over the screen, and the test then plays the server with
// a 1008 answer. An accepted name needs the player data and the chests as well before the menu
// opens.
class LayerNicknameTest : public MenuScreenFixture {
 protected:
  void SetUp() override {
    MenuScreenFixture::SetUp();
    // Needed once an accepted name builds the menu scene; the name tests before that point do not
    // reach it.
    ScreenFactories::menuBars() = [] { return LayerMenuUI::create(); };
    connect();
    // sentName expects this id in each request, so the two numbers must change together.
    global()->selfUser->setUserID(63);
    scene_ = runPlainScene();
    layer_ = LayerNickname::create();
    ASSERT_NE(layer_, nullptr);
    scene_->addChild(layer_);
    step();
  }
  // Typing adds to what the box already holds. A second call with "y" after "Gwen" therefore
  // confirms "Gweny".
  void typeAndConfirm(const std::string& name) {
    ASSERT_TRUE(eng::input::tapNode(layer_->getNameBox()));
    eng::input::typeText(name);
    step();
    ASSERT_TRUE(eng::input::tapNode(layer_->getConfirmButton()));
  }
  // The name of a 1007 request (after its player id and the string's length).
  static std::string sentName(const std::vector<uint8_t>& packet) {
    // The player id starts at byte 8 and the name runs from byte 14 to the end, so the packet must
    // be at least 14 bytes long.
    EXPECT_EQ(Peer::intAt(packet, 8), 63);
    return std::string(packet.begin() + 14, packet.end());
  }
  static eng::Node* waiting() { return ofType(running(), "LayerLoad"); }

  eng::Scene* scene_ = nullptr;
  LayerNickname* layer_ = nullptr;
};

TEST_F(LayerNicknameTest, TheNameBoxIsSetUpForANickname) {
  eng::ui::EditBox* box = layer_->getNameBox();
  EXPECT_EQ(box, layer_->getChildByTag(10));
  EXPECT_EQ(box->getName(), "Nickname");
  EXPECT_EQ(box->getContentSize(), eng::Size(410, 81));
  EXPECT_EQ(box->getPosition(), eng::Vec2(545, 0.495f * 1920));
  // Compares the characters; EXPECT_EQ on C strings would compare their addresses.
  EXPECT_STREQ(box->getPlaceHolder(), "名字");
  EXPECT_EQ(box->getPlaceholderFontColor(), eng::Color4B(eng::Color3B::GREEN, 255));
  // This limit counts characters, while the check on confirming counts bytes, so a name can fit
  // the box and still be too long.
  EXPECT_EQ(box->getMaxLength(), 12);
  EXPECT_EQ(box->getReturnType(), eng::ui::EditBox::KeyboardReturnType::DONE);
  EXPECT_EQ(box->getInputMode(), eng::ui::EditBox::InputMode::SINGLE_LINE);
}

// Which notice a name gets. kNone means only that no notice appears, not that the name is sent: an
// empty name is dropped without a word.
enum class Refusal { kNone, kFiltered, kTooLong };

struct NameCase {
  const char* name;
  const char* typed;
  const char* sent;  // null: nothing goes to the server
  Refusal refusal;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class NicknameRulesTest : public LayerNicknameTest, public testing::WithParamInterface<NameCase> {};

TEST_P(NicknameRulesTest, OnlyAShortCleanNameIsSent) {
  const NameCase c = GetParam();
  typeAndConfirm(c.typed);
  const std::string filtered = global()->texts[58];
  // Both notices are checked in every case, so a name that raises the wrong one, or both, fails as
  // well.
  EXPECT_EQ(labelWith(filtered) != nullptr, c.refusal == Refusal::kFiltered);
  EXPECT_EQ(labelWith("名字太长") != nullptr, c.refusal == Refusal::kTooLong);
  if (c.refusal != Refusal::kNone) {
    eng::Label* text = labelWith(c.refusal == Refusal::kFiltered ? filtered : "名字太长");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getPosition(), eng::Vec2(540, 960));
    EXPECT_EQ(text->getFontSize(), 50);
    EXPECT_EQ(text->getColor(), eng::Color3B::WHITE);
  }
  if (!c.sent) {
    // No waiting layer may stay up for a name that was not sent, since no answer would come to
    // take it away.
    EXPECT_EQ(waiting(), nullptr);
    EXPECT_TRUE(peer_.quietFor(0.2));
    return;
  }
  EXPECT_EQ(sentName(request(1007)), c.sent);
  ASSERT_NE(waiting(), nullptr);
  EXPECT_EQ(waiting()->getLocalZOrder(), 10);
}

// A Chinese character takes three bytes in UTF-8, so six of them make 18 bytes and pass. One more
// Latin letter makes 19 bytes and fails, although seven characters are well within the box limit.
// Of the sixteen letters in the last row the box keeps twelve, and those twelve bytes pass.
INSTANTIATE_TEST_SUITE_P(
    Names, NicknameRulesTest,
    testing::Values(NameCase{"Empty", "", nullptr, Refusal::kNone},
                    // A filtered word anywhere inside the name.
                    NameCase{"FilteredInside", "小GM王", nullptr, Refusal::kFiltered},
                    NameCase{"FilteredInLatin", "myadmin1", nullptr, Refusal::kFiltered},
                    // 18 bytes (six Chinese characters) go, 19 do not.
                    NameCase{"EighteenBytes", "春夏秋冬山水", "春夏秋冬山水", Refusal::kNone},
                    NameCase{"NineteenBytes", "春夏秋冬山水a", nullptr, Refusal::kTooLong},
                    // The box takes twelve characters at most.
                    NameCase{"BoxTakesTwelve", "abcdefghijklmnop", "abcdefghijkl", Refusal::kNone}),
    [](const testing::TestParamInfo<NameCase>& p) { return std::string(p.param.name); });

TEST_F(LayerNicknameTest, ATakenNameIsToldInRedForTwoSecondsAndTheLayerStays) {
  typeAndConfirm("Gwen");
  request(1007);
  // Result code 2 means that the name is taken.
  answer(1008, code(2));
  ASSERT_TRUE(stepUntil([] { return labelWith("昵称重复") != nullptr; }));
  eng::Label* taken = labelWith("昵称重复");
  // The notice hangs on the scene and not on the nickname layer. The waiting layer must be gone by
  // now so that the player can try again.
  EXPECT_EQ(taken->getParent(), running());
  EXPECT_EQ(taken->getLocalZOrder(), 90);
  EXPECT_EQ(taken->getColor(), eng::Color3B::RED);
  EXPECT_EQ(taken->getFontSize(), 30);
  EXPECT_EQ(taken->getPosition(), eng::Vec2(540, 0.53f * 1920));
  EXPECT_EQ(waiting(), nullptr);
  EXPECT_EQ(layer_->getParent(), scene_);

  // At 60 frames a second the two seconds are 120 frames. The notice must still be there after 110
  // and be gone after 125, which leaves some room on both sides.
  steps(110);
  EXPECT_NE(labelWith("昵称重复"), nullptr);
  steps(15);
  EXPECT_EQ(labelWith("昵称重复"), nullptr);

  // Another name goes out.
  typeAndConfirm("y");
  // The refused name stayed in the box, so the new letter is added to it.
  EXPECT_EQ(sentName(request(1007)), "Gweny");
}

TEST_F(LayerNicknameTest, AnAcceptedNameOpensTheMenuAfterThePlayerData) {
  typeAndConfirm("Hana");
  request(1007);
  answer(1008, code(0));
  // An accepted name raises nothing yet: the player data comes first.
  steps(20);
  // The waiting layer has to stay up between the accepted name and the menu, or the player could
  // confirm a second time.
  EXPECT_NE(waiting(), nullptr);
  // The order matters: the player data makes the client ask for the chests with 10001, and the
  // menu scene comes only after those have arrived.
  sendPlayerData("Hana");
  request(10001);
  sendChests();
  ASSERT_TRUE(stepUntil([] { return runningType() == "SceneMenu"; }));
  EXPECT_NE(labelWith("Hana"), nullptr);
}

}  // namespace
