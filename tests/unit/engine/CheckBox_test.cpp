/*
 * Taps a check box made of a background image and a cross image, and checks its state, its events
 * and what is drawn. The fixture sends touch ends and selection changes into one list, so their
 * relative order can be compared. The drawn images are read from the render commands, which shows
 * the cross as a second image on top.
 */
#include "eng/ui/CheckBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetSceneFixture.h"

namespace eng {
namespace {

using ui::CheckBox;

// The box is 60 wide and centred at kOn, so it covers x 170..230 and kOff lies well outside.
constexpr Vec2 kOn(200, 300), kOff(400, 300);

class CheckBoxTest : public WidgetSceneFixture {
 protected:
  void SetUp() override {
    WidgetSceneFixture::SetUp();
    writePng("auto_nor.png", 60, 60);
    writePng("auto_act.png", 60, 60);
    box_ = CheckBox::create("auto_nor.png", "auto_act.png");
    ASSERT_NE(box_, nullptr);
    box_->setPosition(kOn);
    box_->addEventListener([this](Ref*, CheckBox::EventType t) {
      events_.push_back(t == CheckBox::EventType::SELECTED ? "selected" : "unselected");
    });
    box_->addTouchEventListener([this](Ref*, ui::Widget::TouchEventType t) {
      if (t == ui::Widget::TouchEventType::ENDED) events_.push_back("ended");
    });
    scene_->addChild(box_);
  }

  // Image files drawn this frame, in order.
  static std::vector<std::string> imagesDrawn() {
    std::vector<std::string> out;
    for (const DrawCommand& c : render())
      if (c.kind == DrawCommand::Kind::Image) out.push_back(c.image.substr(c.image.rfind('/') + 1));
    return out;
  }

  CheckBox* box_ = nullptr;
  std::vector<std::string> events_;
};

// At each tap the touch listener hears ENDED before the selection listener hears about the new
// state.
TEST_F(CheckBoxTest, TapsFlipTheStateAfterTheTouchEnds) {
  tap(kOn);
  EXPECT_TRUE(box_->isSelected());
  tap(kOn);
  EXPECT_FALSE(box_->isSelected());
  EXPECT_EQ(events_, (std::vector<std::string>{"ended", "selected", "ended", "unselected"}));
}

TEST_F(CheckBoxTest, ReleaseOutsideOrDisabledChangesNothing) {
  touchPath({kOn, kOff});
  box_->setEnabled(false);
  tap(kOn);
  EXPECT_FALSE(box_->isSelected());
  EXPECT_TRUE(events_.empty());
}

// Setting the state from code redraws the box but calls no listener, unlike a tap. The background
// is drawn first, so the cross comes second in the list.
TEST_F(CheckBoxTest, SetSelectedIsSilentAndTheCrossShowsOverTheBackground) {
  EXPECT_EQ(imagesDrawn(), (std::vector<std::string>{"auto_nor.png"}));
  box_->setSelected(true);
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(imagesDrawn(), (std::vector<std::string>{"auto_nor.png", "auto_act.png"}));
  EXPECT_EQ(box_->getFrameName(), "auto_nor.png");
  EXPECT_EQ(box_->getTypeName(), "CheckBox");
}

// One missing image is enough to refuse the whole box, even when the background exists.
TEST_F(CheckBoxTest, MissingImageIsRefused) {
  EXPECT_EQ(CheckBox::create("auto_nor.png", "missing.png"), nullptr);
  EXPECT_TRUE(logged("missing.png"));
}

}  // namespace
}  // namespace eng
