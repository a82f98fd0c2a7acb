/*
 * Shows the slates in GameGlobal::newSlates and waits for the player to close the display. init
 * picks one of three layouts by their number: a message for none, one picture in the middle, or a
 * two-column list built by initScroll. In each layout addSlate makes a picture that starts at
 * scale zero and zooms in, and showHaveLight hangs the marks on it. The slates are read while the
 * layer is being created, so newSlates has to be filled before create is called.
 */
#include "collection/LayerShow.h"

#include <cstdio>
#include <string>

#include "app/GameConstants.h"
#include "app/GameGlobal.h"
#include "app/MySound.h"
#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/Event.h"
#include "eng/Label.h"
#include "eng/Log.h"

namespace {

constexpr float kRowHeight = 540;
constexpr float kSlateStagger = 0.22f;
constexpr const char* kRevealSound = "audio/luckydraw.mp3";

// The glow behind a level-5 slate, by its creature mark; other marks have none.
const char* levelFiveGlow(int attributeId) {
  switch (attributeId) {
    case 6:
    case 7:
      return "guangji.png";
    case 8:
      return "guangying.png";
    case 9:
      return "guanghuli.png";
    case 10:
    case 11:
      return "guangmao.png";
    case 12:
      return "guanghudie.png";
    case 13:
      return "guangmilu.png";
    default:
      return nullptr;
  }
}

}  // namespace

LayerShow* LayerShow::create() {
  auto* layer = new LayerShow();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool LayerShow::init() {
  if (!Layer::init()) return false;
  setName("LayerShow");
  visible_ = eng::Director::getInstance()->getVisibleSize();
  if (eng::LayerColor* dim = eng::LayerColor::create(eng::Color4B(0, 0, 0, 125))) addChild(dim);

  const std::vector<DataSlate>& slates = GameGlobal::getInstance()->newSlates;
  if (slates.empty()) {
    // A refused draw or chest answer: say so; the button still closes the display.
    GameGlobal::getInstance()->PopUpText(50, eng::Vec2(540, 960), eng::Color3B::WHITE, "信息错误");
    addCloseButton(this, eng::Vec2(visible_.width / 2, 0.35f * visible_.height));
  } else if (slates.size() == 1) {
    addSlate(slates.front(), this, eng::Vec2(540, 1167), 0);
    addCloseButton(this, eng::Vec2(visible_.width / 2, 0.35f * visible_.height));
  } else {
    initScroll();
  }

  // Nothing behind the display can be touched.
  auto* listener = eng::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
  // Tied to this layer, so the listener goes when the layer does. Returning true from
  // onTouchBegan, with swallowing on, is what keeps a touch from reaching the listeners after it.
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      listener, this);
  return true;
}

void LayerShow::initScroll() {
  const std::vector<DataSlate>& slates = GameGlobal::getInstance()->newSlates;
  scroll_ = eng::ui::ScrollView::create();
  if (!scroll_) return;
  scroll_->setName("showScroll");
  scroll_->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
  scroll_->setContentSize(visible_);
  scroll_->setPosition(eng::Vec2::ZERO);
  scroll_->setScrollBarEnabled(false);
  scroll_->setSwallowTouches(false);
  // Rounded up, so an odd last slate gets a row of its own: 5 slates make 3 rows, 10 make 5.
  const size_t rows = (slates.size() + 1) / 2;
  const float innerHeight = static_cast<float>(rows) * kRowHeight;
  scroll_->setInnerContainerSize(eng::Size(visible_.width, innerHeight));
  addChild(scroll_);
  eng::Node* inner = scroll_->getInnerContainer();
  for (size_t k = 0; k < slates.size(); ++k) {
    const float row = static_cast<float>(k / 2);
    const float column = static_cast<float>(k % 2);
    // Rows take 540 each in the height but stand 480 apart, and the difference gathers at the
    // bottom as room for the button. Ten slates give a height of 2700: the first row is at 2460,
    // the last at 540 and the button at 189. The tenth slate waits 9 * 0.22 = 1.98 s.
    addSlate(slates[k], inner, eng::Vec2(270 + 540 * column, innerHeight - 240 - 480 * row),
             kSlateStagger * static_cast<float>(k));
  }
  // Placed inside the list, so the button scrolls with the slates and is found below the last row.
  addCloseButton(inner, eng::Vec2(visible_.width / 2, 0.07f * innerHeight));
}

void LayerShow::addSlate(const DataSlate& slate, eng::Node* parent, eng::Vec2 position,
                         float delay) {
  // A slate without a picture is logged and passed over; the others keep their places and delays.
  eng::Sprite* picture = eng::Sprite::createWithSpriteFrameName(slate.getFileName());
  if (!picture) {
    eng::log("LayerShow: no picture \"%s\" for slate %d", slate.getFileName().c_str(),
             slate.getSlateID());
    return;
  }
  picture->setName("showSlate");
  picture->setPosition(position);
  picture->setScale(0);
  parent->addChild(picture);
  // The sound is a step of the sequence so that it is heard as this slate appears, not when the
  // display opens. The zoom takes 0.3 s against a stagger of 0.22 s, so the next slate starts
  // before this one has settled.
  picture->runAction(eng::Sequence::create(
      eng::DelayTime::create(delay),
      eng::CallFunc::create([] { MySound::getInstance()->playEffect(kRevealSound); }),
      eng::ScaleTo::create(0.2f, 1.1f), eng::ScaleTo::create(0.1f, 1), nullptr));
  // The marks become children of the picture and so zoom in along with it.
  showHaveLight(slate, picture);
}

void LayerShow::showHaveLight(const DataSlate& slate, eng::Sprite* picture) {
  const eng::Size size = picture->getContentSize();
  if (!slate.getIsNew()) {
    if (eng::Sprite* mark = eng::Sprite::createWithSpriteFrameName("slate_have.png")) {
      mark->setName("slateHave");
      mark->setPosition(0.25f * size.width, 0.5f * size.height);
      picture->addChild(mark);
      const eng::Size markSize = mark->getContentSize();
      if (eng::Label* mofen =
              eng::Label::createWithBMFont(game::kFontNumWhite, std::to_string(slate.getMofen()))) {
        mofen->setName("slateMofen");
        mofen->setAnchorPoint(eng::Vec2(0, 0.5f));
        mofen->setScale(0.8f);
        // The label is a child of the picture, not of the mark, so the mark's position is added
        // in. With a picture of 400 x 600 and a mark of 200 x 100, the mark is at (100, 300) and
        // the label at (177, 265). Its anchor is the left edge, so longer numbers grow to the
        // right.
        mofen->setPosition(mark->getPositionX() + 0.385f * markSize.width,
                           mark->getPositionY() - 0.35f * markSize.height);
        picture->addChild(mofen);
      }
    }
  }
  const int level = slate.getSlateLevel();
  eng::Sprite* glow = nullptr;
  if (level >= 2 && level <= 4) {
    char frame[32];
    // Column 2, row 3 and level 4 give "23_4.png". Level 1 gets no glow.
    std::snprintf(frame, sizeof frame, "%d%d_%d.png", slate.getColumn(), slate.getRow(), level);
    glow = eng::Sprite::createWithSpriteFrameName(frame);
  } else if (level == 5) {
    const char* name = levelFiveGlow(slate.getAttributeID());
    // A level-5 slate whose mark has no glow gets a sprite without a picture, so a "slateGlow"
    // child is there all the same.
    glow = name ? eng::Sprite::createWithSpriteFrameName(name) : eng::Sprite::create();
  }
  if (glow) {
    glow->setName("slateGlow");
    glow->setPosition(0.5f * size.width, 0.5f * size.height);
    picture->addChild(glow, -1);
  }
}

void LayerShow::addCloseButton(eng::Node* parent, eng::Vec2 position) {
  closeButton_ =
      eng::ui::Button::create("yxqda.png", "yxqdl.png", "", eng::ui::Widget::TextureResType::PLIST);
  if (!closeButton_) return;
  closeButton_->setName("showClose");
  closeButton_->setPosition(position);
  closeButton_->setScale(0);
  closeButton_->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type == eng::ui::Widget::TouchEventType::ENDED) onClose();
  });
  parent->addChild(closeButton_);
  closeButton_->runAction(eng::Sequence::create(eng::DelayTime::create(0.4f),
                                                eng::ScaleTo::create(0.1f, 1.1f),
                                                eng::ScaleTo::create(0.05f, 1), nullptr));
}

void LayerShow::onClose() {
  // Kept alive until the end: the action may take the scene that holds this layer away.
  retain();
  // Runs while the layer is still in its parent; removal comes after it. The release must stay
  // last, as it may destroy the layer.
  if (closeAction) closeAction();
  removeFromParent();
  release();
}
