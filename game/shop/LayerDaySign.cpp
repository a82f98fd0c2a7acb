/*
 * Places the sign-in days in a grid and lets ActivityPage::addStateItem handle their touches. Grid
 * place, value index and the item number sent with a claim are all the same k, while names and
 * labels use k + 1. Marks are drawn from the values as the page opens; later touches read the
 * current ones.
 */
#include "shop/LayerDaySign.h"

#include <string>

#include "app/GameConstants.h"
#include "eng/Label.h"

namespace {

// Days 1, 3, 6 and 9 have pictures of their own; the others share one, so they carry their
// number under it.
const char* dayFrame(int day) {
  switch (day) {
    case 1:
      return "activity_1_1.png";
    case 3:
      return "activity_1_3.png";
    case 6:
      return "activity_1_6.png";
    case 9:
      return "activity_1_9.png";
    default:
      return "activity_1_24578.png";
  }
}

constexpr float kDayScale = 0.8f;
constexpr float kColumns[3] = {290, 540, 790};
constexpr float kRows[3] = {1190, 980, 770};
const eng::Vec2 kFooterAt(540, 620);

}  // namespace

LayerDaySign* LayerDaySign::create() { return eng::createAutoreleased<LayerDaySign>(); }

bool LayerDaySign::init() { return initPage(2, "activity_1_ppp.png") && initSprite(); }

bool LayerDaySign::initSprite() {
  if (eng::Sprite* footer = eng::Sprite::createWithSpriteFrameName("1s2.png")) {
    footer->setPosition(kFooterAt);
    addChild(footer);
  }
  for (int k = 0; k < kDays; ++k) {
    const int day = k + 1;
    // k % 3 picks the column and k / 3 the row: k = 5, day 6, lands at (790, 980). The tables have
    // nine places, so kDays must not exceed nine.
    const eng::Vec2 at(kColumns[k % 3], kRows[k / 3]);
    eng::ui::Button* item = addStateItem(this, dayFrame(day), at, static_cast<std::size_t>(k), k,
                                         "activity_1_completed.png");
    if (!item) return false;
    item->setScale(kDayScale);
    item->setName("day" + std::to_string(day));
    const short state = valueAt(static_cast<std::size_t>(k));
    if (state == kClaimed) addOver(item, "activity_1_completed.png");
    // addOver names the glow after its frame, and a paid claim finds it by that name to remove it.
    if (state == kClaimable) addOver(item, kHighlightFrame);
    // Converting to std::string compares the text; comparing the two pointers would not.
    if (std::string(dayFrame(day)) == "activity_1_24578.png") {
      eng::Label* label =
          eng::Label::createWithTTF("第" + std::to_string(day) + "天", game::kFontTTF, 40);
      if (label) {
        label->setPosition(eng::Vec2(item->getContentSize().width / 2, 36));
        item->addChild(label, 2);
      }
    }
    days_[k] = item;
  }
  return true;
}

eng::ui::Button* LayerDaySign::getDay(int k) const {
  return k >= 0 && k < kDays ? days_[k] : nullptr;
}
