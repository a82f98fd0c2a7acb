/*
 * Builds the shop page that sells the monthly card, the packs and the special offers, and takes a
 * touch through the server's answer back to the buttons. The page starts from giftValues: 0 card
 * held, 1 days left, 2 today's diamonds claimed, 3 and 4 packs 2 and 3 sold, 5 offers bought.
 * Touches enter at buttonCall: the card goes to ShopPayment, the diamonds go straight to the
 * server, and a pack passes through confirm and bought. A successful claim or pack purchase ends
 * in changeBtnStatus, which alters the buttons in place without reading giftValues again.
 */
#include "shop/LayerGiftbag.h"

#include <string>

#include "app/GameEvents.h"
#include "app/GameGlobal.h"
#include "collection/LayerShow.h"
#include "eng/Director.h"
#include "menus/MenuKit.h"
#include "net/SocketClient.h"
#include "rules/GiftBags.h"
#include "shop/ShopPayment.h"

namespace {

constexpr int kConfirmationZ = 10;
constexpr int kWaitingZ = 100;
constexpr int kShowZ = 10;
// Above the buttons, which are added at 1, so the sold-out mark covers its pack.
constexpr int kSoldOutZ = 2;
constexpr float kOffersY = 0.315f;
// Entries of the text table.
constexpr int kTooFewDiamonds = 48;
constexpr int kBought = 50;
constexpr int kBuyFailed = 51;

eng::Scene* runningScene() { return eng::Director::getInstance()->getRunningScene(); }

}  // namespace

LayerGiftbag* LayerGiftbag::create() { return eng::createAutoreleased<LayerGiftbag>(); }

// A short or empty giftValues reads as zeros, which the page shows as no card held, nothing
// claimed and nothing bought.
int LayerGiftbag::value(size_t i) {
  const std::vector<int>& values = GameGlobal::getInstance()->giftValues;
  return i < values.size() ? values[i] : 0;
}

bool LayerGiftbag::init() {
  if (!Layer::init()) return false;
  visible_ = eng::Director::getInstance()->getVisibleSize();
  // Must be set before initTehui, which shows this count and closes the offers by it. Later
  // purchases are counted here and not in giftValues.
  offersBought_ = value(5);
  return initTitle() && initYueka() && initButtons() && initTehui();
}

bool LayerGiftbag::initTitle() {
  const float w = visible_.width, h = visible_.height;
  struct Picture {
    const char* frame;
    eng::Vec2 at;
  };
  const Picture pictures[] = {{"LayerShopBackGround.png", {w / 2, 0.505f * h}},
                              {"rechargebaner.png", {w / 2, 0.476f * h}},
                              {"hengfu1.png", {0.164f * w, 0.757f * h}},
                              {"hengfu2.png", {0.67f * w, 0.757f * h}},
                              {"hengfu3.png", {w / 2, 0.44f * h}}};
  for (const Picture& picture : pictures) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(picture.frame);
    if (!sprite) return false;
    sprite->setPosition(picture.at);
    addChild(sprite);
  }
  // Whatever the page's buttons do not take stops here, above the home page.
  MenuKit::swallowTouches(this);
  return true;
}

bool LayerGiftbag::initYueka() {
  const float w = visible_.width, h = visible_.height;
  const bool held = value(0) == 1;
  // The state picks the picture: value 0 gives yueka1.png, value 1 gives yueka2.png, the same
  // picture showCardOwned loads after a purchase.
  eng::ui::Button* card =
      MenuKit::button("yueka" + std::to_string(value(0) + 1) + ".png", "",
                      eng::Vec2(0.17f * w, 0.635f * h), [this] { buttonCall(kCardTag); });
  eng::ui::Button* diamonds =
      MenuKit::button("lingqu" + std::to_string(value(2) + 1) + ".png", "",
                      eng::Vec2(0.17f * w, 0.53f * h), [this] { buttonCall(kDiamondsTag); });
  if (!card || !diamonds) return false;
  card->setTag(kCardTag);
  card->setName("giftCard");
  card->setEnabled(!held);
  addChild(card, 1);
  buttons_[0] = card;
  diamonds->setTag(kDiamondsTag);
  diamonds->setName("giftCardDiamonds");
  // The button is built even without a card and only hidden, so that showCardOwned can reveal it
  // once the card is bought.
  diamonds->setVisible(held);
  diamonds->setEnabled(value(2) != 1);
  addChild(diamonds, 1);
  buttons_[6] = diamonds;
  if (held) {
    eng::Label* days = MenuKit::numberLabel(value(1));
    if (!days) return false;
    days->setName("giftCardDays");
    days->setPosition(0.185f * w, 0.725f * h);
    addChild(days, 3);
  }
  return true;
}

bool LayerGiftbag::initButtons() {
  const float w = visible_.width, h = visible_.height;
  const float xs[2] = {0.5f, 0.83f};
  for (int tag = 2; tag <= 3; ++tag) {
    eng::ui::Button* pack =
        MenuKit::button("libao" + std::to_string(tag - 1) + ".png", "",
                        eng::Vec2(xs[tag - 2] * w, 0.635f * h), [this, tag] { buttonCall(tag); });
    if (!pack) return false;
    pack->setTag(tag);
    pack->setName("giftPack" + std::to_string(tag));
    addChild(pack, 1);
    buttons_[static_cast<size_t>(tag - 1)] = pack;
    // Pack 2 reads value 3 and pack 3 reads value 4. The button must already be in buttons_,
    // because soldOut finds it there by tag.
    if (value(static_cast<size_t>(tag + 1)) == 1) soldOut(tag);
  }
  return true;
}

bool LayerGiftbag::initTehui() {
  const float w = visible_.width, h = visible_.height;
  const float xs[3] = {0.164f, 0.5f, 0.83f};
  for (int tag = 4; tag <= 6; ++tag) {
    // Pictures run one behind the tags, as for packs 2 and 3: offers 4, 5 and 6 use libao3.png to
    // libao5.png.
    eng::ui::Button* offer =
        MenuKit::button("libao" + std::to_string(tag - 1) + ".png", "",
                        eng::Vec2(xs[tag - 4] * w, kOffersY * h), [this, tag] { buttonCall(tag); });
    if (!offer) return false;
    offer->setTag(tag);
    offer->setName("giftPack" + std::to_string(tag));
    addChild(offer, 1);
    buttons_[static_cast<size_t>(tag - 1)] = offer;
  }
  offerCount_ = MenuKit::numberLabel(offersBought_);
  if (!offerCount_) return false;
  offerCount_->setName("giftOffers");
  offerCount_->setPosition(0.61f * w, 0.443f * h);
  addChild(offerCount_, 3);
  // The three offers share one count, so reaching the limit closes them together, whichever of
  // them were bought.
  if (offersBought_ >= rules::kSpecialOfferLimit) {
    for (int tag = 4; tag <= 6; ++tag) soldOut(tag);
  }
  return true;
}

// Tags start at 1 and the array at 0; a tag outside 1 … 7 gives null, which callers check for.
eng::ui::Button* LayerGiftbag::getButton(int tag) const {
  return tag >= 1 && tag <= 7 ? buttons_[static_cast<size_t>(tag - 1)] : nullptr;
}

void LayerGiftbag::soldOut(int tag) {
  eng::ui::Button* pack = getButton(tag);
  // The enabled flag doubles as "not yet marked": a second call for the same pack returns here and
  // does not stack another mark.
  if (!pack || !pack->isEnabled()) return;
  pack->setEnabled(false);
  eng::Sprite* mark = eng::Sprite::createWithSpriteFrameName("yishouwan.png");
  if (!mark) return;
  mark->setName("giftSoldOut");
  mark->setPosition(pack->getPosition());
  addChild(mark, kSoldOutZ);
}

void LayerGiftbag::buttonCall(int tag) {
  if (tag == kCardTag) {
    ShopPayment::start(this, rules::kMonthlyCardYuan, ShopPayment::kMonthlyCard);
    return;
  }
  if (tag == kDiamondsTag) {
    SocketClient::getInstance()->MothlyVIP();
    // isSuccess is read inside the callback, after the wait, since the request's result is not
    // known when MothlyVIP returns.
    MenuKit::waitThen(this, kWaitingZ, [this] {
      if (SocketClient::getInstance()->isSuccess) {
        MenuKit::popUp(MenuKit::text(kBought));
        changeBtnStatus(kDiamondsTag);
      } else {
        MenuKit::popUp(MenuKit::text(kBuyFailed));
      }
    });
    return;
  }
  // Tags without a pack in the rules stop here, so confirm is reached only with a pack that has a
  // price.
  const rules::GiftPack* pack = rules::giftPack(tag);
  if (!pack) return;
  // Having exactly the price is enough. This check only spares a pointless question; the purchase
  // itself still depends on the server's answer in bought.
  if (GameGlobal::getInstance()->selfUser->getDiamond() < pack->diamonds) {
    MenuKit::popUp(MenuKit::text(kTooFewDiamonds));
    return;
  }
  confirm(tag);
}

void LayerGiftbag::confirm(int tag) {
  eng::Scene* scene = runningScene();
  const rules::GiftPack* pack = rules::giftPack(tag);
  if (!scene || !pack) return;
  // At most one confirmation is tracked by confirmation_, so an earlier one is taken down before a
  // new one can replace the pointer.
  removeConfirmation();
  eng::Layer* layer = eng::Layer::create();
  eng::Sprite* panel = eng::Sprite::createWithSpriteFrameName("libaogoumaitishi.png");
  eng::Label* price = MenuKit::numberLabel(static_cast<int>(pack->diamonds));
  // The buttons end up under the scene and not under this page, so their handlers hold a reference
  // that keeps the page alive as long as they can be pressed.
  eng::RefPtr<LayerGiftbag> keep(this);
  eng::ui::Button* yes = MenuKit::button("libaoqueren.png", "", eng::Vec2(355, 745),
                                         [keep, tag] { keep->bought(tag); });
  eng::ui::Button* no = MenuKit::button("libaoquxiao.png", "", eng::Vec2(730, 745),
                                        [keep] { keep->removeConfirmation(); });
  // Checked before anything is attached: a missing piece leaves the scene untouched and
  // confirmation_ null.
  if (!layer || !panel || !price || !yes || !no) return;
  layer->setName("giftConfirm");
  MenuKit::swallowTouches(layer);
  panel->setPosition(540, 960);
  layer->addChild(panel);
  price->setName("giftPrice");
  price->setScale(1.2f);
  price->setPosition(730, 1010);
  layer->addChild(price);
  yes->setName("giftConfirmYes");
  layer->addChild(yes);
  no->setName("giftConfirmNo");
  layer->addChild(no);
  scene->addChild(layer, kConfirmationZ);
  // A plain pointer, as the scene owns the layer. removeConfirmation clears it on removal, so it
  // can be called again without effect.
  confirmation_ = layer;
}

void LayerGiftbag::removeConfirmation() {
  if (!confirmation_) return;
  confirmation_->removeFromParent();
  confirmation_ = nullptr;
}

// Sends the purchase and leaves the confirmation up until the answer comes; the callback then
// removes it whether the purchase succeeded or failed.
void LayerGiftbag::bought(int tag) {
  SocketClient::getInstance()->GiftBag(tag);
  MenuKit::waitThen(this, kWaitingZ, [this, tag] {
    if (SocketClient::getInstance()->isSuccess) {
      MenuKit::popUp(MenuKit::text(kBought));
      changeBtnStatus(tag);
      const rules::GiftPack* pack = rules::giftPack(tag);
      eng::Scene* scene = runningScene();
      // A first slate of 0 means the pack holds none, so neither the card display nor the mofen
      // counter needs to come up.
      const bool hasSlates = pack && pack->slates[0] != 0;
      if (hasSlates && scene) {
        if (LayerShow* show = LayerShow::create()) scene->addChild(show, kShowZ);
        // LayerRecharge listens for this event and rewrites the mofen number at the top of the
        // shop.
        postCount("MofenChange", GameGlobal::getInstance()->selfUser->getMofen());
      }
    } else {
      MenuKit::popUp(MenuKit::text(kBuyFailed));
    }
    removeConfirmation();
  });
}

// Brings the page to the state initYueka would build for a held card, but with the full
// kMonthlyCardDays in place of the days from giftValues. The diamonds button becomes visible and
// keeps its enabled state.
void LayerGiftbag::showCardOwned(eng::Vec2 at, float scale) {
  eng::ui::Button* card = getButton(kCardTag);
  eng::ui::Button* diamonds = getButton(kDiamondsTag);
  if (card) {
    card->loadTextureNormal("yueka2.png", eng::ui::Widget::TextureResType::PLIST);
    card->setEnabled(false);
  }
  if (diamonds) diamonds->setVisible(true);
  if (eng::Label* days = MenuKit::numberLabel(rules::kMonthlyCardDays)) {
    days->setName("giftCardDays");
    days->setScale(scale);
    days->setPosition(at);
    addChild(days, 3);
  }
}

// Fixed coordinates: on a 1080 by 1920 view they equal the fractions in changeBtnStatus, 0.185 ×
// 1080 = 199.8 and 0.72 × 1920 = 1382.4. They do not follow other view sizes.
void LayerGiftbag::cardActivated() { showCardOwned(eng::Vec2(199.8f, 1382.4f), 1.4f); }

// Call this once per successful purchase: the offer cases add one to the count each time, whereas
// soldOut tolerates repeats.
void LayerGiftbag::changeBtnStatus(int type) {
  switch (type) {
    case kCardTag:
      showCardOwned(eng::Vec2(0.185f * visible_.width, 0.72f * visible_.height), 1.3f);
      break;
    case 2:
    case 3:
      soldOut(type);
      break;
    case 4:
    case 5:
    case 6:
      ++offersBought_;
      if (offerCount_) offerCount_->setString(std::to_string(offersBought_));
      // With a limit of five and four bought before, this purchase makes the count 5 and closes
      // all three offers, not just the one bought.
      if (offersBought_ >= rules::kSpecialOfferLimit) {
        for (int tag = 4; tag <= 6; ++tag) soldOut(tag);
      }
      break;
    case kDiamondsTag:
      if (eng::ui::Button* diamonds = getButton(kDiamondsTag)) {
        diamonds->loadTextureNormal("lingqu2.png", eng::ui::Widget::TextureResType::PLIST);
        diamonds->setEnabled(false);
      }
      break;
    default:
      break;
  }
}
