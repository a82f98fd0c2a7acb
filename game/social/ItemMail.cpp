/*
 * Builds a mail box row and carries a tap on it through to the open mail. A press is kept in
 * pressed_ until movement or release ends it; a clean release marks the mail read, sends a request
 * through SocketClient and waits under a waiting layer. When the answer is in, the record is
 * looked up again by id and handed to ItemEmail, which goes on the running scene. The row keeps
 * the id and no pointer, so the mail list may change between these steps.
 */
#include "social/ItemMail.h"

#include <algorithm>
#include <memory>

#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "eng/Label.h"
#include "menus/MenuKit.h"
#include "net/SocketClient.h"
#include "social/ItemEmail.h"
#include "social/SocialKit.h"

namespace {

const eng::Color3B kTextColour{39, 23, 8};
constexpr int kWaitingZ = 30;
constexpr int kOpenMailZ = 10;

// Linear search by id; null when the list has no such mail. The pointer is borrowed from the
// list's unique_ptr, so it is fetched anew for each use and not kept across a request.
DataMail* findMail(int mailId) {
  for (const std::unique_ptr<DataMail>& mail : GameGlobal::getInstance()->mailList) {
    if (mail->getMailID() == mailId) return mail.get();
  }
  return nullptr;
}

}  // namespace

ItemMail* ItemMail::createMail(DataMail* mail) {
  auto* row = new ItemMail();
  if (!mail || !row->initMail(mail)) {
    delete row;
    return nullptr;
  }
  row->autorelease();
  return row;
}

std::string ItemMail::checkSpace(const std::string& text) { return SocialKit::checkSpace(text); }

bool ItemMail::initMail(DataMail* mail) {
  if (!initWithSpriteFrame(
          eng::SpriteFrameCache::getInstance().getSpriteFrameByName("eframe.png"))) {
    return false;
  }
  mailId_ = mail->getMailID();
  const eng::Size size = getContentSize();
  icon_ = eng::Sprite::createWithSpriteFrameName(mail->getMailRead() ? "eread.png" : "eunread.png");
  eng::Label* title = SocialKit::text(checkSpace(mail->getMailName()), kTextColour);
  eng::Label* date = SocialKit::text(checkSpace(mail->getMailDate()), kTextColour);
  // Checked before the first addChild, so a missing picture or label makes createMail delete the
  // row and return null.
  if (!icon_ || !title || !date) return false;
  icon_->setPosition(0.1f * size.width, 0.5f * size.height);
  addChild(icon_);
  if (mail->getMailRead()) addReadTip();
  // Anchored at the left middle: titles and dates of different lengths start at the same x.
  title->setAnchorPoint(eng::Vec2(0, 0.5f));
  title->setPosition(0.25f * size.width, 0.75f * size.height);
  title->setName("mailTitle");
  addChild(title);
  date->setAnchorPoint(eng::Vec2(0, 0.5f));
  date->setPosition(title->getPositionX(), 0.25f * size.height);
  addChild(date);
  openTouch();
  return true;
}

// Runs for a mail that is already read when the row is built and again at each opening, so the
// check on tip_ keeps a second tip from being stacked on the first. A missing picture just leaves
// the row without a tip.
void ItemMail::addReadTip() {
  if (tip_) return;
  const eng::Size size = getContentSize();
  tip_ = eng::Sprite::createWithSpriteFrameName("etip1.png");
  if (!tip_) return;
  tip_->setPosition(0.9f * size.width, 0.5f * size.height);
  addChild(tip_);
}

void ItemMail::openTouch() {
  // Not swallowing: the list under the row scrolls with the same touch.
  auto* listener = eng::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
  listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
  listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
  // Scene-graph priority ties the listener to this row: it goes when the row goes, which keeps the
  // captured this valid.
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      listener, this);
}

bool ItemMail::onTouchBegan(eng::Touch* touch, eng::Event* /*event*/) {
  const eng::Vec2 at = convertToNodeSpace(touch->getLocation());
  const eng::Size size = getContentSize();
  pressed_ = eng::Rect(0, 0, size.width, size.height).containsPoint(at);
  // Returning false gives up the touch: no move or release of it reaches this row.
  return pressed_;
}

// There is no tolerance: the first move event cancels the press, however short the move.
void ItemMail::onTouchMoved(eng::Touch* /*touch*/, eng::Event* /*event*/) { pressed_ = false; }

void ItemMail::onTouchEnded(eng::Touch* touch, eng::Event* /*event*/) {
  if (!pressed_) return;
  pressed_ = false;
  const eng::Vec2 at = convertToNodeSpace(touch->getLocation());
  const eng::Size size = getContentSize();
  // The point is converted again at release, because the row itself may have shifted under a
  // finger that stayed still.
  if (!eng::Rect(0, 0, size.width, size.height).containsPoint(at)) return;
  markRead();
  openMail();
}

// Updates the record as well as the picture, so a row built later from the same list also starts
// as read. A mail gone from the list is skipped.
void ItemMail::markRead() {
  if (DataMail* mail = findMail(mailId_)) mail->setMailRead(true);
  icon_->setSpriteFrame("eread.png");
  addReadTip();
}

void ItemMail::openMail() {
  SocketClient* client = SocketClient::getInstance();
  // Cleared before the request goes out, so a flag left by an earlier answer cannot pass for this
  // one.
  client->hasResponse = false;
  client->loadMail(mailId_);
  MenuKit::waitThen(this, kWaitingZ, [this] { mailArrived(); });
}

void ItemMail::mailArrived() {
  if (!SocketClient::getInstance()->isSuccess) return;
  DataMail* mail = findMail(mailId_);
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  if (!mail || !scene) return;
  if (ItemEmail* open = ItemEmail::createEmail(mail)) scene->addChild(open, kOpenMailZ);
}
