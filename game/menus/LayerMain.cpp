/*
 * Builds the home page from the player's data in GameGlobal and runs what its buttons start.
 * Server actions send a request through SocketClient, hand the next step to MenuKit::waitThen and
 * read the outcome from SocketClient or GameGlobal. The battle search works differently: it puts
 * its own layer on the scene and polls hasResponse once a second until a match or a cancel ends
 * it. The deck group in selfUser decides both which selector is lit and the battleDeck, without
 * which no search starts.
 */
#include "menus/LayerMain.h"

#include "app/GameConstants.h"
#include "app/GameGlobal.h"
#include "app/MySound.h"
#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/Event.h"
#include "eng/Log.h"
#include "eng/Menu.h"
#include "menus/MenuKit.h"
#include "menus/MenuScreens.h"
#include "net/SocketClient.h"

namespace {

constexpr const char* kSearchKey = "updateSearch";
constexpr float kSearchPollSeconds = 1.0f;
constexpr float kTickTolerance = 1e-3f;
constexpr int kSearchLayerZ = 10;
constexpr int kCancelButtonZ = 20;
constexpr int kWaitingZ = 30;
constexpr int kBotHintZ = 101;
constexpr int kScreenZ = 20;
constexpr int kEffectZ = 100;
// Texts of the table: an empty battle deck, the refresh notice.
constexpr size_t kEmptyDeckText = 43;
constexpr size_t kRefreshText = 53;
// The trophy view: dark backing, picture, marker and close button.
constexpr int kTrophyDarkZ = 19;
constexpr int kTrophyZ = 20;
constexpr uint8_t kTrophyDarkAlpha = 100;
constexpr float kShieldNumberScale = 1.3f;
// Cups from which the emblem sparkles.
constexpr int kSparkleCups = 2000;

// Where the group selectors and the buttons without a fixed place sit.
constexpr float kGroupX = 108;
constexpr float kGroupY[3] = {656, 500, 338};
constexpr float kSideButtonX = 975;

// A touch listener on `node` that takes and swallows every touch; `began` runs on each.
void swallowTouches(eng::Node* node, std::function<void()> began = nullptr) {
  auto* listener = eng::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [began = std::move(began)](eng::Touch*, eng::Event*) {
    // The callback is optional. Returning true claims the touch, and with swallowing on, nothing
    // behind the node receives it.
    if (began) began();
    return true;
  };
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      listener, node);
}

// Builds one selector with the plain picture at index 0 and the chosen one at index 1; showGroup
// and groupAnswered rely on that order. Null if either picture is missing.
eng::MenuItemToggle* groupToggle(int group, const eng::MenuItem::Callback& callback) {
  const std::string n = std::to_string(group);
  eng::MenuItemImage* off =
      eng::MenuItemImage::createWithSpriteFrameNames("anniu" + n + ".png", "");
  eng::MenuItemImage* on =
      eng::MenuItemImage::createWithSpriteFrameNames("anniuxuanzhong" + n + ".png", "");
  if (!off || !on) return nullptr;
  return eng::MenuItemToggle::createWithCallback(callback, off, on, nullptr);
}

}  // namespace

LayerMain* LayerMain::createLayerMain() { return eng::createAutoreleased<LayerMain>(); }

bool LayerMain::init() {
  if (!Layer::init()) return false;
  visibleSize_ = eng::Director::getInstance()->getVisibleSize();
  return initUI();
}

// A limit belongs to the band above it: 999 cups give 1, 1000 give 2, 2499 give 4 and 2500 give 5.
// A count below zero falls into the first band.
int LayerMain::emblemForCups(int cups) {
  if (cups < 1000) return 1;
  if (cups < 1500) return 2;
  if (cups < 2000) return 3;
  if (cups < 2500) return 4;
  return 5;
}

// Here a limit belongs to the band below it: 1000 cups give 0.754 and 1001 give 0.63. The fraction
// falls as the cups rise, down to 0.27 above 2500.
float LayerMain::trophyMarkerHeight(int cups) {
  if (cups <= 1000) return 0.754f;
  if (cups <= 1500) return 0.63f;
  if (cups <= 2000) return 0.513f;
  if (cups <= 2500) return 0.398f;
  return 0.27f;
}

// The background goes in first, so that the emblem, selectors and buttons added after it are drawn
// over it. A missing part of those makes the page fail as a whole, while the notice and the
// effects cannot fail it.
bool LayerMain::initUI() {
  eng::Sprite* background = eng::Sprite::createWithSpriteFrameName("new.png");
  if (!background) return false;
  background->setPosition(0.5f * visibleSize_.width, 0.5f * visibleSize_.height);
  addChild(background);

  if (!initEmblem() || !initGroupSelectors() || !initButtons()) return false;

  GameGlobal* g = GameGlobal::getInstance();
  if (g->refreshNotice == 1) {
    // Told once: the home page is built again on every return to the home tab.
    g->refreshNotice = 0;
    MenuKit::popUp(MenuKit::text(kRefreshText));
  }
  playEffects();
  return true;
}

bool LayerMain::initEmblem() {
  const DataUser& user = *GameGlobal::getInstance()->selfUser;
  const int cups = user.getHornor();
  eng::Sprite* emblem =
      eng::Sprite::createWithSpriteFrameName(std::to_string(emblemForCups(cups)) + ".png");
  if (!emblem) return false;
  emblem->setPosition(0.488f * visibleSize_.width, 0.541f * visibleSize_.height);
  addChild(emblem);

  eng::Label* cupsLabel = MenuKit::numberLabel(cups);
  if (!cupsLabel) return false;
  // Anchored at its left edge, so a longer number grows to the right and its start stays in place.
  cupsLabel->setAnchorPoint(eng::Vec2(0, 0.5f));
  cupsLabel->setPosition(0.45f * visibleSize_.width, 0.54f * visibleSize_.height);
  addChild(cupsLabel);

  // Ten matches or fewer give the shield button, eleven or more the trophy button. Just one of the
  // two exists on a page, and its tag decides which view uiButtonCallBack opens.
  const bool veteran = user.getMatchTime() > 10;
  return veteran ? addButton("jiangbeichakan.png", kTrophyTag, eng::Vec2(405, 1021.44f))
                 : addButton("hudun.png", kShieldTag, eng::Vec2(432, 1027.2f));
}

bool LayerMain::initGroupSelectors() {
  std::vector<eng::MenuItem*> items;
  for (int i = 0; i < 3; ++i) {
    eng::MenuItemToggle* toggle =
        groupToggle(i + 1, [this](eng::Ref* sender) { toggleButtonCallBack(sender); });
    if (!toggle) return false;
    // The tags run 14, 15, 16 for groups 1 to 3, and toggleButtonCallBack counts back from them,
    // so they must stay consecutive.
    toggle->setTag(kGroupTag1 + i);
    toggle->setPosition(kGroupX, kGroupY[i]);
    groups_[static_cast<size_t>(i)] = toggle;
    items.push_back(toggle);
  }

  battleButton_ = eng::MenuItemImage::createWithSpriteFrameNames(
      "fight_nor.png", "fight_sel.png", "",
      [this](eng::Ref* sender) { imageBuutonCallBack(sender); });
  if (!battleButton_) return false;
  // This tag has the same value, 21, as kRankingTag. The two do not meet, because this item has
  // its own callback and does not pass through the switch in uiButtonCallBack.
  battleButton_->setTag(kBattleTag);
  battleButton_->setPosition(0.5f * visibleSize_.width, 0.275f * visibleSize_.height);
  items.push_back(battleButton_);

  eng::Menu* menu = eng::Menu::createWithArray(items);
  if (!menu) return false;
  menu->setPosition(eng::Vec2::ZERO);
  addChild(menu);

  GameGlobal* g = GameGlobal::getInstance();
  const int current = g->selfUser->getCurIdx();
  // The current group counts from 1, the groups array from 0, so group 3 reads entry 2. A number
  // outside 1 to 3 leaves battleDeck empty: the battle button then answers with the empty-deck
  // text, and showGroup leaves all three selectors unlit and enabled, so the player can choose
  // one.
  if (current >= 1 && current <= 3) {
    g->battleDeck = g->selfUser->groups[static_cast<size_t>(current - 1)];
  } else {
    eng::log("LayerMain: the current deck group %d is not 1 to 3; no deck is chosen", current);
    g->battleDeck.clear();
  }
  showGroup(current);
  return true;
}

bool LayerMain::initButtons() {
  // The column runs down from 1190 in steps of 160. These are fixed positions, not fractions of
  // the visible size as for the emblem and the battle button.
  if (!addButton("paihangbang1.png", kRankingTag, eng::Vec2(kSideButtonX, 1190)) ||
      !addButton("anniu_huifang.png", kReplayTag, eng::Vec2(kSideButtonX, 1030)) ||
      !addButton("anniu_haoyou.png", kFriendTag, eng::Vec2(kSideButtonX, 870)) ||
      !addButton("huodong.png", kActivityTag, eng::Vec2(kSideButtonX, 710)) ||
      !addButton("gonghui.png", kSocietyTag, eng::Vec2(kSideButtonX, 550))) {
    return false;
  }
  // The chest area is optional: if no such screen can be made, the page opens without it.
  if (eng::Node* chests = ScreenFactories::make(MenuScreens::treasureLayer(), "LayerTreasure")) {
    addChild(chests);
  }
  return true;
}

bool LayerMain::addButton(const std::string& frame, int tag, const eng::Vec2& position) {
  eng::ui::Button* button =
      eng::ui::Button::create(frame, "", "", eng::ui::Widget::TextureResType::PLIST);
  if (!button) return false;
  button->setTag(tag);
  button->setPosition(position);
  button->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
    uiButtonCallBack(sender, type);
  });
  addChild(button);
  return true;
}

void LayerMain::playEffects() {
  const eng::Vec2 at(0.5f * visibleSize_.width, 0.545f * visibleSize_.height);
  // The comparison is strict: a player with 2000 cups sees just the ring, one with 2001 the
  // sparkle as well. Either effect may be missing without harm to the page.
  if (GameGlobal::getInstance()->selfUser->getHornor() > kSparkleCups) {
    if (eng::Armature* sparkle =
            MenuKit::loopingEffect("effect/shanshanshan/shanshanshan.ExportJson", "shanshanshan")) {
      sparkle->setPosition(at);
      addChild(sparkle, kEffectZ);
    }
  }
  if (eng::Armature* ring = MenuKit::loopingEffect(
          "effect/dengjizqg/dengjizhuanquanguanga.ExportJson", "dengjizhuanquanguanga")) {
    ring->setPosition(at);
    addChild(ring, kEffectZ);
  }
}

eng::MenuItemToggle* LayerMain::getGroupToggle(int group) const {
  if (group < 1 || group > 3) return nullptr;
  return groups_[static_cast<size_t>(group - 1)];
}

// Needs all three entries of groups_, which initGroupSelectors fills before its first call here.
// The current selector is disabled so that pressing it cannot ask the server for the group already
// in use. A number outside 1 to 3 matches none and enables them all.
void LayerMain::showGroup(int selected) {
  for (int i = 1; i <= 3; ++i) {
    eng::MenuItemToggle* toggle = getGroupToggle(i);
    toggle->setSelectedIndex(i == selected ? 1 : 0);
    toggle->setEnabled(i != selected);
  }
}

void LayerMain::checkToggleButtons() {
  for (eng::MenuItemToggle* toggle : groups_) toggle->setEnabled(false);
}

void LayerMain::toggleButtonCallBack(eng::Ref* sender) {
  MySound::getInstance()->playEffect("audio/3.mp3");
  // Turns the tag back into a group: tag 15 gives 15 - 14 + 1 = 2.
  const int group = static_cast<eng::Node*>(sender)->getTag() - kGroupTag1 + 1;
  // All three go off before the request is sent, so a second press cannot start another change
  // while this one is pending.
  checkToggleButtons();
  SocketClient::getInstance()->changeGroup(group);
  // Without an answer the group stays as it was, and the selectors come back for another try.
  MenuKit::waitThen(
      this, kWaitingZ, [this, group] { groupAnswered(group); },
      [this] { showGroup(GameGlobal::getInstance()->selfUser->getCurIdx()); });
}

void LayerMain::groupAnswered(int group) {
  GameGlobal* g = GameGlobal::getInstance();
  if (!SocketClient::getInstance()->isSuccess) {
    // The group stays as it was, and the selectors stay off until the page is built again.
    for (int i = 1; i <= 3; ++i) {
      getGroupToggle(i)->setSelectedIndex(i == g->selfUser->getCurIdx() ? 1 : 0);
    }
    checkToggleButtons();
    return;
  }
  // The deck and the index change only after the server has agreed, and they change together, so
  // battleDeck keeps matching the current group. The group comes from a selector's tag, which
  // keeps the index within 0 to 2.
  g->battleDeck = g->selfUser->groups[static_cast<size_t>(group - 1)];
  g->selfUser->setCurIdx(group);
  showGroup(group);
}

// Builds the search layer and its cancel button before anything is sent. An early return therefore
// leaves no request under way and no poll running.
void LayerMain::imageBuutonCallBack(eng::Ref* /*sender*/) {
  MySound::getInstance()->playEffect("audio/4.mp3");
  GameGlobal* g = GameGlobal::getInstance();
  if (g->battleDeck.empty()) {
    MenuKit::popUp(MenuKit::text(kEmptyDeckText), eng::Color3B::RED);
    return;
  }
  eng::Scene* onScene = scene();
  if (!onScene) return;
  LayerLoad* search = LayerLoad::createLoad(LayerLoad::kSearching);
  if (!search) return;
  cancelButton_ = eng::MenuItemImage::createWithSpriteFrameNames(
      "yxqxa.png", "yxqxl.png", "", [this](eng::Ref*) { cancelPressed(); });
  eng::Menu* cancel = cancelButton_ ? eng::Menu::create(cancelButton_, nullptr) : nullptr;
  if (!cancel) {
    // The member is a plain pointer that does not keep the item alive, so it must not stay set
    // when no menu has taken the item.
    cancelButton_ = nullptr;
    return;
  }
  cancelButton_->setPosition(0.5f * visibleSize_.width, 0.275f * visibleSize_.height);
  cancel->setPosition(eng::Vec2::ZERO);
  search->addChild(cancel, kCancelButtonZ);

  searchSeconds = 0;
  SocketClient* client = SocketClient::getInstance();
  // Cleared before the request goes out: an answer left from earlier would otherwise pass for a
  // match on the first tick, and clearing it afterwards could wipe out the new one.
  client->hasResponse = false;
  client->onSearchBattle();
  schedule([this](float dt) { updateSearch(dt); }, kSearchPollSeconds, kSearchKey);
  searchLayer_ = search;
  // The layer hangs on the scene and not on this page, so endSearch has to take it away by name;
  // removing the page would not.
  onScene->addChild(search, kSearchLayerZ);
}

// The scheduled poll itself serves as the search flag, so there is no second state to keep in step
// with it.
bool LayerMain::isSearching() const { return isScheduled(kSearchKey); }

void LayerMain::updateSearch(float dt) {
  // A second summed from frames can come out a hair under 1 (0.99999994 from sixty 1/60 s).
  searchSeconds = static_cast<int>(static_cast<float>(searchSeconds) + dt + kTickTolerance);
  // Equality makes this run on the tick that brings the count to 17 and not on the later ones. The
  // count is a whole number, so each tick's fraction is dropped: 0 + 0.99999994 + 0.001 is cut to
  // 1, where without the tolerance it would be cut to 0 and the count would stand still.
  if (searchSeconds == kBotHintSeconds) {
    if (!botHint_) {
      botHint_ = eng::Sprite::createWithSpriteFrameName("diannao.png");
      if (botHint_) botHint_->setPosition(540, 1200);
    }
    if (botHint_) {
      // The hint is made once and used again. endSearch just hides it, so in a later search it
      // already has a parent and needs only to be shown.
      if (!botHint_->getParent()) {
        if (eng::Scene* onScene = scene()) onScene->addChild(botHint_.get(), kBotHintZ);
      }
      botHint_->setVisible(true);
    }
  }

  SocketClient* client = SocketClient::getInstance();
  // While searchCancelled is not 0, even an answer that is in does not start the battle; the poll
  // keeps ticking and looks again a second later.
  if (!client->hasResponse || GameGlobal::getInstance()->searchCancelled != 0) return;
  // A match: the battle scene takes over.
  client->hasResponse = false;
  MySound::getInstance()->playEffect("audio/10.mp3");
  // Stopped before the scene is built, so that no later tick can start a second battle for the
  // same match.
  unschedule(kSearchKey);
  const MenuScreens::SceneFactory& battle = MenuScreens::battleScene();
  // An empty factory and a factory that returns null both end in a null scene. The log tells them
  // apart, and the search ends the same way for both.
  eng::Scene* game = battle ? battle() : nullptr;
  if (!game) {
    // No match (the server said no) or no battle scene at all.
    eng::log(battle ? "SceneGame did not open; the search ends on the home page"
                    : "SceneGame is not part of this build; the search ends on the home page");
    endSearch();
    return;
  }
  eng::Director::getInstance()->replaceScene(game);
}

void LayerMain::cancelPressed() {
  SocketClient::getInstance()->cancelBattle();
  // A cancel nobody confirms (the search stood on a connection that is gone, and the server
  // of the new one has none to cancel) still ends the search here: the battle button starts
  // a new one.
  MenuKit::waitThen(
      this, kWaitingZ, [this] { cancelAnswered(); }, [this] { endSearch(); });
}

// Three outcomes: a searchCancelled other than 1 means the match stands, 1 with isSuccess ends the
// search, and 1 without isSuccess changes nothing, so the search goes on and can be cancelled
// again.
void LayerMain::cancelAnswered() {
  if (GameGlobal::getInstance()->searchCancelled != 1) {
    // The match came first: the search poll starts the battle on its next tick.
    SocketClient::getInstance()->hasResponse = true;
    return;
  }
  if (SocketClient::getInstance()->isSuccess) endSearch();
}

void LayerMain::endSearch() {
  unschedule(kSearchKey);
  if (searchLayer_) searchLayer_->removeFromParent();
  searchLayer_.reset();
  // The cancel button sits in a menu on the search layer, so its pointer has to be dropped
  // together with that layer.
  cancelButton_ = nullptr;
  if (botHint_) botHint_->setVisible(false);
}

// Replays, friends and the ranking send their request first and make their screen in the
// continuation, so it is not built before the answer. The trophy view, the shield help and the
// activities ask the server for nothing and open at once.
void LayerMain::uiButtonCallBack(eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
  if (type != eng::ui::Widget::TouchEventType::ENDED) return;
  SocketClient* client = SocketClient::getInstance();
  switch (static_cast<eng::Node*>(sender)->getTag()) {
    case kTrophyTag:
      showTrophyView();
      break;
    case kReplayTag:
      client->getReplay();
      MenuKit::waitThen(this, kWaitingZ,
                        [this] { addScreen(MenuScreens::replayLayer(), "LayerReplay"); });
      break;
    case kFriendTag:
      client->getFriendDatas(1);
      MenuKit::waitThen(this, kWaitingZ,
                        [this] { addScreen(MenuScreens::friendLayer(), "LayerFriend"); });
      break;
    case kRankingTag:
      client->GetRank(0);
      MenuKit::waitThen(this, kWaitingZ,
                        [this] { addScreen(MenuScreens::rankingLayer(), "LayerRanking"); });
      break;
    case kActivityTag:
      addScreen(MenuScreens::activityLayer(), "LayerActivity");
      break;
    case kShieldTag:
      showShieldHelp();
      break;
    case kSocietyTag:
      societyPressed();
      break;
    default:
      break;
  }
}

void LayerMain::societyPressed() {
  // Over the menu bars, as the guild screens cover the whole screen.
  auto open = [this](const char* screen) {
    eng::Node* over = getParent() ? getParent() : this;
    if (eng::Node* layer = ScreenFactories::make(MenuScreens::societyLayer(), screen)) {
      over->addChild(layer, kScreenZ);
    }
  };
  SocketClient::getInstance()->mySociety();
  // The continuation takes a copy of open, because it runs after societyPressed has returned and
  // its local variables are gone.
  MenuKit::waitThen(this, kWaitingZ, [this, open] {
    // Read only now, since the answer to mySociety may have changed it. An id of 0 means no guild
    // and costs a second request and a second wait, for the list that LayerSNone opens with.
    if (GameGlobal::getInstance()->selfUser->getSocietyID() != 0) {
      open("LayerSociety");
      return;
    }
    SocketClient::getInstance()->societyList();
    MenuKit::waitThen(this, kWaitingZ, [open] { open("LayerSNone"); });
  });
}

void LayerMain::addScreen(const std::function<eng::Node*()>& slot, const char* screen) {
  eng::Node* layer = ScreenFactories::make(slot, screen);
  // A screen that cannot be made leaves the page as it was.
  if (!layer) return;
  // Beside the page, over the menu bars that share its parent: a screen under the bars could
  // not be closed.
  eng::Node* parent = getParent() ? getParent() : this;
  parent->addChild(layer, kScreenZ);
}

void LayerMain::showTrophyView() {
  eng::LayerColor* dark = eng::LayerColor::create(eng::Color4B{0, 0, 0, kTrophyDarkAlpha},
                                                  visibleSize_.width, visibleSize_.height);
  eng::Sprite* picture = eng::Sprite::createWithSpriteFrameName("hornorDisplay.png");
  eng::Sprite* marker = eng::Sprite::createWithSpriteFrameName("greenRight.png");
  eng::MenuItemImage* close =
      eng::MenuItemImage::createWithSpriteFrameNames("fclose1.png", "fclose2.png");
  eng::Menu* closeMenu = close ? eng::Menu::create(close, nullptr) : nullptr;
  // All parts are checked before the first is added, so a missing picture cannot leave half a view
  // on the page.
  if (!dark || !picture || !marker || !closeMenu) return;

  // The dark layer takes all touches to keep the page below from reacting. The close button
  // therefore has to stand above it, at 20 over 19, to be reached.
  swallowTouches(dark);
  addChild(dark, kTrophyDarkZ);
  picture->setPosition(0.5f * visibleSize_.width, 0.5f * visibleSize_.height);
  addChild(picture, kTrophyZ);
  const int cups = GameGlobal::getInstance()->selfUser->getHornor();
  // 1200 cups, for example, fall into the second band and put the marker at 0.63 of the height.
  marker->setPosition(0.801f * visibleSize_.width, trophyMarkerHeight(cups) * visibleSize_.height);
  addChild(marker, kTrophyZ);
  close->setPosition(0.903f * visibleSize_.width, 0.895f * visibleSize_.height);
  closeMenu->setPosition(eng::Vec2::ZERO);
  addChild(closeMenu, kTrophyZ);
  // Each part is a child of this layer, so the pointers stay good while the view is up.
  close->setCallback([dark, picture, marker, closeMenu](eng::Ref*) {
    dark->removeFromParent();
    picture->removeFromParent();
    marker->removeFromParent();
    // The menu goes last: it holds the item whose callback is running, and the other pointers are
    // read from that callback.
    closeMenu->removeFromParent();
  });
}

void LayerMain::showShieldHelp() {
  eng::Sprite* help = eng::Sprite::createWithSpriteFrameName("hudunshuoming.png");
  eng::Label* matches = MenuKit::numberLabel(GameGlobal::getInstance()->selfUser->getMatchTime());
  if (!help || !matches) return;
  help->setPosition(0.5f * visibleSize_.width, 0.5f * visibleSize_.height);
  const eng::Size size = help->getContentSize();
  matches->setScale(kShieldNumberScale);
  // The number is a child of the picture, so it is placed by the picture's size and not the
  // screen's, and it disappears with the picture.
  matches->setPosition(0.5f * size.width, 0.3f * size.height);
  help->addChild(matches);
  // The listener takes touches wherever they fall, so a touch anywhere closes the help, not just
  // one on the picture.
  swallowTouches(help, [help] { help->removeFromParent(); });
  addChild(help, kScreenZ);
}

eng::Scene* LayerMain::scene() const { return MenuKit::sceneOf(this); }
