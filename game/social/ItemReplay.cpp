/*
 * Turns a battle record into a list row and handles its two buttons. All positions are fractions
 * of the size of one fixed sprite frame, so rows line up whatever the result was. Both halves go
 * through the same layout helper with different x fractions. The look button publishes the record
 * in GameGlobal, asks the server for the cards, and opens the viewer from that shared copy when
 * the wait ends.
 */
#include "social/ItemReplay.h"

#include "app/GameConstants.h"
#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "eng/Label.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrame.h"
#include "menus/MenuKit.h"
#include "net/CEncodeDecode.h"
#include "net/SocketClient.h"
#include "social/GroupReplay.h"
#include "social/SocialKit.h"
#include "wire/messages/Social.h"

namespace {

const eng::Color3B kCountColour{74, 53, 32};
const eng::Color3B kNameColour{75, 33, 19};
constexpr float kDateScale = 0.7f;
constexpr float kNameSize = 49;
constexpr float kNumberScale = 0.6f;
constexpr float kAddScale = 1.1f;
constexpr int kWaitingZ = 30;
constexpr int kViewerZ = 20;
constexpr int kSentTextZ = 100;
// Text-table entry said when the friend request went out.
constexpr size_t kRequestSentText = 6;
// The frame every row is laid out on, drawn or not.
constexpr const char* kRowFrame = "sheng.png";

}  // namespace

ItemReplay* ItemReplay::createReplay(DataReplay replay) {
  auto* row = new ItemReplay();
  // The record is taken by value and moved along, so the row owns it and the caller's list may
  // change freely.
  if (!row->initReplay(std::move(replay))) {
    delete row;
    return nullptr;
  }
  row->autorelease();
  return row;
}

const char* ItemReplay::resultFrame(int result) {
  switch (result) {
    case 1:
      return "sheng.png";
    // Results 0 and 2 share one picture. Any other value except 1 returns null, which initReplay
    // takes as "no picture", not as an error.
    case 0:
    case 2:
      return "bai.png";
    default:
      return nullptr;
  }
}

bool ItemReplay::initReplay(DataReplay replay) {
  if (!init()) return false;
  replay_ = std::move(replay);
  eng::SpriteFrame* layout = eng::SpriteFrameCache::getInstance().getSpriteFrameByName(kRowFrame);
  if (!layout) return false;
  // The node draws nothing itself, so its size has to be set by hand. It comes from the layout
  // frame even when no picture is shown, as the fractions below would otherwise all collapse to 0.
  setContentSize(layout->getOriginalSize());
  setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  const eng::Size size = getContentSize();
  if (const char* frame = resultFrame(replay_.getResult())) {
    eng::Sprite* picture = eng::Sprite::createWithSpriteFrameName(frame);
    // A known result whose art is missing fails the row, unlike an unknown result.
    if (!picture) return false;
    picture->setPosition(size.width / 2, size.height / 2);
    picture->setName("resultPicture");
    addChild(picture);
  }
  eng::Label* count = SocialKit::text(std::to_string(replay_.getGroudCount()), kCountColour);
  eng::Label* date =
      SocialKit::text(replay_.getTimeDate() + " " + replay_.getTimeSecond(), kNameColour);
  if (!count || !date) return false;
  count->setPosition(0.5f * size.width, 0.2f * size.height);
  addChild(count);
  date->setPosition(0.5f * size.width, 0.92f * size.height);
  date->setScale(kDateScale);
  addChild(date);
  // Stops at the first part that fails. createReplay then deletes the row with the children added
  // so far.
  return addLeftData() && addRightData() && initButton();
}

bool ItemReplay::addLeftData() {
  // The record's left data is drawn on the right half: on a row 1000 wide the name is centred at
  // 764, the level starts at 710, the badge is centred at 800 and the cups start at 840.
  return addSide(replay_.getLeftName(), replay_.getLeftLevel(), replay_.getLeftCup(), 0.764f, 0.71f,
                 0.84f, 0.8f);
}

bool ItemReplay::addRightData() {
  // The record's right data goes on the left half: at the same width the name is centred at 236,
  // the level starts at 200, the badge is centred at 295 and the cups start at 330.
  return addSide(replay_.getRightName(), replay_.getRightLevel(), replay_.getRightCup(), 0.236f,
                 0.2f, 0.33f, 0.295f);
}

bool ItemReplay::addSide(const std::string& name, int level, int cups, float nameX, float levelX,
                         float cupsX, float badgeX) {
  const eng::Size size = getContentSize();
  eng::Label* nameLabel = SocialKit::text(name, kNameColour, kNameSize);
  eng::Label* levelLabel = SocialKit::number(level, game::kFontNumWhite);
  eng::Label* cupsLabel = SocialKit::number(cups, game::kFontNumYellow);
  eng::Sprite* badge = eng::Sprite::createWithSpriteFrameName(SocialKit::cupBadgeFrame(cups));
  // All four parts must exist before one is added, so a side is never half drawn.
  if (!nameLabel || !levelLabel || !cupsLabel || !badge) return false;
  const float levelY = 0.6175f * size.height;
  nameLabel->setPosition(nameX * size.width, 0.76f * size.height);
  // Anchored at the left edge, so more digits grow to the right and the start stays put. The cups
  // do the same beside their badge.
  levelLabel->setAnchorPoint(eng::Vec2(0, 0.5f));
  levelLabel->setPosition(levelX * size.width, levelY);
  levelLabel->setScale(kNumberScale);
  cupsLabel->setAnchorPoint(eng::Vec2(0, 0.5f));
  cupsLabel->setPosition(cupsX * size.width, levelY);
  cupsLabel->setScale(kNumberScale);
  badge->setPosition(badgeX * size.width, 0.6f * size.height);
  // The casts give the list one element type; four different pointer types would not deduce.
  for (eng::Node* n : {static_cast<eng::Node*>(nameLabel), static_cast<eng::Node*>(levelLabel),
                       static_cast<eng::Node*>(cupsLabel), static_cast<eng::Node*>(badge)}) {
    addChild(n);
  }
  return true;
}

bool ItemReplay::initButton() {
  const eng::Size size = getContentSize();
  addButton_ = SocialKit::button("addfriend.png", "", [this] { addReleased(); });
  lookButton_ = SocialKit::button("flook.png", "", [this] { lookReleased(); });
  if (!addButton_ || !lookButton_) return false;
  addButton_->setPosition(0.15f * size.width, 0.28f * size.height);
  addButton_->setScale(kAddScale);
  addButton_->setPressedActionEnabled(true);
  addButton_->setName("addFriend");
  addChild(addButton_);
  // Takes the other button's height, so addButton_ has to be positioned first.
  lookButton_->setPosition(0.28f * size.width, addButton_->getPositionY());
  lookButton_->setPressedActionEnabled(true);
  lookButton_->setName("lookDeck");
  addChild(lookButton_);
  return true;
}

void ItemReplay::addReleased() {
  // The server answers nothing a player needs; the button stays off for the row's life.
  SocketClient::getInstance()->sendMessageToServer(
      new CEncodeDecode(wire::msg::out::AddFriend{{.userId = replay_.getRightUID()}}));
  SocialKit::disable(addButton_);
  eng::Node* list = getParent();
  while (list && list->getTypeName() != "LayerReplay") list = list->getParent();
  const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
  // The position is the middle of the visible area, so the text goes on the enclosing LayerReplay,
  // not on the row, whose origin is elsewhere. Without such a parent it goes on the running scene.
  SocialKit::riseText(list ? list : eng::Director::getInstance()->getRunningScene(),
                      MenuKit::text(kRequestSentText),
                      eng::Vec2(0.5f * visible.width, 0.5f * visible.height), kSentTextZ);
}

void ItemReplay::lookReleased() {
  // The viewer shows this record; a refused answer leaves its board empty.
  GameGlobal::getInstance()->currentReplay = replay_;
  SocketClient* client = SocketClient::getInstance();
  // Reset ahead of the request, so a response flag left by an earlier call cannot end this wait.
  client->hasResponse = false;
  client->getReplayCard(replay_.getReplayID());
  MenuKit::waitThen(this, kWaitingZ, [this] { deckArrived(); });
}

void ItemReplay::deckArrived() {
  // Success is not tested here: a refused answer still opens the viewer.
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  if (!scene) return;
  // Reads the shared record set in lookReleased instead of replay_.
  if (GroupReplay* viewer = GroupReplay::createGroup(GameGlobal::getInstance()->currentReplay)) {
    scene->addChild(viewer, kViewerZ);
  }
}
