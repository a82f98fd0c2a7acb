/*
 * Builds the friends screen and keeps its one scrolling list in step with the chosen tab. A tab or
 * a search sends a request, waitForList holds the screen under a waiting layer, and reloadScroll
 * then rebuilds the rows from the matching GameGlobal list. Rows reach the same path through
 * onReload when an action of theirs changes a list. The order in which init adds children matters,
 * since it decides both what is drawn on top and what is offered a touch first.
 */
#include "social/LayerFriend.h"

#include <algorithm>

#include "app/GameGlobal.h"
#include "app/MySound.h"
#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "menus/MenuKit.h"
#include "net/SocketClient.h"

namespace {

constexpr int kWaitingZ = 200;
constexpr float kCloseStepSeconds = 0.1f;
const eng::Size kScrollSize(821, 1317);
const eng::Vec2 kScrollAt(130, 220);
const eng::Size kNameBoxSize(425, 66);
// The find field's placeholder, in green.
constexpr const char* kNamePlaceholder = "ABCDEFG";
const eng::Color3B kPlaceholderColor(0, 255, 0);
// The rows start this far under the top of the list, and the list is this much taller.
constexpr float kListMargin = 20;
constexpr float kRowX = 10;

}  // namespace

LayerFriend::~LayerFriend() {
  // The edit box holds this screen as its delegate; unlinking it keeps it from calling a destroyed
  // object. nameBox_ is null when init failed before initFind.
  if (nameBox_) nameBox_->setDelegate(nullptr);
}

LayerFriend* LayerFriend::create() { return eng::createAutoreleased<LayerFriend>(); }

bool LayerFriend::init() {
  if (!Layer::init()) return false;
  visibleSize_ = eng::Director::getInstance()->getVisibleSize();
  // Closing scales the screen about its centre.
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  const eng::Vec2 centre(0.5f * visibleSize_.width, 0.5f * visibleSize_.height);

  eng::Sprite* ground = eng::Sprite::createWithSpriteFrameName("groundblack.png");
  frame_ = eng::Sprite::createWithSpriteFrameName("friendframe.png");
  if (!ground || !frame_) return false;
  ground->setPosition(centre);
  addChild(ground);
  frame_->setPosition(centre);
  addChild(frame_);

  // Has to come before reloadScroll, which uses scroll_ without a check.
  if (!initSrcoll()) return false;
  // The friend list is shown as it stands in GameGlobal, with no request.
  reloadScroll(usersOf(FRIEND_CURRENT), FRIEND_CURRENT);
  // The strips go in after the list, to cover it, but before the tabs and buttons, which lie
  // inside them: the tabs at 0.847 and the close button at 0.97 of the height in the top strip
  // (0.8 to 1), the find button at 0.066 in the bottom one (0 to 0.115). Added later, the strips
  // would take the touches meant for those.
  swallowLayer(0.8f * visibleSize_.height, 0.2f * visibleSize_.height);
  swallowLayer(0, 0.115f * visibleSize_.height);
  if (!initRadioButtons() || !initFind()) return false;
  // Nothing under the screen can be touched.
  MenuKit::swallowTouches(this);
  return true;
}

bool LayerFriend::initSrcoll() {
  scroll_ = eng::ui::ScrollView::create();
  if (!scroll_) return false;
  scroll_->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
  scroll_->setContentSize(kScrollSize);
  scroll_->setPosition(kScrollAt);
  scroll_->setScrollBarEnabled(false);
  scroll_->setSwallowTouches(true);
  addChild(scroll_);
  return true;
}

void LayerFriend::swallowLayer(float y, float height) {
  eng::Layer* strip = eng::Layer::create();
  if (!strip) return;
  strip->setContentSize(eng::Size(visibleSize_.width, height));
  strip->setPosition(0, y);
  // Drawn over the list, so it is asked before the rows under it.
  addChild(strip);
  MenuKit::swallowTouches(strip, eng::Rect(0, y, visibleSize_.width, height));
}

bool LayerFriend::initRadioButtons() {
  tabs_ = eng::ui::RadioButtonGroup::create();
  if (!tabs_) return false;
  addChild(tabs_);
  struct Tab {
    const char* off;
    const char* on;
    float x;
    int tag;
  };
  const float y = 0.847f * visibleSize_.height;
  for (const Tab& t : {Tab{"ffriend1.png", "ffriend2.png", 0.23f, kFriendsTab},
                       Tab{"fadd1.png", "fadd2.png", 0.52f, kRequestsTab},
                       Tab{"ffind1.png", "ffind2.png", 0.8f, kFindTab}}) {
    eng::ui::RadioButton* tab =
        eng::ui::RadioButton::create(t.off, t.on, eng::ui::Widget::TextureResType::PLIST);
    if (!tab) return false;
    tab->setPosition(eng::Vec2(t.x * visibleSize_.width, y));
    tab->setTag(t.tag);
    tab->addEventListener(
        [this](eng::ui::RadioButton* button, eng::ui::RadioButton::EventType type) {
          radioButtonsCallBack(button, type);
        });
    // A tab is both a child of the screen, which draws it, and a member of the group, which keeps
    // one tab selected. The order of adding gives the group's indexes, which getTab relies on.
    addChild(tab);
    tabs_->addRadioButton(tab);
  }
  // Index 0 is the friends tab. Without the event, radioButtonsCallBack does not run, so opening
  // the screen does not ask for a list that is already shown.
  tabs_->setSelectedButtonWithoutEvent(0);

  closeButton_ = MenuKit::button("fclose1.png", "fclose2.png",
                                 eng::Vec2(0.91f * visibleSize_.width, 0.97f * visibleSize_.height),
                                 [this] { closeReleased(); });
  if (!closeButton_) return false;
  addChild(closeButton_);
  return true;
}

bool LayerFriend::initFind() {
  findButton_ = MenuKit::button(
      "findbtn.png", "", eng::Vec2(0.776f * visibleSize_.width, 0.066f * visibleSize_.height),
      [this] { findReleased(); });
  nameBox_ = eng::ui::EditBox::create(kNameBoxSize, "frame_edit.png",
                                      eng::ui::Widget::TextureResType::PLIST);
  // Both are checked here because showFind uses them unguarded; it may run only after this point.
  if (!findButton_ || !nameBox_) return false;
  findButton_->setPressedActionEnabled(true);
  addChild(findButton_);

  nameBox_->setPosition(eng::Vec2(425, findButton_->getPosition().y));
  nameBox_->setPlaceHolder(kNamePlaceholder);
  nameBox_->setPlaceholderFontColor(kPlaceholderColor);
  nameBox_->setInputMode(eng::ui::EditBox::InputMode::SINGLE_LINE);
  nameBox_->setReturnType(eng::ui::EditBox::KeyboardReturnType::DONE);
  nameBox_->setMaxLength(kMaxNameCharacters);
  nameBox_->setDelegate(this);
  addChild(nameBox_);
  // The screen opens on the friends tab, where the find field has no use.
  showFind(false);
  return true;
}

void LayerFriend::showFind(bool shown) {
  findButton_->setVisible(shown);
  nameBox_->setVisible(shown);
}

eng::ui::RadioButton* LayerFriend::getTab(int tag) const {
  // Tags count from 1 and the group's indexes from 0: kFindTab, 3, is index 2. Null before the
  // tabs exist.
  return tabs_ ? tabs_->getRadioButtonByIndex(tag - 1) : nullptr;
}

// The pointers are borrowed from the list and hold only until it changes, so callers pass them
// straight to reloadScroll and do not store them.
std::vector<DataUser*> LayerFriend::usersOf(FRIENDTYPE type) {
  std::vector<DataUser*> users;
  for (const std::unique_ptr<DataUser>& user : ItemFriend::listOf(type))
    users.push_back(user.get());
  return users;
}

std::vector<ItemFriend*> LayerFriend::rows() const {
  std::vector<ItemFriend*> found;
  if (!scroll_) return found;
  for (eng::Node* child : scroll_->getInnerContainer()->getChildren()) {
    if (auto* row = dynamic_cast<ItemFriend*>(child)) found.push_back(row);
  }
  // Top row first.
  std::sort(found.begin(), found.end(), [](const ItemFriend* a, const ItemFriend* b) {
    return a->getPosition().y > b->getPosition().y;
  });
  return found;
}

void LayerFriend::reloadScroll(const std::vector<DataUser*>& users, FRIENDTYPE type) {
  // This also removes a row whose onReload is running, so such a row must not touch its own
  // members once the callback returns.
  scroll_->removeAllChildrenWithCleanup(true);
  const int n = static_cast<int>(users.size());
  // Three rows need 3 * 252.45 + 20 = 777.35, less than the view's 1317, so the container keeps
  // the view's height; six need 1534.7 and the list scrolls.
  const float innerHeight = n * kRowHeight + kListMargin;
  scroll_->setInnerContainerSize(eng::Size(kScrollSize.width, innerHeight));
  // The container is at least as tall as the view; the rows hang from its top.
  const float top = scroll_->getInnerContainerSize().height;
  for (int i = 0; i < n; ++i) {
    ItemFriend* row = ItemFriend::createFriendWithType(users[static_cast<size_t>(i)], type);
    // A row that cannot be built leaves its place empty; the others keep their positions, which
    // depend on i alone.
    if (!row) continue;
    // Rows live inside this screen's list, so the screen outlives them.
    row->onReload = [this](FRIENDTYPE list) { reloadScroll(usersOf(list), list); };
    const float rowHeight = row->getContentSize().height;
    // Rows are placed by their centres. With top at 1317, the first row's upper edge is at 1297
    // and each next row lies 252.45 lower.
    row->setPosition(kScrollSize.width / 2 + kRowX,
                     top - kListMargin - rowHeight / 2 - static_cast<float>(i) * kRowHeight);
    // An upper row is drawn over the one below it: three rows get z 3, 2 and 1.
    scroll_->addChild(row, n - i);
  }
  scroll_->jumpToTop();
}

void LayerFriend::radioButtonsCallBack(eng::ui::RadioButton* button,
                                       eng::ui::RadioButton::EventType type) {
  // Changing tabs also reports the tab that lost the selection; reacting to that would load the
  // list being left.
  if (type != eng::ui::RadioButton::EventType::SELECTED) return;
  GameGlobal* g = GameGlobal::getInstance();
  switch (button->getTag()) {
    case kFriendsTab:
      frame_->setSpriteFrame("friendframe.png");
      showFind(false);
      AddPopFriend();
      break;
    case kRequestsTab:
      // Opening the requests counts as having seen them, so the dot goes at once, without waiting
      // for the answer.
      g->friendDot = false;
      frame_->setSpriteFrame("friendframe.png");
      showFind(false);
      AddPopWait();
      break;
    case kFindTab:
      frame_->setSpriteFrame("friendfind.png");
      // The tab starts empty: the rows go first, then the results of the last search they were
      // built from.
      reloadScroll({}, FRIEND_FOUND);
      showFind(true);
      g->findList.clear();
      break;
    default:
      break;
  }
}

void LayerFriend::AddPopFriend() {
  SocketClient::getInstance()->getFriendDatas(1);
  waitForList(FRIEND_CURRENT, false);
}

void LayerFriend::AddPopWait() {
  SocketClient::getInstance()->loadWaiting(1);
  waitForList(FRIEND_WAITING, false);
}

// Sends nothing itself: findReleased has to send the search before calling it.
void LayerFriend::AddPopFind() { waitForList(FRIEND_FOUND, true); }

void LayerFriend::waitForList(FRIENDTYPE type, bool onlyOnSuccess) {
  MenuKit::waitThen(this, kWaitingZ, [this, type, onlyOnSuccess] {
    // A failed search leaves the rows as they are. The friends and requests tabs pass false and
    // show what their list holds, whether the request succeeded or not.
    if (onlyOnSuccess && !SocketClient::getInstance()->isSuccess) return;
    reloadScroll(usersOf(type), type);
  });
}

void LayerFriend::editBoxTextChanged(eng::ui::EditBox* /*editBox*/, const std::string& text) {
  searchText_ = text;
}

void LayerFriend::findReleased() {
  // An empty field sends no search and leaves the rows alone.
  if (searchText_.empty()) return;
  SocketClient::getInstance()->findFriend(searchText_);
  AddPopFind();
}

void LayerFriend::closeReleased() {
  MySound::getInstance()->playEffect("audio/treasure.mp3");
  // Disabled at once, so a second press during the animation cannot start another close.
  closeButton_->setEnabled(false);
  // Swells to 1.1, shrinks to 0.7, then removes the screen: 0.2 seconds in all. RemoveSelf has to
  // come last, since it takes the screen off its parent.
  runAction(eng::Sequence::create(eng::ScaleTo::create(kCloseStepSeconds, 1.1f),
                                  eng::ScaleTo::create(kCloseStepSeconds, 0.7f),
                                  eng::RemoveSelf::create(), nullptr));
}
