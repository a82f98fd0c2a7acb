/*
 * Draws one player as a row of the waiting, found or current friends list and turns its buttons
 * into server requests. The row stores the player's id and list type, and getUser looks the record
 * up in the global list each time, since records can be erased while the row is up. Accepting and
 * removing change the local list at once and end in reloadScreen; viewing a deck and the gold
 * gifts wait for the answer first. The gold toggle's face is derived by checkSendGold from the
 * record's send and receive values.
 */
#include "social/ItemFriend.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "app/GameConstants.h"
#include "app/GameGlobal.h"
#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/Menu.h"
#include "eng/MenuItemImage.h"
#include "eng/SpriteFrame.h"
#include "menus/MenuKit.h"
#include "net/SocketClient.h"
#include "social/GroupFriend.h"

namespace {

constexpr int kWaitingZ = 200;
constexpr int kViewerZ = 20;
constexpr int kFloatZ = 100;
constexpr float kNameFontSize = 50;
const eng::Color3B kNameColor(75, 33, 19);
constexpr float kNumberScale = 0.6f;
constexpr int kCupsPerBadge = 500;
constexpr int kBadgeCount = 5;
// Text-table entries: a friend request sent, gold collected, gold sent.
constexpr size_t kRequestSentText = 6;
constexpr size_t kGoldCollectedText = 40;
constexpr size_t kGoldSentText = 41;
constexpr float kFloatRise = 300;
constexpr float kFloatSeconds = 1.0f;
// Gold toggle faces.
constexpr unsigned kCanSend = 0;
constexpr unsigned kCanCollect = 1;
constexpr unsigned kAllDone = 2;

// A text rising 300 points over a second and then gone, on parent at z-order 100.
void floatText(eng::Node* parent, const std::string& text, eng::Vec2 at) {
  if (!parent || text.empty()) return;
  eng::Label* label = eng::Label::createWithTTF(text, game::kFontTTF, kNameFontSize);
  if (!label) return;
  label->setPosition(at);
  parent->addChild(label, kFloatZ);
  label->runAction(
      eng::Sequence::create(eng::MoveBy::create(kFloatSeconds, eng::Vec2(0, kFloatRise)),
                            eng::RemoveSelf::create(), nullptr));
}

// The first record of the player in list.
std::vector<std::unique_ptr<DataUser>>::iterator findIn(
    std::vector<std::unique_ptr<DataUser>>& list, int userId) {
  // Gives list.end() when the player is not there, so callers compare before they use or erase the
  // result.
  return std::find_if(list.begin(), list.end(),
                      [userId](const auto& user) { return user->getUserID() == userId; });
}

}  // namespace

ItemFriend* ItemFriend::createFriendWithType(DataUser* user, FRIENDTYPE type) {
  auto* row = new ItemFriend();
  // Until autorelease the row belongs to this function alone, so a failed init is deleted below.
  if (row->initFriendWithType(user, type)) {
    row->autorelease();
    return row;
  }
  delete row;
  return nullptr;
}

// Returns the live global list and not a copy, so a record found through it is the one other
// screens see.
std::vector<std::unique_ptr<DataUser>>& ItemFriend::listOf(FRIENDTYPE type) {
  GameGlobal* g = GameGlobal::getInstance();
  switch (type) {
    case FRIEND_WAITING:
      return g->waitingList;
    case FRIEND_FOUND:
      return g->findList;
    case FRIEND_CURRENT:
      break;
  }
  return g->friendList;
}

// The division drops the remainder and the clamp keeps the result on an existing picture: 300 cups
// give 0, raised to 1; 1700 give 3; 9000 give 18, lowered to 5.
std::string ItemFriend::cupBadge(int honor) {
  return "xiao" + std::to_string(std::clamp(honor / kCupsPerBadge, 1, kBadgeCount)) + ".png";
}

bool ItemFriend::initFriendWithType(DataUser* user, FRIENDTYPE type) {
  eng::SpriteFrame* frame =
      eng::SpriteFrameCache::getInstance().getSpriteFrameByName("cellframe.png");
  if (!user || !frame || !initWithSpriteFrame(frame)) return false;
  userId_ = user->getUserID();
  type_ = type;
  if (!initNameFrame(*user)) return false;
  const eng::Size size = getContentSize();
  // nameFrame_ is set by initNameFrame, so this must come after it; the buttons line up with the
  // frame's centre.
  const float y = nameFrame_->getPosition().y;
  switch (type) {
    case FRIEND_WAITING:
      addButton_ = addButton("acceptfriend.png", "", eng::Vec2(0.75f * size.width, y),
                             &ItemFriend::acceptReleased);
      return addButton_ != nullptr;
    case FRIEND_FOUND:
      addButton_ = addButton("addfriend.png", "", eng::Vec2(0.75f * size.width, y),
                             &ItemFriend::addReleased);
      return addButton_ != nullptr;
    case FRIEND_CURRENT:
      // initRemove comes last because it ends by hiding the confirmation and showing the ordinary
      // parts, which must exist by then.
      return initFriendButtons() && initRemove();
  }
  return false;
}

bool ItemFriend::initNameFrame(const DataUser& user) {
  nameFrame_ = eng::Sprite::createWithSpriteFrameName("nameframe.png");
  eng::Label* name = eng::Label::createWithTTF(user.getUserName(), game::kFontTTF, kNameFontSize);
  eng::Label* cups =
      eng::Label::createWithBMFont(game::kFontNumYellow, std::to_string(user.getHornor()));
  eng::Label* level =
      eng::Label::createWithBMFont(game::kFontNumWhite, std::to_string(user.getLevel()));
  eng::Sprite* levelIcon = eng::Sprite::createWithSpriteFrameName("icon_lv.png");
  eng::Sprite* badge = eng::Sprite::createWithSpriteFrameName(cupBadge(user.getHornor()));
  if (!nameFrame_ || !name || !cups || !level || !levelIcon || !badge) return false;
  const eng::Size size = getContentSize();
  nameFrame_->setPosition(0.4f * size.width, 0.5f * size.height);
  addChild(nameFrame_);

  // The parts are children of the name frame, so they are placed in its coordinates, not the
  // row's, and vanish with it when showConfirmation hides the frame.
  const eng::Size n = nameFrame_->getContentSize();
  name->setColor(kNameColor);
  name->setPosition(0.5f * n.width, 0.76f * n.height);
  cups->setScale(kNumberScale);
  cups->setPosition(0.8f * n.width, 0.37f * n.height);
  level->setScale(kNumberScale);
  level->setPosition(0.4f * n.width, 0.37f * n.height);
  levelIcon->setPosition(0.2f * n.width, 0.33f * n.height);
  badge->setPosition(0.6f * n.width, 0.33f * n.height);
  for (eng::Node* part : std::initializer_list<eng::Node*>{name, cups, level, levelIcon, badge}) {
    nameFrame_->addChild(part);
  }
  return true;
}

eng::ui::Button* ItemFriend::addButton(const std::string& normal, const std::string& pressed,
                                       eng::Vec2 position, void (ItemFriend::*released)()) {
  // The callback holds a plain pointer to this row, which is sound because the button is the row's
  // own child. A null result is passed on for the caller to check.
  eng::ui::Button* button =
      MenuKit::button(normal, pressed, position, [this, released] { (this->*released)(); });
  if (!button) return nullptr;
  button->setPressedActionEnabled(true);
  addChild(button);
  return button;
}

bool ItemFriend::initFriendButtons() {
  const eng::Size size = getContentSize();
  const float y = nameFrame_->getPosition().y;
  lookButton_ =
      addButton("flook.png", "", eng::Vec2(0.72f * size.width, y), &ItemFriend::lookReleased);
  std::vector<eng::MenuItem*> faces;
  // The order fixes the toggle's indexes: fgold0.png is kCanSend, fgold1.png is kCanCollect and
  // fgold2.png is kAllDone. Changing it would break both checkSendGold and goldToggled.
  for (const char* frame : {"fgold0.png", "fgold1.png", "fgold2.png"}) {
    eng::MenuItemImage* face = eng::MenuItemImage::createWithSpriteFrameNames(frame, "");
    if (!face) return false;
    faces.push_back(face);
  }
  goldToggle_ =
      eng::MenuItemToggle::createWithCallback([this](eng::Ref*) { goldToggled(); }, faces);
  eng::Menu* menu = goldToggle_ ? eng::Menu::create(goldToggle_, nullptr) : nullptr;
  if (!lookButton_ || !menu) return false;
  goldToggle_->setPosition(0.87f * size.width, y);
  // With the menu at the origin, the toggle's position counts from the row's corner like that of
  // the other buttons.
  menu->setPosition(eng::Vec2::ZERO);
  addChild(menu);
  // Picks the first face from the record; without this the toggle would start on "send" whatever
  // the player has done.
  checkSendGold();
  return true;
}

bool ItemFriend::initRemove() {
  const eng::Size size = getContentSize();
  removeButton_ = addButton("cha.png", "", eng::Vec2(0.12f * size.width, 0.5f * size.height),
                            &ItemFriend::removeReleased);
  confirmText_ = eng::Sprite::createWithSpriteFrameName("aa1.png");
  confirmButton_ =
      addButton("aa3.png", "aa2.png", eng::Vec2(0.3f * size.width, 0.36f * size.height),
                &ItemFriend::confirmReleased);
  cancelButton_ = addButton("aa5.png", "aa4.png", eng::Vec2(0.7f * size.width, 0.36f * size.height),
                            &ItemFriend::cancelReleased);
  if (!removeButton_ || !confirmText_ || !confirmButton_ || !cancelButton_) return false;
  confirmText_->setPosition(0.5f * size.width, 0.72f * size.height);
  addChild(confirmText_);
  // All the parts of both states exist from the start, and only their visibility changes later.
  showConfirmation(false);
  return true;
}

void ItemFriend::checkSendGold() {
  const DataUser* user = getUser();
  if (!goldToggle_ || !user) return;
  const int sent = user->getSend();
  const int toCollect = user->getReceive();
  // Collecting goes before sending. A friend with send 0 and receive 1 shows "collect"; once
  // collected, 0 and 2 show "send"; once sent, 1 and 2 show the done face, which takes no more
  // taps. Receive 0 and 2 count alike, as nothing to collect. Any other pair leaves the face as it
  // was.
  if (toCollect == 1 && (sent == 0 || sent == 1)) {
    goldToggle_->setSelectedIndex(kCanCollect);
  } else if (sent == 0 && (toCollect == 0 || toCollect == 2)) {
    goldToggle_->setSelectedIndex(kCanSend);
  } else if (sent == 1 && (toCollect == 0 || toCollect == 2)) {
    goldToggle_->setSelectedIndex(kAllDone);
    goldToggle_->setEnabled(false);
  }
}

// The list owns the record, so the pointer is good only until that record is erased. Fetch it anew
// after a wait instead of keeping it; null means the player has left the list.
DataUser* ItemFriend::getUser() const {
  std::vector<std::unique_ptr<DataUser>>& list = listOf(type_);
  auto found = findIn(list, userId_);
  return found == list.end() ? nullptr : found->get();
}

void ItemFriend::acceptReleased() {
  SocketClient::getInstance()->acceptFriend(userId_);
  // The record is dropped without waiting for the server's answer, so the rebuilt list no longer
  // shows the player. The request uses the row's own id and does not need the record.
  std::vector<std::unique_ptr<DataUser>>& waiting = GameGlobal::getInstance()->waitingList;
  auto found = findIn(waiting, userId_);
  if (found != waiting.end()) waiting.erase(found);
  reloadScreen(FRIEND_WAITING);
}

void ItemFriend::addReleased() {
  SocketClient::getInstance()->addFriend(userId_);
  // Disabled at once so a second tap cannot send the same request again; unlike an accepted
  // player, this one stays in the list.
  addButton_->setEnabled(false);
  const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
  floatText(getParent(), MenuKit::text(kRequestSentText),
            eng::Vec2(0.5f * visible.width, 0.5f * visible.height));
}

void ItemFriend::lookReleased() {
  SocketClient::getInstance()->getFriendCard(userId_);
  MenuKit::waitThen(this, kWaitingZ, [this] {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    // The record is fetched after the answer, not before the wait. If the player is gone by then,
    // getUser gives null, no viewer is made and nothing opens.
    GroupFriend* viewer = scene ? GroupFriend::createGroupFriend(getUser()) : nullptr;
    if (viewer) scene->addChild(viewer, kViewerZ);
  });
}

void ItemFriend::goldToggled() {
  SocketClient* client = SocketClient::getInstance();
  // The toggle has already moved to its next face when this runs, so the index is one past what
  // the player tapped: tapping "send" (0) arrives as 1, and tapping "collect" (1) arrives as 2.
  switch (goldToggle_->getSelectedIndex()) {
    case kCanCollect:  // it showed "send"
      client->sendGold(userId_);
      MenuKit::waitThen(this, kWaitingZ, [this] { goldAnswered(false); });
      break;
    case kAllDone:  // it showed "collect"
      client->recvGold(userId_);
      MenuKit::waitThen(this, kWaitingZ, [this] { goldAnswered(true); });
      break;
    default:
      break;
  }
  // The old face until the answer says otherwise.
  checkSendGold();
}

void ItemFriend::goldAnswered(bool collected) {
  // Refused or not, the gift counts as done: the server keeps the day's state, and a refusal
  // (already done today, no longer a friend) leaves nothing to retry.
  if (DataUser* user = getUser()) {
    if (collected) {
      // From 1 to 2, which checkSendGold reads as nothing left to collect. If send is still 0, the
      // toggle then offers "send"; if it is 1, the toggle shows the done face.
      user->setReceive(2);
    } else {
      user->setSend(1);
    }
  }
  // Only the text depends on success. It is put on the running scene, so a rebuilt list does not
  // take it away.
  if (SocketClient::getInstance()->isSuccess) {
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    floatText(eng::Director::getInstance()->getRunningScene(),
              MenuKit::text(collected ? kGoldCollectedText : kGoldSentText),
              eng::Vec2(0.5f * visible.width, 0.427f * visible.height));
  }
  checkSendGold();
}

void ItemFriend::removeReleased() { showConfirmation(true); }

void ItemFriend::cancelReleased() { showConfirmation(false); }

void ItemFriend::showConfirmation(bool shown) {
  // Which of these exist depends on the row's type: a current friend has no addButton_, for
  // example. Hence the null test on each part.
  for (eng::Node* part : std::initializer_list<eng::Node*>{nameFrame_, lookButton_, goldToggle_,
                                                           addButton_, removeButton_}) {
    if (part) part->setVisible(!shown);
  }
  for (eng::Node* part :
       std::initializer_list<eng::Node*>{confirmText_, confirmButton_, cancelButton_}) {
    if (part) part->setVisible(shown);
  }
}

void ItemFriend::confirmReleased() {
  std::vector<std::unique_ptr<DataUser>>& friends = GameGlobal::getInstance()->friendList;
  auto found = findIn(friends, userId_);
  // The server is asked only if the friend was still listed, so a repeated confirmation sends
  // nothing more. The screen is rebuilt in either case.
  if (found != friends.end()) {
    friends.erase(found);
    SocketClient::getInstance()->removeFriend(userId_);
  }
  reloadScreen(FRIEND_CURRENT);
}

void ItemFriend::reloadScreen(FRIENDTYPE type) {
  // Without a handler the list data has still changed, but the rows on screen stay as they are.
  if (!onReload) return;
  // The rebuild removes this row: nothing of it is used after.
  eng::RefPtr<eng::Node> keep(this);
  // Called through a local copy, so that the function being run stays whole even if the rebuild
  // clears or replaces the row's onReload. The row itself is held by keep until this returns.
  const std::function<void(FRIENDTYPE)> reload = onReload;
  reload(type);
}
