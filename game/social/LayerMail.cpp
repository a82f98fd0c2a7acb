/*
 * Builds the modal mail screen once, from GameGlobal's mail list as it stands when init runs. The
 * shaded ground comes first, because the close button is placed from its position and size; then
 * come the scrolling rows, the touch strips and the button. The z constants put the strips above
 * the list and the button above the strips, so that a strip reaching under the button does not
 * cover it.
 */
#include "social/LayerMail.h"

#include <memory>

#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "eng/Sprite.h"
#include "social/ItemMail.h"
#include "social/SocialKit.h"

namespace {

constexpr std::uint8_t kShadeAlpha = 125;
const eng::Size kListView(818, 1170);
const eng::Vec2 kListAt(131, 372);
constexpr int kListZ = 1;
constexpr int kStripZ = 2;
constexpr int kCloseZ = 3;

}  // namespace

LayerMail* LayerMail::create() { return eng::createAutoreleased<LayerMail>(); }

bool LayerMail::init() {
  if (!Layer::init()) return false;
  // Closing shrinks the screen about its centre.
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  eng::Sprite* ground = SocialKit::addModalGround(this, "groundmail.png", kShadeAlpha);
  if (!ground || !initScroll()) return false;
  swallowLayer();
  const eng::Size groundSize = ground->getContentSize();
  return SocialKit::addCloseButton(this,
                                   eng::Vec2(ground->getPositionX() + 0.455f * groundSize.width,
                                             ground->getPositionY() + 0.47f * groundSize.height),
                                   "mailClose", kCloseZ);
}

bool LayerMail::initScroll() {
  const auto& mails = GameGlobal::getInstance()->mailList;
  scroll_ = SocialKit::listView(kListView, kListAt, innerHeightFor(mails.size()));
  if (!scroll_) return false;
  // Read back rather than taken from innerHeightFor, since a short list gets the view's own
  // height: two mails ask for 332.8 but stand in 1170.
  const float inner = scroll_->getInnerContainerSize().height;
  for (size_t i = 0; i < mails.size(); ++i) {
    ItemMail* row = ItemMail::createMail(mails[i].get());
    if (!row) return false;
    const float rowHeight = row->getContentSize().height;
    // Rows are 1.2 row heights apart, which equals kRowPitch for a row 122 high (146.4). A change
    // to the row's height needs kRowPitch changed with it.
    row->setPosition(kListView.width / 2,
                     inner - 0.8f * rowHeight - 1.2f * rowHeight * static_cast<float>(i));
    scroll_->addChild(row);
  }
  scroll_->jumpToTop();
  addChild(scroll_, kListZ);
  return true;
}

void LayerMail::swallowLayer() {
  const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
  // On a view 1920 high the two strips leave 374.4 to 1545.6 open, close to the list's 372 to
  // 1542.
  SocialKit::addSwallowStrip(
      this, eng::Rect(0, 0.805f * visible.height, visible.width, 0.2f * visible.height), kStripZ);
  SocialKit::addSwallowStrip(this, eng::Rect(0, 0, visible.width, 0.195f * visible.height),
                             kStripZ);
}
