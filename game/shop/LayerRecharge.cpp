/*
 * Runs the shop screen: a mofen label kept current by the "MofenChange" event, and tabs that swap
 * one child page for another. init fills the label, registers its listener, builds the tabs and
 * adds page 1 itself; later choices go through radioButtonsCallBack, which finds a page by its tag
 * or has createPage make it. The listener must be dropped by hand, on exit or destruction.
 * afterVerify is static, so it reaches the pages through the running scene and copes with a shop
 * that is closed.
 */
#include "shop/LayerRecharge.h"

#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Sprite.h"
#include "eng/ui/RadioButtonGroup.h"
#include "menus/MenuKit.h"
#include "net/SocketClient.h"
#include "shop/LayerChong.h"
#include "shop/LayerGiftbag.h"
#include "shop/LayerMofen.h"
#include "shop/ShopPayment.h"

namespace {

constexpr int kMofenZ = 10;
constexpr int kTabZ = 5;
// Indexed by tab number minus one: tab 2 reads kPageTags[1], the mofen page's tag 92.
constexpr int kPageTags[3] = {LayerRecharge::kGiftbagTag, LayerRecharge::kMofenTag,
                              LayerRecharge::kChongTag};

eng::EventDispatcher* events() { return eng::Director::getInstance()->getEventDispatcher(); }

eng::Node* createPage(int tab) {
  switch (tab) {
    case 1:
      return LayerGiftbag::create();
    case 2:
      return LayerMofen::create();
    case 3:
      return LayerChong::create();
    default:
      return nullptr;
  }
}

// The shop page of pageTag on the running scene, or null.
template <class Page>
Page* openPage(int pageTag) {
  // No running scene, no shop on it, a page not built yet or a page of another type all end in
  // null, so callers test the result.
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  eng::Node* shop = scene ? scene->getChildByTag(LayerRecharge::kShopTag) : nullptr;
  return shop ? dynamic_cast<Page*>(shop->getChildByTag(pageTag)) : nullptr;
}

constexpr int kWaitingZ = 100;
// Entries of the text table.
constexpr int kRecharged = 53;
constexpr int kBuyFailed = 51;

}  // namespace

LayerRecharge* LayerRecharge::create() { return eng::createAutoreleased<LayerRecharge>(); }

// Covers a layer that never reached onExit, such as one whose init failed after the listener was
// registered.
LayerRecharge::~LayerRecharge() { dropListener(); }

bool LayerRecharge::init() {
  if (!Layer::init()) return false;
  mofenLabel_ = MenuKit::numberLabel(GameGlobal::getInstance()->selfUser->getMofen());
  if (!mofenLabel_) return false;
  mofenLabel_->setName("shopMofen");
  mofenLabel_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  mofenLabel_->setScale(0.5f);
  mofenLabel_->setPosition(532, 1717);
  addChild(mofenLabel_, kMofenZ);
  // The callback holds the bare label pointer, which is good only while this layer keeps its
  // child; that is why the listener has to go first.
  eng::Label* label = mofenLabel_;
  // The payload lives only during the dispatch; the label copies it.
  mofenListener_ = eng::EventListenerCustom::create("MofenChange", [label](eng::EventCustom* e) {
    if (e->getUserData()) label->setString(e->getUserData());
  });
  events()->addEventListenerWithFixedPriority(mofenListener_.get(), 1);
  if (!initButtons()) return false;
  eng::Node* gifts = createPage(1);
  if (!gifts) return false;
  addChild(gifts, 0, kGiftbagTag);
  return true;
}

bool LayerRecharge::initButtons() {
  const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
  eng::ui::RadioButtonGroup* group = eng::ui::RadioButtonGroup::create();
  if (!group) return false;
  addChild(group);
  const char* titles[3] = {"libao.png", "mofen.png", "chongzhi.png"};
  const float xs[3] = {0.2f, 0.493f, 0.785f};
  const char* names[3] = {"shopTabGifts", "shopTabMofen", "shopTabRecharge"};
  for (int i = 0; i < 3; ++i) {
    eng::ui::RadioButton* tab = eng::ui::RadioButton::create(
        "lban2.png", "lban1.png", eng::ui::Widget::TextureResType::PLIST);
    eng::Sprite* title = eng::Sprite::createWithSpriteFrameName(titles[i]);
    if (!tab || !title) return false;
    tab->setTag(i + 1);
    tab->setName(names[i]);
    tab->setPosition(xs[i] * visible.width, 0.842f * visible.height);
    const eng::Size size = tab->getContentSize();
    title->setPosition(size.width / 2, size.height / 2);
    tab->addChild(title, 1);
    tab->addEventListener([this](eng::ui::RadioButton* b, eng::ui::RadioButton::EventType t) {
      if (t == eng::ui::RadioButton::EventType::SELECTED) radioButtonsCallBack(b->getTag());
    });
    addChild(tab, kTabZ);
    group->addRadioButton(tab);
  }
  // init adds page 1 itself. Selecting with the event would run radioButtonsCallBack(1) here and
  // build a second gift bag page under the same tag.
  group->setSelectedButtonWithoutEvent(0);
  return true;
}

eng::Node* LayerRecharge::getPage(int tab) const {
  if (tab < 1 || tab > 3) return nullptr;
  return getChildByTag(kPageTags[tab - 1]);
}

void LayerRecharge::radioButtonsCallBack(int tag) {
  if (tag < 1 || tag > 3) return;
  // Hiding all the built pages first means the shown one need not be remembered; pages not built
  // yet are null and skipped.
  for (int tab = 1; tab <= 3; ++tab) {
    if (eng::Node* page = getPage(tab)) page->setVisible(false);
  }
  eng::Node* chosen = getPage(tag);
  if (!chosen) {
    chosen = createPage(tag);
    if (!chosen) {
      eng::log("LayerRecharge: page %d cannot be built", tag);
      return;
    }
    // The tag given here is the one getPage looks for, so the next choice of this tab finds the
    // page again.
    addChild(chosen, 0, kPageTags[tag - 1]);
  }
  chosen->setVisible(true);
}

void LayerRecharge::onExit() {
  dropListener();
  Layer::onExit();
}

void LayerRecharge::dropListener() {
  // Runs from onExit and again from the destructor; after the reset the second call does nothing.
  if (mofenListener_) events()->removeEventListener(mofenListener_.get());
  mofenListener_.reset();
}

void LayerRecharge::afterVerify() {
  GameGlobal* g = GameGlobal::getInstance();
  // Not paid (cancelled on the pay screen) or not confirmed: nothing changes on screen.
  if (g->rechargeState != 1) return;
  if (g->pendingPurchase == ShopPayment::kTier) {
    const int tier = ShopPayment::tierOfAmount(g->sdkOrder.amount);
    LayerChong* page = openPage<LayerChong>(kChongTag);
    // Tiers 1 to 6 use entries 6 to 11: an amount of "30.00" is tier 2 and reads giftValues[7].
    // The badge is hidden only while that entry is still 0, and tier 0, an unknown amount, touches
    // no badge.
    const size_t entry = static_cast<size_t>(5 + tier);
    if (page && tier > 0 && entry < g->giftValues.size() && g->giftValues[entry] == 0) {
      page->hideBadge(tier);
    }
    MenuKit::popUp(MenuKit::text(kRecharged));
    return;
  }
  if (g->pendingPurchase != ShopPayment::kMonthlyCard) return;
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  if (!scene) return;
  // The card needs this second request after the payment, and its result is read only once the
  // wait is over.
  SocketClient::getInstance()->GiftBag(1);
  MenuKit::waitThen(scene, kWaitingZ, [] {
    if (!SocketClient::getInstance()->isSuccess) {
      MenuKit::popUp(MenuKit::text(kBuyFailed));
      return;
    }
    // Looked up after the wait, because the player may have left the shop meanwhile.
    if (LayerGiftbag* page = openPage<LayerGiftbag>(kGiftbagTag)) {
      page->cardActivated();
    }
  });
}
