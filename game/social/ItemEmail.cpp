/*
 * Builds the open mail as a pop-up that blocks touches below it, and runs the claim of its
 * attachments. initEmail lays down the shade, then the text, then the attachments, which take
 * their place from the text frame. The mail is read only while building; afterwards the id is
 * enough. A claim goes from takeReleased through the wait to takeAnswered, which reads the
 * client's result.
 */
#include "social/ItemEmail.h"

#include <algorithm>

#include "app/GameConstants.h"
#include "eng/Director.h"
#include "eng/Label.h"
#include "eng/Sprite.h"
#include "eng/ui/ScrollView.h"
#include "menus/MenuKit.h"
#include "net/SocketClient.h"
#include "social/SocialKit.h"

namespace {

constexpr std::uint8_t kShadeAlpha = 125;
const eng::Color3B kTextColour{39, 23, 8};
const eng::Size kBodyView(640, 600);
const eng::Vec2 kBodyAt(220, 675);
constexpr float kCloseX = 820;
constexpr float kIconSpacing = 1.1f;
constexpr int kWaitingZ = 30;
constexpr int kClaimedTextZ = 100;
// Text-table entry said when the attachments were claimed.
constexpr size_t kClaimedText = 5;

}  // namespace

ItemEmail* ItemEmail::createEmail(DataMail* mail) {
  // Nothing else owns the object before autorelease, so a null mail or a failed init has to delete
  // it here.
  auto* open = new ItemEmail();
  if (!mail || !open->initEmail(mail)) {
    delete open;
    return nullptr;
  }
  open->autorelease();
  return open;
}

std::string ItemEmail::checkSpace(const std::string& text) { return SocialKit::checkSpace(text); }

bool ItemEmail::initEmail(DataMail* mail) {
  if (!Layer::init()) return false;
  // The id is copied and the pointer is not kept, so a claim does not depend on the mail record
  // still being there.
  mailId_ = mail->getMailID();
  visibleSize_ = eng::Director::getInstance()->getVisibleSize();
  // The order matters: the shade goes in first to lie under the rest, and initAttachments looks up
  // the "textFrame" child that initText adds. The first failure stops the chain.
  if (!SocialKit::addShade(this, kShadeAlpha) || !initText(*mail) || !initAttachments(*mail)) {
    return false;
  }
  SocialKit::swallowTouches(this);
  return true;
}

bool ItemEmail::initText(const DataMail& mail) {
  const float w = visibleSize_.width;
  const float h = visibleSize_.height;
  eng::Sprite* paper = eng::Sprite::createWithSpriteFrameName("epaper.png");
  eng::Sprite* icon = eng::Sprite::createWithSpriteFrameName("eread.png");
  eng::Label* title = SocialKit::text(checkSpace(mail.getMailName()), kTextColour);
  eng::Label* date = SocialKit::text(checkSpace(mail.getMailDate()), kTextColour);
  eng::Sprite* frame = eng::Sprite::createWithSpriteFrameName("frametext.png");
  // Wrapped to the frame it scrolls in.
  eng::Label* body = eng::Label::createWithTTF(checkSpace(mail.getMailText()), game::kFontTTF, 50,
                                               std::min(0.7f * w, kBodyView.width));
  // The body is made first because its wrapped height sets how far the view scrolls; a missing
  // body gives a null view, caught by the check below.
  eng::ui::ScrollView* view =
      body ? SocialKit::listView(kBodyView, kBodyAt, body->getContentSize().height) : nullptr;
  eng::ui::Button* close = SocialKit::button("eclose.png", "", [this] { removeFromParent(); });
  if (!paper || !icon || !title || !date || !frame || !view || !body || !close) return false;

  paper->setPosition(0.57f * w, 0.74f * h);
  addChild(paper);
  icon->setPosition(0.23f * w, paper->getPositionY());
  addChild(icon);
  title->setAnchorPoint(eng::Vec2(0, 0.5f));
  title->setPosition(0.35f * w, 0.76f * h);
  title->setName("emailTitle");
  addChild(title);
  date->setAnchorPoint(eng::Vec2(0, 0.5f));
  date->setPosition(title->getPositionX(), 0.73f * h);
  addChild(date);
  frame->setPosition(0.5f * w, 0.45f * h);
  frame->setName("textFrame");
  addChild(frame);

  body->setColor(kTextColour);
  body->setAnchorPoint(eng::Vec2(0, 1));
  // y grows upwards and the body hangs from its top-left corner, so it starts at the container's
  // full height. At 0 the text would lie below the container.
  body->setPosition(0, view->getInnerContainerSize().height);
  body->setName("emailBody");
  view->addChild(body);
  addChild(view);

  close->setPosition(kCloseX, 0.74f * h);
  close->setName("emailClose");
  addChild(close);
  return true;
}

bool ItemEmail::initAttachments(const DataMail& mail) {
  // A mail without rewards is complete as it is; takeButton_ stays null.
  if (mail.rewards.empty()) return true;
  const eng::Node* frame = getChildByName("textFrame");
  const eng::Size frameSize = frame->getContentSize();
  // One height, 0.31 of the frame below its centre, serves the claimed mark, the icons and the
  // claim button.
  const float y = frame->getPositionY() - 0.31f * frameSize.height;
  if (mail.getMailTake()) {
    eng::Sprite* claimed = eng::Sprite::createWithSpriteFrameName("etip2.png");
    if (!claimed) return false;
    claimed->setPosition(frame->getPositionX(), y);
    addChild(claimed);
    return true;
  }
  for (size_t i = 0; i < mail.rewards.size(); ++i) {
    const auto& [kind, amount] = mail.rewards[i];
    eng::Sprite* icon = eng::Sprite::createWithSpriteFrameName("tubiao-" + kind + ".png");
    eng::Label* count = SocialKit::number(amount, game::kFontNumWhite);
    if (!icon || !count) return false;
    // With a view 1000 wide and icons 100 wide, the first three stand at 250, 360 and 470. Each
    // offset uses the icon's own width, so even spacing relies on icons of equal width.
    icon->setPosition(0.25f * visibleSize_.width +
                          kIconSpacing * icon->getContentSize().width * static_cast<float>(i),
                      y);
    icon->setName("attachment" + std::to_string(i));
    addChild(icon);
    count->setPosition(icon->getPosition());
    addChild(count);
  }
  takeButton_ = SocialKit::button("etake.png", "", [this] { takeReleased(); });
  if (!takeButton_) return false;
  takeButton_->setPosition(frame->getPositionX() + 0.37f * frameSize.width, y);
  takeButton_->setName("takeButton");
  addChild(takeButton_);
  return true;
}

void ItemEmail::takeReleased() {
  SocketClient* client = SocketClient::getInstance();
  // Cleared before sending, so that a flag left by an earlier answer cannot count for this claim.
  client->hasResponse = false;
  client->mailReward(mailId_);
  MenuKit::waitThen(this, kWaitingZ, [this] { takeAnswered(); });
}

void ItemEmail::takeAnswered() {
  // A refused claim leaves the button to try again.
  if (!SocketClient::getInstance()->isSuccess) return;
  // Disabled after success so this pop-up cannot claim twice. The text goes on the scene, not on
  // this layer, and so stays if the mail is closed at once.
  SocialKit::disable(takeButton_);
  SocialKit::riseText(eng::Director::getInstance()->getRunningScene(), MenuKit::text(kClaimedText),
                      eng::Vec2(0.5f * visibleSize_.width, 0.75f * visibleSize_.height),
                      kClaimedTextZ);
}
