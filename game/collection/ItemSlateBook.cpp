// The slate sprite as the deck book uses it: laid on the deck grid, moved about it, or
// dragged up out of the group. Where it may go is the book's to say (LayerBook).
#include <utility>

#include "app/MySound.h"
#include "battle/ItemSlate.h"
#include "collection/LayerBook.h"
#include "eng/Director.h"

namespace {

constexpr int kLiftedZ = 100;
constexpr float kLiftedScale = 1.1f;
// Where the shade of a slate held over the grid falls from its footprint's centre.
const eng::Vec2 kHeldShadeOffset{10, -18};

}  // namespace

ItemSlate* ItemSlate::createSlate(DataSlate& data) {
  auto* item = new ItemSlate();
  if (!item->initSlate(data)) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

bool ItemSlate::initSlate(DataSlate& data) {
  if (!initSlate(data, CAMP_TURN)) return false;
  listener_->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onBookBegan(t, e); };
  listener_->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onBookMove(t, e); };
  listener_->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onBookEnded(t, e); };
  listener_->onTouchCancelled = [this](eng::Touch*, eng::Event*) {
    if (!dragging) return;
    setScale(1);
    if (shade_) shade_->setVisible(false);
    if (auto* book = dynamic_cast<LayerBook*>(getParent())) book->putBack(this);
    setLocalZOrder(savedZOrder);
    dragging = false;
  };
  return true;
}

bool ItemSlate::onBookBegan(eng::Touch* touch, eng::Event* /*event*/) {
  const eng::Vec2 point = toParentSpace(touch->getLocation());
  if (!touchInside(point)) return false;
  if (shade_) {
    shade_->setPosition(toOwnSpace(footprintCentre() + kHeldShadeOffset));
    shade_->setVisible(true);
  }
  setScale(kLiftedScale);
  MySound::getInstance()->playEffect("audio/slate_up.mp3");
  touchOffset = point - getPosition();
  dragging = true;
  savedZOrder = getLocalZOrder();
  setLocalZOrder(kLiftedZ);
  return true;
}

void ItemSlate::onBookMove(eng::Touch* touch, eng::Event* /*event*/) {
  if (!dragging) return;
  setPosition(toParentSpace(touch->getLocation()) - touchOffset);
}

void ItemSlate::onBookEnded(eng::Touch* touch, eng::Event* /*event*/) {
  if (!dragging) return;
  dragging = false;
  setScale(1);
  if (shade_) shade_->setVisible(false);
  MySound::getInstance()->playEffect("audio/slate_down.mp3");
  const eng::Vec2 point = toParentSpace(touch->getLocation()) - touchOffset;
  touchOffset = eng::Vec2::ZERO;
  auto* book = dynamic_cast<LayerBook*>(getParent());
  if (!book) return;
  if (point.y > LayerBook::kTakeOutY) {
    book->removeTartgetSlate(this);
    return;
  }
  setLocalZOrder(savedZOrder);
  book->moveSlate(this, point);
}
