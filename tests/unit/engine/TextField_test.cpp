/*
 * Checks the text field as a user meets it: keyboard focus, typing, length limit, wrapping height,
 * placeholder and password mask. The fixture puts one field into a scene and records its events as
 * words, so a test can compare a whole sequence at once. Typing and taps go through the engine's
 * input calls, so they reach the field by way of its focus and not by direct setters.
 */
#include "eng/ui/TextField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetSceneFixture.h"
#include "eng/Input.h"

namespace eng {
namespace {

using ui::TextField;

class TextFieldTest : public WidgetSceneFixture {
 protected:
  void SetUp() override {
    WidgetSceneFixture::SetUp();
    field_ = TextField::create("the notice", path("font.ttf"), 50);
    ASSERT_NE(field_, nullptr);
    // With the anchor at the top-left, the position (100, 800) is that corner, and the field grows
    // downwards as its text wraps.
    field_->setAnchorPoint(Vec2(0, 1));
    field_->setPosition(Vec2(100, 800));
    field_->addEventListener([this](Ref*, TextField::EventType t) {
      // Indexed by the enum's number, so the words must stay in the order of EventType's values.
      static const char* names[] = {"attach", "detach", "insert", "delete"};
      events_.push_back(names[static_cast<int>(t)]);
    });
    scene_->addChild(field_);
  }

  // Hands over the events and leaves the list empty, so a later call sees just what came after.
  std::vector<std::string> take() { return std::exchange(events_, {}); }

  TextField* field_ = nullptr;
  std::vector<std::string> events_;
};

TEST_F(TextFieldTest, AttachTypeDetach) {
  field_->attachWithIME();
  EXPECT_TRUE(field_->getAttachWithIME());
  input::typeText("hi");
  input::pressBackspace();
  input::pressBackspace();
  input::pressBackspace();  // nothing left: no event
  input::pressReturn();
  EXPECT_FALSE(field_->getAttachWithIME());
  // Text typed in one call counts as one insert, however many characters it has, while backspaces
  // report one by one.
  EXPECT_EQ(take(), (std::vector<std::string>{"attach", "insert", "delete", "delete", "detach"}));
  EXPECT_EQ(field_->getString(), "");
}

TEST_F(TextFieldTest, TapOnItAttachesAndATapElsewhereDetaches) {
  const Rect box = field_->getWorldBoundingBox();
  tap(Vec2(box.getMidX(), box.getMidY()));
  EXPECT_TRUE(field_->getAttachWithIME());
  tap(Vec2(900, 100));
  EXPECT_FALSE(field_->getAttachWithIME());
  EXPECT_EQ(take(), (std::vector<std::string>{"attach", "detach"}));
}

TEST_F(TextFieldTest, MaxLengthAppliesOnlyWhenEnabled) {
  field_->setMaxLength(3);
  field_->attachWithIME();
  // Four characters but twelve bytes in UTF-8: the limit has to count characters, or it would cut
  // one in half.
  input::typeText("公会公会");
  EXPECT_EQ(field_->getStringLength(), 4);
  // Switching the limit on also shortens text that is already there.
  field_->setMaxLengthEnabled(true);
  EXPECT_EQ(field_->getString(), "公会公");
  input::typeText("x");
  EXPECT_EQ(field_->getString(), "公会公");
}

TEST_F(TextFieldTest, HeightFollowsTheWrappedTextOrThePlaceholder) {
  // Each Chinese character is a font size (50) across; 640 holds twelve a line.
  field_->setTextAreaSize(Size(640, 0));
  const float lineHeight = 62.5f;
  EXPECT_EQ(field_->getContentSize(), Size(640, lineHeight));  // the placeholder's one line
  // At twelve a line, 25 characters fill two lines and put one on a third, so the height is 3 *
  // 62.5 = 187.5.
  field_->setString("一二三四五六七八九十一二三四五六七八九十一二三四五");  // 25: three lines
  EXPECT_EQ(field_->getContentSize(), Size(640, 3 * lineHeight));
  EXPECT_EQ(field_->getDisplayText().size(), 75u);

  // A height above zero fixes the box, where 0 lets it follow the text.
  field_->setTextAreaSize(Size(640, 264));
  EXPECT_EQ(field_->getContentSize(), Size(640, 264));
}

TEST_F(TextFieldTest, ShowsThePlaceholderInItsColourWhileEmpty) {
  field_->setPlaceHolderColor(Color3B::RED);
  std::vector<DrawCommand> texts;
  for (const DrawCommand& c : render())
    if (c.kind == DrawCommand::Kind::Text) texts.push_back(c);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "the notice");
  EXPECT_EQ(texts[0].color, Color4B(255, 0, 0, 255));
  // Drawn from the field's top-left corner.
  EXPECT_FLOAT_EQ(texts[0].quad[3].x, 100);
  EXPECT_FLOAT_EQ(texts[0].quad[3].y, 800);
}

TEST_F(TextFieldTest, PasswordMasksWhatIsShown) {
  field_->setString("abc");
  field_->setPasswordEnabled(true);
  EXPECT_EQ(field_->getDisplayText(), "***");
  EXPECT_EQ(field_->getString(), "abc");
}

TEST_F(TextFieldTest, BadFontSizeIsRefused) {
  EXPECT_EQ(TextField::create("", path("font.ttf"), 0), nullptr);
  // A refused size leaves the former one in force and logs why.
  field_->setFontSize(-1);
  EXPECT_FLOAT_EQ(field_->getFontSize(), 50);
  EXPECT_TRUE(logged("not positive"));
}

}  // namespace
}  // namespace eng
