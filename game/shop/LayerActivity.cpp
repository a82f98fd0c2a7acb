/*
 * Runs a tabbed pop-up in which each tab's page is built only after the server has answered for
 * that tab. Choosing a tab removes the old page, records the new tab in tab_ and sends the
 * request; pageAnswered then compares its tab with tab_ before it shows anything. The pages read
 * the shared activity values while they are built, so createPage belongs after a successful
 * answer. The strip has to exist before the tabs, which are its children.
 */
#include "shop/LayerActivity.h"

#include <string>

#include "eng/Director.h"
#include "eng/Sprite.h"
#include "menus/MenuKit.h"
#include "net/SocketClient.h"
#include "shop/ChongBack.h"
#include "shop/ChongFirst.h"
#include "shop/LayerDaySign.h"
#include "shop/LayerLvLup.h"
#include "shop/VictoryBack.h"

namespace {

constexpr int kStripZ = 100;
// Above the strip and the pages, which both sit at 100, so the waiting layer covers them.
constexpr int kWaitingZ = 200;
constexpr const char* kPageName = "activityPage";
const eng::Color4B kShade(0, 0, 0, 155);
const eng::Vec2 kBackgroundAt(540, 880);
const eng::Size kStripSize(1080, 350);
const eng::Vec2 kStripAt(0, 1500);
constexpr float kFirstTabX = 80;
constexpr float kTabStep = 310;
constexpr float kTabY = 25;
constexpr float kTabWidth = 280;
constexpr std::size_t kRefusedText = 57;

}  // namespace

LayerActivity* LayerActivity::create() { return eng::createAutoreleased<LayerActivity>(); }

bool LayerActivity::init() {
  if (!Layer::init()) return false;
  // Set before initExitBtn runs, which places the close button from it.
  visible_ = eng::Director::getInstance()->getVisibleSize();
  initSwallowLayerAndBackGround();
  initScroll();
  if (!initRadioButton() || !initExitBtn()) return false;
  loadLayer(1);
  return true;
}

void LayerActivity::initSwallowLayerAndBackGround() {
  if (eng::LayerColor* shade = eng::LayerColor::create(kShade)) {
    addChild(shade);
    MenuKit::swallowTouches(shade);
  }
  if (eng::Sprite* background = eng::Sprite::createWithSpriteFrameName("activitybackground.png")) {
    background->setPosition(kBackgroundAt);
    addChild(background);
  }
}

void LayerActivity::initScroll() {
  strip_ = eng::ui::ScrollView::create();
  // No failure is reported from here; initRadioButton finds strip_ null and makes init fail.
  if (!strip_) return;
  strip_->setDirection(eng::ui::ScrollView::Direction::HORIZONTAL);
  strip_->setContentSize(kStripSize);
  strip_->setPosition(kStripAt);
  strip_->setScrollBarEnabled(false);
  strip_->setSwallowTouches(true);
  // A margin at each end, four steps and one tab width: 160 + 1240 + 280 = 1680 points, which
  // leaves 600 to scroll in the 1080-wide strip.
  strip_->setInnerContainerSize(
      eng::Size(kFirstTabX * 2 + kTabStep * (kTabs - 1) + kTabWidth, kStripSize.height));
  addChild(strip_, kStripZ);
  // A touch on the strip between the tabs goes no further either.
  MenuKit::swallowTouches(strip_,
                          eng::Rect(kStripAt.x, kStripAt.y, kStripSize.width, kStripSize.height));
}

bool LayerActivity::initRadioButton() {
  tabs_ = eng::ui::RadioButtonGroup::create();
  if (!tabs_ || !strip_) return false;
  addChild(tabs_);
  for (int tab = 1; tab <= kTabs; ++tab) {
    const std::string name = "activity_" + std::to_string(tab);
    eng::ui::RadioButton* button = eng::ui::RadioButton::create(
        name + "dark.png", name + ".png", eng::ui::Widget::TextureResType::PLIST);
    if (!button) return false;
    button->setAnchorPoint(eng::Vec2(0, 0));
    // Tab 1 starts at 80 and tab 5 at 80 + 4 * 310 = 1320. A tab 280 wide then ends at 1600, 80
    // short of the inner width.
    button->setPosition(eng::Vec2(kFirstTabX + kTabStep * static_cast<float>(tab - 1), kTabY));
    button->setTag(tab);
    button->setName("tab" + std::to_string(tab));
    button->addEventListener([this](eng::ui::RadioButton* b, eng::ui::RadioButton::EventType type) {
      radioButtonCallBack(b, type);
    });
    strip_->addChild(button);
    // The strip is the button's parent, while the group handles the selection. Adding in tab order
    // makes the group's index tab - 1, which getTabButton relies on.
    tabs_->addRadioButton(button);
  }
  // The event is left out because init calls loadLayer(1) itself. With tab_ still 0, an event for
  // tab 1 would pass the check in radioButtonCallBack and send a second request.
  tabs_->setSelectedButtonWithoutEvent(0);
  return true;
}

bool LayerActivity::initExitBtn() {
  exit_ = MenuKit::button("yxqda.png", "yxqdl.png",
                          eng::Vec2(visible_.width / 2, 0.09f * visible_.height),
                          [this] { removeFromParent(); });
  if (!exit_) return false;
  exit_->setName("activityClose");
  addChild(exit_, kStripZ);
  return true;
}

int LayerActivity::kindOfTab(int tab) {
  // Indexed by tab - 1: tab 1 asks for kind 2 and tab 5 for kind 1. These must match the kinds
  // that the pages from createPage pass to initPage, since their claims send those.
  constexpr int kKinds[kTabs] = {2, 3, 4, 5, 1};
  return tab >= 1 && tab <= kTabs ? kKinds[tab - 1] : 0;
}

void LayerActivity::loadLayer(int tab) {
  // Recorded before the request, so that a late answer for the previous tab no longer matches.
  tab_ = tab;
  SocketClient::getInstance()->GetActivity(kindOfTab(tab));
  MenuKit::waitThen(this, kWaitingZ, [this, tab] { pageAnswered(tab); });
}

void LayerActivity::pageAnswered(int tab) {
  // Another tab was chosen meanwhile: its own answer shows its page.
  if (tab != tab_) return;
  if (SocketClient::getInstance()->isSuccess) {
    // When the page cannot be built the pop-up stays open without one, and the other tabs still
    // work.
    if (eng::Node* page = createPage(tab)) {
      page->setName(kPageName);
      addChild(page, kPageZ);
    }
    return;
  }
  if (tab == kTabs) return;
  removeFromParent();
  MenuKit::popUp(MenuKit::text(kRefusedText));
}

eng::Node* LayerActivity::createPage(int tab) {
  switch (tab) {
    case 1:
      return LayerDaySign::create();
    case 2:
      return LayerLvLup::create();
    case 3:
      return ChongBack::create();
    case 4:
      return VictoryBack::create();
    case 5:
      return ChongFirst::create();
    default:
      return nullptr;
  }
}

void LayerActivity::radioButtonCallBack(eng::ui::RadioButton* button,
                                        eng::ui::RadioButton::EventType type) {
  if (type != eng::ui::RadioButton::EventType::SELECTED) return;
  const int tab = button->getTag();
  if (tab == tab_) return;
  // getPage finds the page by name and gives null while an answer is still awaited, so there may
  // be nothing to remove.
  if (eng::Node* page = getPage()) page->removeFromParent();
  loadLayer(tab);
}

eng::ui::RadioButton* LayerActivity::getTabButton(int tab) const {
  return tabs_ ? tabs_->getRadioButtonByIndex(tab - 1) : nullptr;
}

eng::Node* LayerActivity::getPage() const { return getChildByName(kPageName); }
