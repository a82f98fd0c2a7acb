/*
 * Drives edit boxes with simulated taps and keys, then compares the text they hold and the order
 * of their delegate calls. A tap or openKeyboard() gives a box the focus, typed text goes to the
 * focused box, and the input mode and length limit decide which characters stay. The delegate
 * hears about typing but not about changes made by code. The last tests render the scene and read
 * the draw commands to check the placeholder, password masking and opacity.
 */
#include "eng/ui/EditBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetSceneFixture.h"
#include "eng/Input.h"
#include "eng/ui/Button.h"

namespace eng {
namespace {

using ui::EditBox;

// The box is 410 x 81 centred at (545, 900).
constexpr Vec2 kOn(545, 900), kOff(100, 100);

// Records every delegate call as "name:call[:text]".
class RecordingDelegate : public ui::EditBoxDelegate {
 public:
  void editBoxEditingDidBegin(EditBox* box) override { add(box, "begin"); }
  void editBoxEditingDidEnd(EditBox* box) override { add(box, "end"); }
  void editBoxTextChanged(EditBox* box, const std::string& text) override {
    add(box, "changed:" + text);
  }
  void editBoxReturn(EditBox* box) override { add(box, "return"); }
  // Empties the list, so each check sees only the calls made since the one before.
  std::vector<std::string> take() { return std::exchange(calls_, {}); }

 private:
  // One delegate serves several boxes, so the name in front tells whose call it was.
  void add(EditBox* box, const std::string& what) { calls_.push_back(box->getName() + ":" + what); }
  std::vector<std::string> calls_;
};

class EditBoxTest : public WidgetSceneFixture {
 protected:
  void SetUp() override {
    WidgetSceneFixture::SetUp();
    // The image has to exist before addBox() runs, because a box is not created without its
    // background.
    writePng("zhjgt.png", 60, 30);
    box_ = addBox("nick", kOn);
  }

  // The scene keeps the box alive and the returned pointer is plain, so it goes stale once the box
  // is removed and the pool is drained.
  EditBox* addBox(const std::string& name, const Vec2& at) {
    EditBox* box = EditBox::create(Size(410, 81), Scale9Sprite::create("zhjgt.png"));
    EXPECT_NE(box, nullptr);
    box->setName(name);
    box->setPosition(at);
    // In this mode Return ends editing; with ANY it adds a line break instead.
    box->setInputMode(EditBox::InputMode::SINGLE_LINE);
    box->setReturnType(EditBox::KeyboardReturnType::DONE);
    box->setDelegate(&delegate_);
    scene_->addChild(box);
    return box;
  }

  EditBox* box_ = nullptr;
  RecordingDelegate delegate_;
};

TEST_F(EditBoxTest, TapTypeReturnTellsTheDelegateInOrder) {
  tap(kOn);
  EXPECT_TRUE(box_->isEditing());
  EXPECT_EQ(TextInput::focused(), box_);
  input::typeText("ab");
  input::typeText("c");
  // Deleting counts as a change and reports the shortened text. Return then adds no character, and
  // is reported before the end of editing.
  input::pressBackspace();
  input::pressReturn();
  EXPECT_EQ(delegate_.take(),
            (std::vector<std::string>{"nick:begin", "nick:changed:ab", "nick:changed:abc",
                                      "nick:changed:ab", "nick:return", "nick:end"}));
  EXPECT_FALSE(box_->isEditing());
  EXPECT_EQ(TextInput::focused(), nullptr);
  EXPECT_STREQ(box_->getText(), "ab");
  // Keys with no focus go nowhere.
  input::typeText("zz");
  EXPECT_STREQ(box_->getText(), "ab");
  EXPECT_TRUE(delegate_.take().empty());
}

struct LengthCase {
  const char* name;
  // Counted in characters; 0 means no limit.
  int maxLength;
  std::vector<std::string> typed;
  std::string expected;
};

class EditBoxLengths : public EditBoxTest, public testing::WithParamInterface<LengthCase> {};

TEST_P(EditBoxLengths, LimitCountsCharactersNotBytes) {
  const LengthCase& c = GetParam();
  box_->setMaxLength(c.maxLength);
  box_->openKeyboard();
  // The pieces are typed one after another, so the limit has to count the text already in the box.
  for (const std::string& piece : c.typed) input::typeText(piece);
  EXPECT_EQ(std::string(box_->getText()), c.expected);
}

// Twelve of these Chinese characters take 36 bytes in UTF-8 and still fit a limit of 12. In
// MixedPieces "a" and the two characters use 3 of 4 places, so only the "b" of "bc" fits. In
// MalformedBytesDropped the bytes c3 and 80 would form one character if joined, but they arrive in
// separate pieces, so each is dropped.
INSTANTIATE_TEST_SUITE_P(
    EditBoxTest, EditBoxLengths,
    testing::Values(
        LengthCase{
            "TwelveChineseFit", 12, {"一二三四五六七八九十百千"}, "一二三四五六七八九十百千"},
        LengthCase{
            "ThirteenthIsCut", 12, {"一二三四五六七八九十百千万"}, "一二三四五六七八九十百千"},
        LengthCase{"MixedPieces", 4, {"a", "名字", "bc"}, "a名字b"},
        LengthCase{"FourByteCharacters", 2, {"😀😀😀"}, "😀😀"},
        LengthCase{"NoLimit", 0, {"名字名字名字名字名字名字名字"}, "名字名字名字名字名字名字名字"},
        LengthCase{"MalformedBytesDropped", 3, {"a\xff\xc3", "\x80z"}, "az"}),
    [](const testing::TestParamInfo<LengthCase>& p) { return p.param.name; });

TEST_F(EditBoxTest, TypingAtTheLimitChangesNothingAndSaysNothing) {
  box_->setMaxLength(2);
  box_->openKeyboard();
  input::typeText("名字");
  // Discards the call for the text that fitted, so the next check covers only the refused key.
  delegate_.take();
  input::typeText("x");
  EXPECT_TRUE(delegate_.take().empty());
  EXPECT_STREQ(box_->getText(), "名字");
}

TEST_F(EditBoxTest, ShorterLimitAndSetTextCutWithoutTellingTheDelegate) {
  box_->setText("一二三四五");
  // The limit cuts text that is already there, and stays in force for the later setText().
  box_->setMaxLength(3);
  EXPECT_STREQ(box_->getText(), "一二三");
  box_->setText("abcdef");
  EXPECT_STREQ(box_->getText(), "abc");
  EXPECT_TRUE(delegate_.take().empty());
}

struct ModeCase {
  const char* name;
  EditBox::InputMode mode;
  std::string typed;
  std::string expected;
};

class EditBoxModes : public EditBoxTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(EditBoxModes, TakeOnlyTheirCharacters) {
  box_->setInputMode(GetParam().mode);
  box_->openKeyboard();
  input::typeText(GetParam().typed);
  EXPECT_EQ(std::string(box_->getText()), GetParam().expected);
}

// Unwanted characters are removed one by one and the rest is kept: "1a2.3" becomes "123" in
// NUMERIC, while DECIMAL also keeps the point and gives "12.3".
INSTANTIATE_TEST_SUITE_P(
    EditBoxTest, EditBoxModes,
    testing::Values(ModeCase{"SingleLine", EditBox::InputMode::SINGLE_LINE, "a\nb\tc", "abc"},
                    ModeCase{"Any", EditBox::InputMode::ANY, "a\nb", "a\nb"},
                    ModeCase{"Numeric", EditBox::InputMode::NUMERIC, "1a2.3", "123"},
                    ModeCase{"Decimal", EditBox::InputMode::DECIMAL, "1a2.3", "12.3"},
                    ModeCase{"Phone", EditBox::InputMode::PHONE_NUMBER, "+86 (1)x", "+86 (1)"}),
    [](const testing::TestParamInfo<ModeCase>& p) { return p.param.name; });

TEST_F(EditBoxTest, ReturnBreaksTheLineInAMultiLineBox) {
  box_->setInputMode(EditBox::InputMode::ANY);
  box_->openKeyboard();
  input::typeText("a");
  // The box still has the DONE return type from addBox(), but the input mode decides: the line
  // breaks and editing goes on.
  input::pressReturn();
  EXPECT_TRUE(box_->isEditing());
  EXPECT_STREQ(box_->getText(), "a\n");
}

TEST_F(EditBoxTest, TapElsewhereEndsEditingAndStillReachesWhatItHit) {
  writePng("ok.png", 100, 50);
  ui::Button* ok = ui::Button::create("ok.png");
  ok->setPosition(kOff);
  int clicks = 0;
  ok->addClickEventListener([&](Ref*) { ++clicks; });
  scene_->addChild(ok);

  tap(kOn);
  tap(kOn);  // a tap on the box itself keeps editing
  EXPECT_TRUE(box_->isEditing());
  // The tap both ends editing and clicks the button, so the box must not swallow it.
  tap(kOff);
  EXPECT_FALSE(box_->isEditing());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(delegate_.take(), (std::vector<std::string>{"nick:begin", "nick:end"}));
}

TEST_F(EditBoxTest, AnotherBoxTakesTheKeyboardOver) {
  // The first box covers y from 859.5 to 940.5 and this one from 459.5 to 540.5, so a tap hits
  // just one of them. The old box has to report its end before the new one begins.
  EditBox* other = addBox("code", Vec2(545, 500));
  tap(kOn);
  tap(Vec2(545, 500));
  input::typeText("x");
  EXPECT_EQ(delegate_.take(),
            (std::vector<std::string>{"nick:begin", "nick:end", "code:begin", "code:changed:x"}));
  EXPECT_STREQ(box_->getText(), "");
  EXPECT_STREQ(other->getText(), "x");
}

TEST_F(EditBoxTest, DisabledOrHiddenBoxesDoNotTakeTheKeyboard) {
  box_->setEnabled(false);
  tap(kOn);
  // Enabled again so that the second tap tests visibility alone.
  box_->setEnabled(true);
  box_->setVisible(false);
  tap(kOn);
  EXPECT_FALSE(box_->isEditing());
  EXPECT_TRUE(delegate_.take().empty());
}

TEST_F(EditBoxTest, LeavingTheSceneDropsTheFocusQuietly) {
  tap(kOn);
  delegate_.take();
  box_->removeFromParent();
  EXPECT_EQ(TextInput::focused(), nullptr);
  EXPECT_TRUE(delegate_.take().empty());
  // box_ is dangling after this step. The tap and the key that follow have no expectation: they
  // check that nothing still reaches for the destroyed box.
  director()->step(0);  // destroyed with the pool
  tap(kOn);
  input::typeText("x");
}

TEST_F(EditBoxTest, ShowsThePlaceholderUntilTextArrives) {
  ui::Widget::setDefaultFont(path("font.ttf"));
  box_->setPlaceHolder("名字");
  box_->setPlaceholderFontColor(Color3B::GREEN);
  box_->setFontColor(Color3B::BLACK);
  // Collects copies of the text commands, so a result stays valid after the next render.
  const auto texts = [] {
    std::vector<DrawCommand> out;
    for (const DrawCommand& c : render())
      if (c.kind == DrawCommand::Kind::Text) out.push_back(c);
    return out;
  };
  auto shown = texts();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "名字");
  EXPECT_EQ(shown[0].color, Color4B(0, 255, 0, 255));
  EXPECT_FLOAT_EQ(shown[0].fontSize, 40.5f);  // half the box's height
  // The placeholder is drawn but is not part of the display text.
  EXPECT_EQ(box_->getDisplayText(), "");

  box_->setText("Ann");
  shown = texts();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Ann");
  EXPECT_EQ(shown[0].color, Color4B(0, 0, 0, 255));
  // The text starts at the box's left edge, inside its clip.
  EXPECT_FLOAT_EQ(shown[0].quad[0].x, 545 - 205 + 5);

  // The mask has one star per character and affects only what is shown; getText() still returns
  // the real text.
  box_->setInputFlag(EditBox::InputFlag::PASSWORD);
  EXPECT_EQ(box_->getDisplayText(), "***");
  EXPECT_EQ(texts()[0].text, "***");
  EXPECT_STREQ(box_->getText(), "Ann");
}

TEST_F(EditBoxTest, OpacityHidesTheBackgroundOnly) {
  ui::Widget::setDefaultFont(path("font.ttf"));
  box_->setText("code");
  box_->setOpacity(0);
  int images = 0, texts = 0;
  for (const DrawCommand& c : render()) {
    if (c.kind == DrawCommand::Kind::Image) {
      ++images;
      // The background is still drawn, only fully transparent. The number of image commands is
      // left open, since a scaled sprite may be drawn in several parts.
      EXPECT_EQ(c.color.a, 0);
    } else if (c.kind == DrawCommand::Kind::Text) {
      ++texts;
      EXPECT_EQ(c.color.a, 255);
    }
  }
  EXPECT_GT(images, 0);
  EXPECT_EQ(texts, 1);
}

TEST_F(EditBoxTest, FactoriesRefuseMissingBackgrounds) {
  // The cast picks the sprite overload; the next call goes through the one that takes a file name.
  EXPECT_EQ(EditBox::create(Size(100, 40), static_cast<Scale9Sprite*>(nullptr)), nullptr);
  EXPECT_EQ(EditBox::create(Size(100, 40), "missing.png"), nullptr);
  EXPECT_TRUE(logged("missing.png"));
  // The image exists, so the zero width alone is the reason for the refusal.
  EXPECT_EQ(EditBox::create(Size(0, 40), "zhjgt.png"), nullptr);
  EditBox* box = EditBox::create(Size(100, 40), "zhjgt.png");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getFrameName(), "zhjgt.png");
  EXPECT_EQ(box->getTypeName(), "EditBox");
}

}  // namespace
}  // namespace eng
