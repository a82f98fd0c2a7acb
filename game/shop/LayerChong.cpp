/*
 * Lays out six recharge buttons and marks with a badge each tier whose entry in the shared gift
 * values is zero. init copies those entries into tierUsed_ first, because initButtons decides on
 * the badges from that copy. A touch passes the button's tag to buttonCall, which hands the tier's
 * price to ShopPayment. Tags run from 1 to 6 and the arrays from 0 to 5.
 */
#include "shop/LayerChong.h"

#include <string>

#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "menus/MenuKit.h"
#include "shop/ShopPayment.h"

LayerChong* LayerChong::create() { return eng::createAutoreleased<LayerChong>(); }

bool LayerChong::init() {
  if (!Layer::init()) return false;
  const std::vector<int>& values = GameGlobal::getInstance()->giftValues;
  for (size_t i = 0; i < tierUsed_.size(); ++i) {
    // Tier i uses entry 6 + i, so the third tier reads entry 8. An entry beyond the end of the
    // list counts as 0, and that tier gets a badge.
    tierUsed_[i] = 6 + i < values.size() ? values[6 + i] : 0;
  }
  return initTitle() && initButtons();
}

bool LayerChong::initTitle() {
  const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
  eng::Sprite* ground = eng::Sprite::createWithSpriteFrameName("LayerShopBackGround.png");
  eng::Sprite* panel = eng::Sprite::createWithSpriteFrameName("cz_ditu.png");
  if (!ground || !panel) return false;
  ground->setPosition(visible.width / 2, 0.505f * visible.height);
  addChild(ground);
  panel->setPosition(visible.width / 2, 0.476f * visible.height);
  addChild(panel);
  // Whatever the page's buttons do not take stops here, above the home page.
  MenuKit::swallowTouches(this);
  return true;
}

bool LayerChong::initButtons() {
  const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
  const float xs[3] = {0.176f, 0.5f, 0.82f};
  for (int tag = 1; tag <= 6; ++tag) {
    const size_t i = static_cast<size_t>(tag - 1);
    // Three columns and two rows: tag 5 gives i = 4, so column 4 % 3 = 1 at 0.5 of the width, in
    // the lower row at 0.346 of the height.
    const eng::Vec2 at(xs[i % 3] * visible.width, (tag <= 3 ? 0.647f : 0.346f) * visible.height);
    eng::ui::Button* button = MenuKit::button("chongzhi" + std::to_string(tag) + ".png", "", at,
                                              [this, tag] { buttonCall(tag); });
    if (!button) return false;
    button->setTag(tag);
    button->setName("chong" + std::to_string(tag));
    addChild(button);
    buttons_[i] = button;
    if (tierUsed_[i] != 0) continue;
    eng::Sprite* badge = eng::Sprite::createWithSpriteFrameName("cz_double.png");
    if (!badge) return false;
    // At the button's top-left corner.
    badge->setName("czDouble");
    badge->setAnchorPoint(eng::Vec2(0, 1));
    badge->setPosition(0, button->getContentSize().height);
    button->addChild(badge, 1);
    badges_[i] = badge;
  }
  return true;
}

eng::ui::Button* LayerChong::getButton(int tag) const {
  return tag >= 1 && tag <= 6 ? buttons_[static_cast<size_t>(tag - 1)] : nullptr;
}

eng::Sprite* LayerChong::getBadge(int tag) const {
  return tag >= 1 && tag <= 6 ? badges_[static_cast<size_t>(tag - 1)] : nullptr;
}

void LayerChong::hideBadge(int tag) {
  // The badge is only hidden and stays a child of its button, so getBadge keeps returning it.
  if (eng::Sprite* badge = getBadge(tag)) badge->setVisible(false);
}

void LayerChong::buttonCall(int tag) {
  // The tag becomes an array index on the next line, so anything outside 1 to 6 must stop here.
  if (tag < 1 || tag > 6) return;
  ShopPayment::start(this, ShopPayment::kTierYuan[static_cast<size_t>(tag - 1)],
                     ShopPayment::kTier);
}
