/*
 * Holds the state access and the claim round trip that the activity pages share. A touch leads to
 * claim, which sends the request and waits; the answer then either runs the page's own success
 * step or removes the page. Item states live in GameGlobal::activityValues, not in the page, so
 * setValueAt changes what later valueAt calls see. A page calls initPage before it can claim,
 * because kind_ goes out with each request.
 */
#include "shop/ActivityPage.h"

#include <utility>
#include <vector>

#include "app/GameGlobal.h"
#include "menus/MenuKit.h"
#include "net/SocketClient.h"

namespace {

// The waiting layer over the pop-up.
constexpr int kWaitingZ = 200;
const eng::Vec2 kTitleAt(540, 1370);

}  // namespace

short ActivityPage::valueAt(std::size_t i) {
  const std::vector<short>& values = GameGlobal::getInstance()->activityValues;
  // An index past the end reads as kNotEarned, so items a short answer does not cover look
  // unearned.
  return i < values.size() ? values[i] : 0;
}

void ActivityPage::setValueAt(std::size_t i, short value) {
  std::vector<short>& values = GameGlobal::getInstance()->activityValues;
  // A write past the end is dropped; the list keeps the length the server's answer gave it.
  if (i < values.size()) values[i] = value;
}

bool ActivityPage::initPage(int kind, const char* title) {
  if (!Layer::init()) return false;
  kind_ = kind;
  if (eng::Sprite* banner = eng::Sprite::createWithSpriteFrameName(title)) {
    banner->setPosition(kTitleAt);
    addChild(banner);
  }
  return true;
}

void ActivityPage::claim(int item, std::function<void()> paid) {
  SocketClient::getInstance()->GetSingleActivity(kind_, item);
  // On the page's scene; the page stays alive until the answer, also when it was removed.
  MenuKit::waitThen(this, kWaitingZ, [this, paid = std::move(paid)] {
    // isSuccess belongs to the shared client, so it is read here, once the wait is over, and not
    // when the request is sent.
    if (!SocketClient::getInstance()->isSuccess) {
      refused();
      return;
    }
    if (paid) paid();
  });
}

void ActivityPage::refused() {
  // The tab strip and the pop-up stay.
  removeFromParent();
  MenuKit::popUp(MenuKit::text(kRefusedText));
}

eng::ui::Button* ActivityPage::addItem(eng::Node* parent, const std::string& frame,
                                       const eng::Vec2& position, std::function<void()> touched) {
  eng::ui::Button* item = MenuKit::button(frame, "", position, std::move(touched));
  if (!item) return nullptr;
  item->setName(frame);
  parent->addChild(item);
  return item;
}

eng::Sprite* ActivityPage::addOver(eng::Node* node, const std::string& frame) {
  eng::Sprite* over = eng::Sprite::createWithSpriteFrameName(frame);
  if (!over) return nullptr;
  const eng::Size size = node->getContentSize();
  // The position is in node's own coordinates, so the frame stays centred and scales along with
  // node.
  over->setPosition(eng::Vec2(size.width / 2, size.height / 2));
  over->setName(frame);
  node->addChild(over, 1);
  return over;
}

eng::ui::Button* ActivityPage::addStateItem(eng::Node* parent, const std::string& frame,
                                            const eng::Vec2& position, std::size_t value, int item,
                                            const std::string& claimedFrame) {
  // Created without a handler because the listener below has to capture the button itself, which
  // exists only after this call.
  eng::ui::Button* button = addItem(parent, frame, position, nullptr);
  if (!button) return nullptr;
  button->addTouchEventListener(
      [this, value, item, claimedFrame, button](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type != eng::ui::Widget::TouchEventType::ENDED) return;
        // The state is looked up at each touch, not when the item was built. After a paid claim
        // has stored kClaimed, the next touch shows text 56 and sends nothing.
        switch (valueAt(value)) {
          case kClaimable:
            claim(item, [value, claimedFrame, button] {
              setValueAt(value, kClaimed);
              if (eng::Node* glow = button->getChildByName(kHighlightFrame))
                glow->removeFromParent();
              addOver(button, claimedFrame);
            });
            break;
          case kClaimed:
            MenuKit::popUp(MenuKit::text(kClaimedText));
            break;
          default:
            MenuKit::popUp(MenuKit::text(kNotEarnedText));
            break;
        }
      });
  return button;
}
