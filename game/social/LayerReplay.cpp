/*
 * Builds the modal battle record screen in one pass from GameGlobal's replayList. After the
 * ground, initScroll makes one row per record, then strips cover the frame above and below the
 * list, and the close button goes on top of them. Nothing here refreshes the rows later, so new
 * records appear only when the screen is built again.
 */
#include "social/LayerReplay.h"

#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "eng/Sprite.h"
#include "social/ItemReplay.h"
#include "social/SocialKit.h"

namespace {

constexpr std::uint8_t kShadeAlpha = 125;
const eng::Size kListView(884, 1468);
const eng::Vec2 kListAt(130, 220);
constexpr float kRowInset = 20;
constexpr int kListZ = 1;
constexpr int kStripZ = 2;
constexpr int kCloseZ = 3;

}  // namespace

LayerReplay* LayerReplay::create() { return eng::createAutoreleased<LayerReplay>(); }

bool LayerReplay::init() {
  if (!Layer::init()) return false;
  const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  if (!SocialKit::addModalGround(this, "groundrecord.png", kShadeAlpha) || !initScroll()) {
    return false;
  }
  swallowLayer();
  return SocialKit::addCloseButton(this, eng::Vec2(0.91f * visible.width, 0.97f * visible.height),
                                   "replayClose", kCloseZ);
}

bool LayerReplay::initScroll() {
  const std::vector<DataReplay>& replays = GameGlobal::getInstance()->replayList;
  const size_t n = replays.size();
  scroll_ = SocialKit::listView(kListView, kListAt, innerHeightFor(n));
  if (!scroll_) return false;
  // May be more than innerHeightFor asked for, as a short list gets the view's height; rows are
  // measured down from this value so that they start at the top.
  const float inner = scroll_->getInnerContainerSize().height;
  for (size_t i = 0; i < n; ++i) {
    ItemReplay* row = ItemReplay::createReplay(replays[i]);
    if (!row) return false;
    const float rowHeight = row->getContentSize().height;
    // Five rows 362 high make an inner height of 1850: the first centre is at 1649 and the last at
    // 201, which leaves 20 free at both ends. kRowPitch has to match the row's real height for
    // this to hold.
    row->setPosition(kListView.width / 2 - kRowInset,
                     inner - kRowInset - rowHeight / 2 - static_cast<float>(i) * rowHeight);
    // Earlier rows over later ones.
    scroll_->addChild(row, static_cast<int>(n - i));
  }
  scroll_->jumpToTop();
  addChild(scroll_, kListZ);
  return true;
}

void LayerReplay::swallowLayer() {
  const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
  // On a view 1920 high the strips leave 220.8 to 1689.6 open, close to the list's 220 to 1688.
  // This one runs past the top edge, which does no harm.
  SocialKit::addSwallowStrip(
      this, eng::Rect(0, 0.88f * visible.height, visible.width, 0.2f * visible.height), kStripZ);
  SocialKit::addSwallowStrip(this, eng::Rect(0, 0, visible.width, 0.115f * visible.height),
                             kStripZ);
}
