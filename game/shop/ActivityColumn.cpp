/*
 * Builds a scrolling column of reward items and gives each one a claim button, a claimed sprite or
 * a dark sprite, according to its entry in the shared activity values. The states are read once,
 * while the column is built. A touch on a claim button goes through ActivityPage::claim, and an
 * accepted answer changes only that item's pictures. A derived page must run initPage first,
 * because it sets the kind that claims send.
 */
#include "shop/ActivityColumn.h"

#include "app/GameConstants.h"
#include "eng/Label.h"
#include "menus/MenuKit.h"

namespace {

const eng::Size kViewSize(960, 1050);
const eng::Vec2 kViewAt(60, 240);
const eng::Size kItemSize(700, 160);
// What an item needs is written from its left edge.
constexpr float kNeedsX = 10;
constexpr float kNeedsSize = 38;
constexpr float kShownX = 380;
constexpr float kIconX = 490;
constexpr float kIconScale = 0.6f;
constexpr float kClaimX = 610;
constexpr const char* kClaimFrame = "lingqu.png";

}  // namespace

bool ActivityColumn::initColumn(const std::vector<Item>& items, std::size_t firstValue) {
  scroll_ = eng::ui::ScrollView::create();
  if (!scroll_) return false;
  scroll_->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
  scroll_->setContentSize(kViewSize);
  scroll_->setPosition(kViewAt);
  scroll_->setScrollBarEnabled(false);
  addChild(scroll_);
  const float inner = kItemStep * static_cast<float>(items.size());
  scroll_->setInnerContainerSize(eng::Size(kViewSize.width, inner));
  // Read back from the scroll view, so that the items hang from the height it really uses. Seven
  // items ask for 7 * 218 = 1526 points.
  const float top = scroll_->getInnerContainerSize().height;
  for (std::size_t k = 0; k < items.size(); ++k) {
    eng::Node* item = eng::Node::create();
    if (!item) return false;
    item->setContentSize(kItemSize);
    item->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // Half a step puts the item's centre in the middle of its slot. With top at 1526, item 0 sits
    // at 1417 and item 1 at 1199.
    item->setPosition(kViewSize.width / 2, top - kItemStep * (static_cast<float>(k) + 0.5f));
    item->setName("item" + std::to_string(k + 1));
    scroll_->addChild(item);
    items_.push_back(item);

    const float y = kItemSize.height / 2;
    if (eng::Label* needs = eng::Label::createWithTTF(items[k].needs, game::kFontTTF, kNeedsSize)) {
      needs->setAnchorPoint(eng::Vec2(0, 0.5f));
      needs->setPosition(eng::Vec2(kNeedsX, y));
      item->addChild(needs);
    }
    if (eng::Label* shown = MenuKit::numberLabel(items[k].shown)) {
      shown->setPosition(eng::Vec2(kShownX, y));
      item->addChild(shown);
    }
    if (eng::Sprite* icon = eng::Sprite::createWithSpriteFrameName(items[k].icon)) {
      icon->setPosition(eng::Vec2(kIconX, y));
      icon->setScale(kIconScale);
      item->addChild(icon);
    }
    // firstValue skips leading entries that are not states. With ChongBack's 1, item 0 reads value
    // 1 and item 6 reads value 7.
    const short state = valueAt(k + firstValue);
    if (state == kClaimable) {
      const int claimed = static_cast<int>(k);
      eng::ui::Button* button =
          addItem(item, kClaimFrame, eng::Vec2(kClaimX, y), [this, claimed, item] {
            claim(claimed, [item] {
              addOver(item, "activity_2_completed.png");
              // addItem named the button after its frame, which is how it is found here. Once it
              // is gone, getClaimButton returns null for this item and it cannot be claimed again
              // from this page.
              if (eng::Node* sprite = item->getChildByName(kClaimFrame)) sprite->removeFromParent();
            });
          });
      // A missing claim picture fails the whole page, while a missing label or icon above only
      // leaves a gap in the item.
      if (!button) return false;
      continue;
    }
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(
        state == kClaimed ? "lingqucompleted.png" : "lingqudark.png");
    if (!sprite) return false;
    sprite->setPosition(eng::Vec2(kClaimX, y));
    item->addChild(sprite);
    if (state == kClaimed) addOver(item, "activity_2_completed.png");
  }
  scroll_->jumpToTop();
  return true;
}

eng::Node* ActivityColumn::getItem(int k) const {
  return k >= 0 && static_cast<std::size_t>(k) < items_.size() ? items_[static_cast<std::size_t>(k)]
                                                               : nullptr;
}

eng::ui::Button* ActivityColumn::getClaimButton(int k) const {
  eng::Node* item = getItem(k);
  return item ? dynamic_cast<eng::ui::Button*>(item->getChildByName(kClaimFrame)) : nullptr;
}
