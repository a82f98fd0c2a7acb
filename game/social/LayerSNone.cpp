/*
 * Fills a scrolling list from GameGlobal's societyList and gives way to another screen when the
 * player joins or creates a guild. init lays the ground, then the list with its rows, then the
 * strips that hold touches off the list's ends. A row's onJoin comes back to joinSociety, which
 * sends the request and acts on the answer after the wait. societyList has to be filled before
 * init, since nothing here asks the server for it.
 */
#include "social/LayerSNone.h"

#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "menus/MenuKit.h"
#include "net/SocketClient.h"
#include "social/LayerSCreate.h"
#include "social/SocietyKit.h"

bool LayerSNone::init() {
  if (!Layer::init()) return false;
  visibleSize_ = eng::Director::getInstance()->getVisibleSize();
  const float w = visibleSize_.width;
  const float h = visibleSize_.height;
  if (!SocietyKit::addGround(this, "groundgh1.png")) return false;
  scroll_ = SocietyKit::addList(this, eng::Size(890, 1175), eng::Vec2(95, 240));
  if (!scroll_) return false;
  initScroll();
  if (!SocietyKit::addSwallowStrip(this, 0.75f * h, 0.3f * h) ||
      !SocietyKit::addSwallowStrip(this, 0, 0.12f * h)) {
    return false;
  }
  createButton_ = SocietyKit::addButton(this, "ghcreate.png", "", eng::Vec2(0.5f * w, 0.801f * h),
                                        [this] { createPressed(); });
  return createButton_ && SocietyKit::addClose(this, eng::Vec2(0.895f * w, 0.97f * h));
}

void LayerSNone::initScroll() {
  scroll_->removeAllChildrenWithCleanup(true);
  rows_.clear();
  const std::vector<DataSociety>& guilds = GameGlobal::getInstance()->societyList;
  const float inner = static_cast<float>(guilds.size()) * SocietyKit::kRowHeight + 40;
  scroll_->setInnerContainerSize(eng::Size(scroll_->getContentSize().width, inner));
  for (std::size_t i = 0; i < guilds.size(); ++i) {
    ItemSociety* row = ItemSociety::createItemS(guilds[i]);
    // A guild whose row fails still uses up its slot, so rows_ can be shorter than societyList and
    // its indexes need not match.
    if (!row) continue;
    // The container covers at least the view, so its height is read back: one short row list may
    // ask for less than 1175 and must still hang from the top.
    row->setPosition(0.5f * scroll_->getContentSize().width,
                     SocietyKit::rowY(scroll_->getInnerContainerSize().height,
                                      SocietyKit::kRowHeight, static_cast<int>(i)));
    row->onJoin = [this](int societyId) { joinSociety(societyId); };
    scroll_->addChild(row);
    rows_.push_back(row);
  }
  scroll_->jumpToTop();
}

void LayerSNone::createPressed() { SocietyKit::replace(this, LayerSCreate::createSocietyCreate()); }

void LayerSNone::joinSociety(int societyId) {
  SocketClient::getInstance()->societyJoin(societyId);
  MenuKit::waitThen(this, SocietyKit::kWaitingZ, [this] { SocietyKit::openPageOrRefuse(this); });
}
