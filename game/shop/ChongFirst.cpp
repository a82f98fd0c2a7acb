/*
 * Shows the single first-recharge reward and picks its claim control from value 0 as the page
 * opens. A claimable reward gets a button that leads to claimTouched; the other states get a plain
 * sprite. An accepted claim stores the new state, changes the button's picture and opens the card
 * display on the page's scene.
 */
#include "shop/ChongFirst.h"

#include "collection/LayerShow.h"
#include "menus/MenuKit.h"

namespace {

const eng::Vec2 kPictureAt(540, 900);
const eng::Vec2 kClaimAt(540, 450);
// The card display over the pop-up, under the waiting layer.
constexpr int kShowZ = 10;

}  // namespace

ChongFirst* ChongFirst::create() { return eng::createAutoreleased<ChongFirst>(); }

bool ChongFirst::init() { return initPage(1, "activity_5_ppp.png") && initButton(); }

bool ChongFirst::initButton() {
  if (eng::Sprite* picture = eng::Sprite::createWithSpriteFrameName("firstchong.png")) {
    picture->setPosition(kPictureAt);
    addChild(picture);
  }
  const short state = valueAt(0);
  if (state == kClaimable) {
    claim_ = addItem(this, "lingqu.png", kClaimAt, [this] { claimTouched(); });
  } else {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(
        state == kClaimed ? "lingqucompleted.png" : "lingqudark.png");
    if (sprite) {
      sprite->setPosition(kClaimAt);
      addChild(sprite);
    }
    claim_ = sprite;
  }
  // A missing claim picture fails the page; a missing reward picture does not.
  return claim_ != nullptr;
}

void ChongFirst::claimTouched() {
  claim(0, [this] {
    setValueAt(0, kClaimed);
    // claim_ holds either a button or a plain sprite, and only a button can have its texture
    // reloaded.
    if (auto* button = dynamic_cast<eng::ui::Button*>(claim_)) {
      button->loadTextureNormal("lingqucompleted.png", eng::ui::Widget::TextureResType::PLIST);
    }
    eng::Scene* scene = MenuKit::sceneOf(this);
    if (LayerShow* show = scene ? LayerShow::create() : nullptr) scene->addChild(show, kShowZ);
  });
}
