/*
 * Keeps the bars of the menu and the one screen open between them. A tab press lights the tab,
 * asks the server first where the screen needs data, and ends in openScreen, which swaps the old
 * screen for the new one. If the screen cannot be made or no answer comes, showOpenTab sets the
 * tabs back to what is really open, which it reads from screens_. The gold and diamond counters
 * follow custom events, heard only between onEnter and onExit.
 */
#include "menus/LayerMenuUI.h"

#include <cstdio>

#include "app/GameConstants.h"
#include "app/GameGlobal.h"
#include "app/MySound.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Menu.h"
#include "menus/LayerMain.h"
#include "menus/LayerSet.h"
#include "menus/MenuKit.h"
#include "menus/MenuScreens.h"
#include "net/SocketClient.h"

namespace {

constexpr int kGoldPriority = 1;
constexpr int kDiamondPriority = 2;
// Screens put on the menu bars (mail, settings) cover the bars; the help picture covers all.
constexpr int kOverBarsZ = 20;
constexpr int kHelpZ = 50;
constexpr int kGuideZ = 100;
constexpr int kWaitingZ = 30;
constexpr float kNameFontSize = 50;
// How far up and right of the mail button its red dot sits.
constexpr float kMailDotOffset = 40;

// Top bar places of what has no fixed place.
constexpr float kCounterIconX = 60;
constexpr float kCounterLabelX = 105;
constexpr float kGoldY = 1865;
constexpr float kDiamondY = 1765;
constexpr float kTopButtonY = 1860;
// The diamonds' sparkle glints at the icon's upper right.
constexpr eng::Vec2 kSparkleOffset(35, 25);

struct TabLook {
  const char* off;
  const char* on;
  float x, y;  // fractions of the visible size
};
// The order matters: entry i becomes the tab with tag kFirstTabTag + i and stands for screen i +
// 1. Moving an entry changes which screen its picture opens.
constexpr TabLook kTabs[5] = {
    {"anniu_chengjiu1.png", "anniu_chengjiu2.png", 0.08f, 0.064f},
    {"anniu_kazu1.png", "anniu_kazu2.png", 0.225f, 0.064f},
    {"anniu_zhuye1.png", "anniu_zhuye2.png", 0.505f, 0.047f},
    {"anniushangdian1.png", "anniushangdian2.png", 0.76f, 0.0622f},
    {"anniuchongzhi1.png", "anniuchongzhi2.png", 0.922f, 0.055f},
};

void playTapSound(bool shop) {
  MySound::getInstance()->playEffect(shop ? "audio/shop.mp3" : "audio/1.mp3");
}

}  // namespace

// The listeners capture this layer, so they must be gone before it is, even if onExit has not run.
LayerMenuUI::~LayerMenuUI() { dropListeners(); }

LayerMenuUI* LayerMenuUI::create() { return eng::createAutoreleased<LayerMenuUI>(); }

bool LayerMenuUI::init() {
  if (!Layer::init()) return false;
  visibleSize_ = eng::Director::getInstance()->getVisibleSize();

  // The first home page is a child of this layer, added before the bars so that they are drawn
  // over it. Pages opened later go on the scene instead, through openScreen.
  LayerMain* home = LayerMain::createLayerMain();
  if (!home) return false;
  addChild(home, 0, kHomeLayerTag);
  // Recorded like any other screen, so that the first change of tab removes it. The slots count
  // from 0 and the tabs from 1.
  screens_[kHomeTab - 1] = home;
  if (!initTopBar() || !initBottomBar()) return false;

  // The guide is optional: if it cannot be made, the menu opens without it. At 100 it lies above
  // the help picture and the screens put over the bars.
  if (GameGlobal::getInstance()->needGuide) {
    if (eng::Node* guide = ScreenFactories::make(MenuScreens::guideLayer(), "LayerGuide")) {
      addChild(guide, kGuideZ);
    }
  }

  // The help picture is made once and stays hidden; the help button shows it, and a press on the
  // picture itself hides it again.
  helpPicture_ = eng::MenuItemImage::createWithSpriteFrameNames("newhelp.png", "newhelp.png");
  eng::Menu* helpMenu = helpPicture_ ? eng::Menu::create(helpPicture_, nullptr) : nullptr;
  if (!helpMenu) return false;
  helpPicture_->setPosition(game::kCentreX, game::kCentreY);
  helpPicture_->setVisible(false);
  helpPicture_->setCallback([this](eng::Ref*) { helpPicture_->setVisible(false); });
  helpMenu->setPosition(eng::Vec2::ZERO);
  addChild(helpMenu, kHelpZ);
  return true;
}

bool LayerMenuUI::initTopBar() {
  eng::Sprite* bar = eng::Sprite::createWithSpriteFrameName("dding.png");
  if (!bar) return false;
  bar->setAnchorPoint(eng::Vec2(0.5f, 1));
  bar->setPosition(0.5f * visibleSize_.width, visibleSize_.height);
  addChild(bar);
  return initCounters() && initPlayer() && initTopButtons();
}

// The two labels are kept as members because onEnter and the change events write to them later
// without a null check, so the menu must not open without them. The sparkle is decoration and may
// be missing.
bool LayerMenuUI::initCounters() {
  const DataUser& user = *GameGlobal::getInstance()->selfUser;
  eng::Sprite* goldIcon = eng::Sprite::createWithSpriteFrameName("icon_gold.png");
  eng::Sprite* diamondIcon = eng::Sprite::createWithSpriteFrameName("icon_diamond.png");
  goldLabel_ = MenuKit::numberLabel(user.getGold());
  diamondLabel_ = MenuKit::numberLabel(user.getDiamond());
  if (!goldIcon || !diamondIcon || !goldLabel_ || !diamondLabel_) return false;

  goldIcon->setPosition(kCounterIconX, kGoldY);
  addChild(goldIcon);
  goldLabel_->setAnchorPoint(eng::Vec2(0, 0.5f));
  goldLabel_->setPosition(kCounterLabelX, kGoldY);
  addChild(goldLabel_);

  diamondIcon->setPosition(kCounterIconX, kDiamondY);
  addChild(diamondIcon);
  diamondLabel_->setAnchorPoint(eng::Vec2(0, 0.5f));
  diamondLabel_->setPosition(kCounterLabelX, kDiamondY);
  addChild(diamondLabel_);
  if (eng::Armature* sparkle =
          MenuKit::loopingEffect("effect/xiaobaoshi/xiaobaoshi.ExportJson", "xiaobaoshi")) {
    // The offset puts the glint at 60 + 35 = 95 across and 1765 + 25 = 1790 up.
    sparkle->setPosition(kCounterIconX + kSparkleOffset.x, kDiamondY + kSparkleOffset.y);
    addChild(sparkle);
  }
  return true;
}

bool LayerMenuUI::initPlayer() {
  const DataUser& user = *GameGlobal::getInstance()->selfUser;
  eng::Label* name = eng::Label::createWithTTF(user.getUserName(), game::kFontTTF, kNameFontSize);
  eng::Sprite* levelIcon = eng::Sprite::createWithSpriteFrameName("icon_lv.png");
  eng::Label* level = MenuKit::numberLabel(user.getLevel());
  eng::Sprite* barBack = eng::Sprite::createWithSpriteFrameName("jingyantiao1.png");
  eng::Sprite* barFill = eng::Sprite::createWithSpriteFrameName("jingyantiao2.png");
  if (!name || !levelIcon || !level || !barBack || !barFill) return false;
  expBar_ = eng::ProgressTimer::create(barFill);
  if (!expBar_) return false;

  name->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  name->setPosition(0.5f * visibleSize_.width, 0.973f * visibleSize_.height);
  addChild(name);
  levelIcon->setPosition(0.375f * visibleSize_.width, 0.95f * visibleSize_.height);
  addChild(levelIcon);
  level->setAnchorPoint(eng::Vec2(0, 0.5f));
  // The number starts 10 units right of the icon's edge: the position is the icon's centre, so
  // half its width is added. An icon 60 wide would put the number 40 right of that centre.
  level->setPosition(levelIcon->getPositionX() + 0.5f * levelIcon->getContentSize().width + 10,
                     levelIcon->getPositionY());
  addChild(level);

  // A level spans 100 × (level + 1) experience.
  const eng::Vec2 barAt(0.63f * visibleSize_.width, 0.932f * visibleSize_.height);
  barBack->setPosition(barAt);
  addChild(barBack);
  // At level 4 the span is 5 × 100 = 500, so 125 experience fills 25 percent. The text below works
  // out the same span as level * 100 + 100 and shows 125/500; the two must be changed together.
  const float span = static_cast<float>((user.getLevel() + 1) * 100);
  expBar_->setType(eng::ProgressTimer::Type::BAR);
  // The midpoint at the left edge and a change rate of 1 across and 0 up make the bar grow from
  // left to right at full height.
  expBar_->setMidpoint(eng::Vec2(0, 0.5f));
  expBar_->setBarChangeRate(eng::Vec2(1, 0));
  expBar_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  expBar_->setPercentage(static_cast<float>(user.getCurrentExp()) / span * 100);
  expBar_->setPosition(barAt);
  addChild(expBar_);
  // Two ints of at most 11 characters each, the slash and the closing zero need 24 bytes, so 32
  // hold any values.
  char text[32];
  std::snprintf(text, sizeof text, "%d/%d", user.getCurrentExp(), user.getLevel() * 100 + 100);
  eng::Label* expText = eng::Label::createWithBMFont(game::kFontNumWhite, text);
  if (!expText) return false;
  expText->setPosition(barAt);
  addChild(expText);
  return true;
}

bool LayerMenuUI::initTopButtons() {
  struct TopButton {
    const char* frame;
    int tag;
    eng::Vec2 at;
  };
  const TopButton buttons[] = {
      {"anniu_jiahao.png", kRechargeButtonTag, eng::Vec2(290, kDiamondY)},
      {"annniu_youjian.png", kMailButtonTag, eng::Vec2(800, kTopButtonY)},
      {"anniu_shezhi.png", kSettingsButtonTag, eng::Vec2(910, kTopButtonY)},
      {"anniu_bangzhu.png", kHelpButtonTag, eng::Vec2(1020, kTopButtonY)},
  };
  for (const TopButton& b : buttons) {
    eng::ui::Button* button =
        eng::ui::Button::create(b.frame, "", "", eng::ui::Widget::TextureResType::PLIST);
    if (!button) return false;
    button->setTag(b.tag);
    button->setPosition(b.at);
    button->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
      uiButtonCallBack(sender, type);
    });
    addChild(button);
    // Only the mail button gets a dot, so the others end their round here. The dot is added after
    // its button, to be drawn over it, at (840, 1900) for a button at (800, 1860). Whether it
    // shows at first comes from GameGlobal.
    if (b.tag != kMailButtonTag) continue;
    mailDot_ = eng::Sprite::createWithSpriteFrameName("xiaohongdian.png");
    if (!mailDot_) return false;
    mailDot_->setName(kMailDotName);
    mailDot_->setPosition(b.at + eng::Vec2(kMailDotOffset, kMailDotOffset));
    mailDot_->setVisible(GameGlobal::getInstance()->mailDot);
    addChild(mailDot_);
  }
  return true;
}

bool LayerMenuUI::initBottomBar() {
  eng::Sprite* bar = eng::Sprite::createWithSpriteFrameName("ddi.png");
  if (!bar) return false;
  bar->setAnchorPoint(eng::Vec2(0.5f, 0));
  bar->setPosition(0.5f * visibleSize_.width, 0);
  addChild(bar);

  std::vector<eng::MenuItem*> items;
  // The tags follow the index, which lets getTab find a tab by subtraction. A single missing
  // picture makes the whole bar fail, so after a good init every entry of tabs_ is set.
  for (size_t i = 0; i < tabs_.size(); ++i) {
    const TabLook& look = kTabs[i];
    eng::MenuItemImage* off = eng::MenuItemImage::createWithSpriteFrameNames(look.off, "");
    eng::MenuItemImage* on = eng::MenuItemImage::createWithSpriteFrameNames(look.on, "");
    if (!off || !on) return false;
    eng::MenuItemToggle* tab = eng::MenuItemToggle::createWithCallback(
        [this](eng::Ref* sender) { toggleCallBack(sender); }, off, on, nullptr);
    if (!tab) return false;
    tab->setTag(kFirstTabTag + static_cast<int>(i));
    tab->setPosition(look.x * visibleSize_.width, look.y * visibleSize_.height);
    tabs_[i] = tab;
    items.push_back(tab);
  }
  eng::Menu* menu = eng::Menu::createWithArray(items);
  if (!menu) return false;
  menu->setPosition(eng::Vec2::ZERO);
  addChild(menu);
  // The home page is open at the start.
  eng::MenuItemToggle* home = getTab(kHomeTabTag);
  home->setSelectedIndex(1);
  home->setEnabled(false);
  return true;
}

// Runs each time the layer comes on stage, not just the first time. Events sent while the
// listeners were dropped are lost, so both labels are set from selfUser before listening starts
// again.
void LayerMenuUI::onEnter() {
  Layer::onEnter();
  MySound::getInstance()->playBGM("audio/backmain.mp3");
  // The counters may have moved while another scene covered this one.
  const DataUser& user = *GameGlobal::getInstance()->selfUser;
  goldLabel_->setString(std::to_string(user.getGold()));
  diamondLabel_->setString(std::to_string(user.getDiamond()));
  listenToCounters();
}

void LayerMenuUI::onExit() {
  MySound::getInstance()->stopBGM();
  dropListeners();
  Layer::onExit();
}

void LayerMenuUI::listenToCounters() {
  // Dropping the old pair first means that calling this twice cannot leave two listeners for one
  // counter.
  dropListeners();
  eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
  // The payload lives only during the dispatch; the label copies it.
  goldListener_ = eng::EventListenerCustom::create("GoldChange", [this](eng::EventCustom* e) {
    if (e->getUserData()) goldLabel_->setString(e->getUserData());
  });
  diamondListener_ = eng::EventListenerCustom::create("DiamondChange", [this](eng::EventCustom* e) {
    if (e->getUserData()) diamondLabel_->setString(e->getUserData());
  });
  // A listener with fixed priority is tied to no node, so it does not go away with the layer;
  // dropListeners has to remove it by hand.
  events->addEventListenerWithFixedPriority(goldListener_.get(), kGoldPriority);
  events->addEventListenerWithFixedPriority(diamondListener_.get(), kDiamondPriority);
}

void LayerMenuUI::dropListeners() {
  eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
  if (goldListener_) events->removeEventListener(goldListener_.get());
  if (diamondListener_) events->removeEventListener(diamondListener_.get());
  // Clearing the pointers makes a second call do nothing, which matters because onExit,
  // listenToCounters and the destructor all come here.
  goldListener_.reset();
  diamondListener_.reset();
}

// Gives null for a tag outside the five tabs. selectTab uses the result without a check, so it
// must be given a tab's own tag.
eng::MenuItemToggle* LayerMenuUI::getTab(int tag) const {
  const int i = tag - kFirstTabTag;
  if (i < 0 || i >= static_cast<int>(tabs_.size())) return nullptr;
  return tabs_[static_cast<size_t>(i)];
}

eng::Node* LayerMenuUI::getScreen(int tab) const {
  if (tab < 1 || tab > static_cast<int>(screens_.size())) return nullptr;
  return screens_[static_cast<size_t>(tab - 1)].get();
}

void LayerMenuUI::checkToggleButtons() {
  for (eng::MenuItemToggle* tab : tabs_) {
    tab->setEnabled(true);
    tab->setSelectedIndex(0);
  }
}

// Resets all five tabs before marking one, so two can never be lit together. The lit tab is
// disabled, which keeps a press on it from opening its screen a second time.
void LayerMenuUI::selectTab(int tag) {
  checkToggleButtons();
  eng::MenuItemToggle* tab = getTab(tag);
  tab->setSelectedIndex(1);
  tab->setEnabled(false);
}

// Empties every slot and does not use the two numbers, so no screen is left behind even if
// previousTab is out of step with what is open.
void LayerMenuUI::removeLayer(int /*previous*/, int /*next*/) {
  for (eng::RefPtr<eng::Node>& screen : screens_) {
    if (screen) screen->removeFromParent();
    screen.reset();
  }
}

// The new screen is made before the old one is removed. If it cannot be made, or this layer is on
// no scene, the old one stays and the tabs go back to it.
void LayerMenuUI::openScreen(int tab, const std::function<eng::Node*()>& slot, const char* screen,
                             int tag, const std::string& name) {
  eng::Node* layer = ScreenFactories::make(slot, screen);
  eng::Scene* scene = MenuKit::sceneOf(this);
  if (!layer || !scene) {
    showOpenTab();
    return;
  }
  removeLayer(previousTab, tab);
  if (!name.empty()) layer->setName(name);
  // Under the bars, which stay on top.
  scene->addChild(layer, 0, tag);
  // Filled after removeLayer, which would empty this slot again.
  screens_[static_cast<size_t>(tab - 1)] = layer;
}

// Takes the first filled slot as the truth. With the book open, slot 1 is set, so both tab numbers
// become 2 and the tag kFirstTabTag + 1 is lit.
void LayerMenuUI::showOpenTab() {
  for (size_t i = 0; i < screens_.size(); ++i) {
    if (!screens_[i]) continue;
    currentTab = previousTab = static_cast<int>(i) + 1;
    selectTab(kFirstTabTag + static_cast<int>(i));
    return;
  }
  // No screen is open: every tab can be pressed.
  checkToggleButtons();
}

void LayerMenuUI::toggleCallBack(eng::Ref* sender) {
  const int tag = static_cast<eng::Node*>(sender)->getTag();
  playTapSound(tag == kRechargeTabTag);
  // The tab lights up at the press, before any answer is in; that is why the waiting cases also
  // pass showOpenTab, to undo it when no answer comes.
  selectTab(tag);
  SocketClient* client = SocketClient::getInstance();
  switch (tag) {
    case kFirstTabTag:
      currentTab = kAchievementsTab;
      client->getDayData();
      MenuKit::waitThen(
          this, kWaitingZ,
          [this] { openScreen(kAchievementsTab, MenuScreens::honorLayer(), "LayerHonor"); },
          [this] { showOpenTab(); });
      break;
    case kFirstTabTag + 1:
      currentTab = kBookTab;
      openScreen(kBookTab, MenuScreens::bookLayer(), "LayerBook", -1, kBookLayerName);
      break;
    case kHomeTabTag:
      currentTab = kHomeTab;
      // Makes a new LayerMain on each return, so its cups, emblem and deck group are read from
      // selfUser again.
      openScreen(
          kHomeTab, [] { return LayerMain::createLayerMain(); }, "LayerMain", kHomeLayerTag);
      break;
    case kFirstTabTag + 3:
      currentTab = kDrawTab;
      openScreen(kDrawTab, MenuScreens::drawLayer(), "LayerDraw");
      break;
    case kRechargeTabTag:
      // Unlike the other cases, this one leaves currentTab alone until openRecharge runs, so
      // during the wait it still names the tab that was open before.
      client->GiftBag();
      MenuKit::waitThen(
          this, kWaitingZ, [this] { openRecharge(); }, [this] { showOpenTab(); });
      break;
    default:
      break;
  }
  previousTab = currentTab;
}

void LayerMenuUI::openRecharge() {
  currentTab = kRechargeTab;
  openScreen(kRechargeTab, MenuScreens::rechargeLayer(), "LayerRecharge", kRechargeLayerTag);
}

void LayerMenuUI::uiButtonCallBack(eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
  if (type != eng::ui::Widget::TouchEventType::ENDED) return;
  const int tag = static_cast<eng::Node*>(sender)->getTag();
  playTapSound(tag == kRechargeButtonTag);
  SocketClient* client = SocketClient::getInstance();
  switch (tag) {
    case kRechargeButtonTag:
      // With the recharge screen already open there is nothing to fetch or rebuild.
      if (currentTab == kRechargeTab) break;
      // The button is a second way to the recharge tab, so the bottom bar has to be lit to match
      // it.
      selectTab(kRechargeTabTag);
      client->GiftBag();
      MenuKit::waitThen(
          this, kWaitingZ,
          [this] {
            openRecharge();
            // Set inside the continuation, because this path does not reach the last line of
            // toggleCallBack. After a failed opening showOpenTab has already made both numbers
            // equal, and this changes nothing.
            previousTab = currentTab;
          },
          [this] { showOpenTab(); });
      break;
    case kMailButtonTag:
      client->getEmail();
      // No tab was changed for the mail, so there is nothing to put back if no answer comes.
      MenuKit::waitThen(this, kWaitingZ, [this] { openMail(); });
      break;
    case kSettingsButtonTag:
      if (LayerSet* settings = LayerSet::create()) addChild(settings, kOverBarsZ);
      break;
    case kHelpButtonTag:
      helpPicture_->setVisible(true);
      break;
    default:
      break;
  }
}

// A refused request or a screen that cannot be made leaves the red dot on, as the player has not
// seen the mail.
void LayerMenuUI::openMail() {
  if (!SocketClient::getInstance()->isSuccess) return;
  eng::Node* mail = ScreenFactories::make(MenuScreens::mailLayer(), "LayerMail");
  if (!mail) return;
  addChild(mail, kOverBarsZ);
  if (mailDot_->isVisible()) {
    mailDot_->setVisible(false);
    // The flag is cleared along with the picture, since initTopButtons reads it when the menu is
    // built again and would otherwise bring the dot back.
    GameGlobal::getInstance()->mailDot = false;
  }
}
