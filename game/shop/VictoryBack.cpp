/*
 * Lays out seven victory rewards and the player's number of victories on an activity page. Value 0
 * is that number and item k's state is value k + 1, so the two must not be mixed up when indexing.
 * initSprite places the items from the tables below and keeps their buttons for getItem.
 */
#include "shop/VictoryBack.h"

#include <string>

#include "app/GameConstants.h"
#include "menus/MenuKit.h"

namespace {

// Items 1 … 3 carry their reward in their pictures; items 4 … 7 share one and show it as a
// number.
const char* itemFrame(int k) {
  switch (k) {
    case 0:
      return "activity_4_1.png";
    case 1:
      return "activity_4_2.png";
    case 2:
      return "activity_4_3.png";
    default:
      return "activity_4_4567.png";
  }
}
// Indexed by k - 3, as the first three items have no number of their own.
constexpr int kShownNumbers[4] = {1000, 2000, 3000, 5000};
// The victories the server pays each item at, written over its picture.
constexpr int kWinsNeeded[7] = {1, 5, 10, 20, 50, 100, 200};

constexpr float kItemScale = 0.8f;
constexpr float kColumns[3] = {290, 540, 790};
constexpr float kRows[3] = {1190, 980, 770};
const eng::Vec2 kTimesAt(540, 600);
const eng::Vec2 kCountAt(540, 510);

}  // namespace

VictoryBack* VictoryBack::create() { return eng::createAutoreleased<VictoryBack>(); }

bool VictoryBack::init() { return initPage(5, "activity_4_ppp.png") && initSprite(); }

bool VictoryBack::initSprite() {
  for (int k = 0; k < kItems; ++k) {
    // The last one alone in its row, in the middle.
    const eng::Vec2 at(k == kItems - 1 ? kColumns[1] : kColumns[k % 3], kRows[k / 3]);
    const std::size_t value = static_cast<std::size_t>(k) + 1;
    eng::ui::Button* item =
        addStateItem(this, itemFrame(k), at, value, k, "activity_1_completed.png");
    if (!item) return false;
    item->setScale(kItemScale);
    item->setName("victory" + std::to_string(k + 1));
    if (eng::Label* needs =
            eng::Label::createWithTTF(std::to_string(kWinsNeeded[k]) + "胜", game::kFontTTF, 44)) {
      // Positions are in the item's own coordinates, 34 below its top edge, and the label shrinks
      // with the item's 0.8 scale.
      needs->setPosition(
          eng::Vec2(item->getContentSize().width / 2, item->getContentSize().height - 34));
      item->addChild(needs, 2);
    }
    if (k >= 3) {
      if (eng::Label* number = MenuKit::numberLabel(kShownNumbers[k - 3])) {
        number->setPosition(eng::Vec2(item->getContentSize().width / 2, 40));
        item->addChild(number, 2);
      }
    }
    // An item already claimed when the page is built gets the completed picture here.
    if (valueAt(value) == kClaimed) addOver(item, "activity_1_completed.png");
    items_[k] = item;
  }
  // The caption is optional, whereas a missing count label below fails the page.
  if (eng::Sprite* times = eng::Sprite::createWithSpriteFrameName("activity_4_times.png")) {
    times->setPosition(kTimesAt);
    addChild(times);
  }
  count_ = MenuKit::numberLabel(valueAt(0));
  if (!count_) return false;
  count_->setPosition(kCountAt);
  count_->setName("victoryCount");
  addChild(count_);
  return true;
}

// An index outside 0 … 6 gives null instead of reading past items_.
eng::ui::Button* VictoryBack::getItem(int k) const {
  return k >= 0 && k < kItems ? items_[k] : nullptr;
}
