/*
 * Shows one slate as a cell, with optional marks on top, and lets the player drag a copy of the
 * slate out of it. The footprint in columns and rows chooses the background and the mark pictures.
 * In a drag, the first move lifts a new ItemSlate into the carrier node, later moves carry it, and
 * the end of the touch hands it to onDrop. The owner must set draggable, carrier and onDrop before
 * a drag can work. A cancelled touch, or the cell leaving the scene, discards the carried slate
 * without a drop.
 */
#include "collection/ItemCell.h"

#include <algorithm>

#include "app/GameGlobal.h"
#include "app/MySound.h"
#include "battle/ItemSlate.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/SpriteFrame.h"

namespace {

constexpr int kPictureZ = 1;
constexpr int kMarkZ = 2;
constexpr int kDotZ = 3;
constexpr float kCarriedScale = 1.1f;
constexpr int kCategoryTenRows = 3;

}  // namespace

int ItemCell::cellColumns(const DataSlate& data) { return data.getColumn(); }

// A slate four columns wide gets a cell three rows high whatever its own height. One of 4 columns
// and 4 rows therefore uses the "43" pictures, while one of 2 columns and 3 rows uses "23".
int ItemCell::cellRows(const DataSlate& data) {
  return data.getColumn() == 4 ? kCategoryTenRows : data.getRow();
}

ItemCell* ItemCell::createItemCell(DataSlate data) {
  auto* cell = new ItemCell();
  if (!cell->initCell(std::move(data))) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

bool ItemCell::initCell(DataSlate data) {
  slate = std::move(data);
  // Columns come first, then rows: "23" leads to 23bj.png. addCentred builds the mark names in the
  // same order.
  const std::string footprint =
      std::to_string(cellColumns(slate)) + std::to_string(cellRows(slate));
  eng::SpriteFrame* background =
      eng::SpriteFrameCache::getInstance().getSpriteFrameByName(footprint + "bj.png");
  if (!background || !initWithSpriteFrame(background)) {
    eng::log("ItemCell: no cell background \"%sbj.png\" for slate %d", footprint.c_str(),
             slate.getSlateID());
    return false;
  }
  eng::Sprite* picture = eng::Sprite::createWithSpriteFrameName(slate.getFileName());
  if (!picture) {
    eng::log("ItemCell: slate %d has no picture \"%s\"", slate.getSlateID(),
             slate.getFileName().c_str());
    return false;
  }
  const eng::Size size = getContentSize();
  const eng::Size drawn = picture->getContentSize();
  // A picture taller or wider than its cell (a slate four blocks high) is shown smaller.
  if (drawn.width > size.width || drawn.height > size.height) {
    // The smaller ratio makes both sides fit and keeps the proportions. A 300 × 500 picture in a
    // 300 × 400 cell has ratios 1 and 0.8 and is drawn at 0.8.
    picture->setScale(std::min(size.width / drawn.width, size.height / drawn.height));
  }
  picture->setPosition(size.width / 2, size.height / 2);
  addChild(picture, kPictureZ);

  auto* listener = eng::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
  listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
  listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
  listener->onTouchCancelled = [this](eng::Touch*, eng::Event*) {
    touchActive = false;
    forgetDragged();
  };
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      listener, this);
  return true;
}

// --- Marks -----------------------------------------------------------------------------------

eng::Sprite* ItemCell::addCentred(const char* suffix, int z) {
  const std::string frame =
      std::to_string(cellColumns(slate)) + std::to_string(cellRows(slate)) + suffix;
  eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
  if (!sprite) return nullptr;
  sprite->setPosition(getContentSize().width / 2, getContentSize().height / 2);
  addChild(sprite, z);
  return sprite;
}

// The pointer is taken by reference so that the field itself is set. A second call adds nothing,
// and if the picture was missing the field stays null and the next call tries again.
void ItemCell::showMark(eng::Sprite*& mark, const char* suffix) {
  if (!mark) mark = addCentred(suffix, kMarkZ);
}

void ItemCell::hideMark(eng::Sprite*& mark) {
  if (!mark) return;
  mark->removeFromParent();
  // Without this reset the field would point at a removed sprite and showMark would take the mark
  // as still shown.
  mark = nullptr;
}

void ItemCell::showLock() { showMark(lockSprite, "lock.png"); }
void ItemCell::hideLock() { hideMark(lockSprite); }
void ItemCell::showHook() { showMark(hookSprite, "d.png"); }
void ItemCell::hideHook() { hideMark(hookSprite); }

void ItemCell::showNewDot() {
  // The dot has no field of its own; its name is what prevents a second one and what liftSlate
  // finds it by.
  if (getChildByName(kRedDotName)) return;
  if (eng::Sprite* dot = eng::Sprite::createWithSpriteFrameName("xiaohongdian.png")) {
    dot->setPosition(eng::Vec2::ZERO);
    addChild(dot, kDotZ, kRedDotName);
  }
}

void ItemCell::showDesc() {
  eng::Sprite* desc = eng::Sprite::createWithSpriteFrameName(slate.getBookName());
  if (!desc) {
    eng::log("ItemCell: slate %d has no description \"%s\"", slate.getSlateID(),
             slate.getBookName().c_str());
    return;
  }
  // The description's top left corner is pinned to the cell's top right corner, so it hangs beside
  // the cell.
  desc->setAnchorPoint(eng::Vec2(0, 1));
  desc->setPosition(getContentSize().width, getContentSize().height);
  addChild(desc, kPictureZ);
}

// --- Dragging a slate out ----------------------------------------------------------------------

bool ItemCell::onTouchBegan(eng::Touch* touch, eng::Event* /*event*/) {
  if (!draggable || !getParent()) return false;
  // The bounding box is in the parent's coordinates, so the touch is converted to the parent's
  // space, not the cell's.
  if (!getBoundingBox().containsPoint(getParent()->convertToNodeSpace(touch->getLocation()))) {
    return false;
  }
  touchActive = true;
  return true;
}

void ItemCell::onTouchMoved(eng::Touch* touch, eng::Event* /*event*/) {
  // Lifting waits for the first move, so a plain tap never creates a slate.
  if (!draggedSlate) {
    liftSlate(touch->getLocation());
    return;
  }
  if (eng::Node* book = draggedSlate->getParent()) {
    draggedSlate->setPosition(book->convertToNodeSpace(touch->getLocation()));
  }
}

void ItemCell::liftSlate(const eng::Vec2& world) {
  eng::Node* book = carrier;
  if (!book || !onDrop) return;
  MySound::getInstance()->playEffect("audio/slate_up.mp3");
  ItemSlate* lifted = ItemSlate::createSlate(slate);
  if (!lifted) return;
  lifted->setPosition(book->convertToNodeSpace(world));
  // The lifted slate is a child of the carrier, not of the cell, so it can travel across the whole
  // book and its position is in the book's coordinates.
  book->addChild(lifted, carryZ);
  lifted->setScale(kCarriedScale);
  if (eng::Sprite* shade = lifted->getShade()) {
    shade->setVisible(true);
    lifted->setShadeFollow();
  }
  draggedSlate = lifted;

  // The new-slate dot goes for good once the player has taken the slate out.
  if (eng::Node* dot = getChildByName(kRedDotName)) {
    dot->removeFromParent();
    // The flag is cleared in the player's own collection, not just on this cell, and the loop does
    // not stop at the first match.
    for (DataSlate& owned : GameGlobal::getInstance()->selfUser->ownedSlates) {
      if (owned.getSlateID() == slate.getSlateID()) owned.setIsRedBoundingBox(false);
    }
  }
}

void ItemCell::onTouchEnded(eng::Touch* /*touch*/, eng::Event* /*event*/) {
  touchActive = false;
  if (draggedSlate) dropSlate();
}

void ItemCell::dropSlate() {
  ItemSlate* dropped = draggedSlate;
  // Cleared before the callback runs: if the drop takes this cell off the scene, onExit calls
  // forgetDragged, which would otherwise remove the slate the book has just received.
  draggedSlate = nullptr;
  if (!onDrop || !carrier || dropped->getParent() != carrier) {
    dropped->removeFromParent();
    return;
  }
  // The book may rebuild its list, and this cell with it: nothing of the cell is used after.
  const std::function<void(ItemSlate*)> drop = onDrop;
  // Called through a local copy, because the function stored in the cell could be destroyed with
  // the cell while it is still running.
  drop(dropped);
}

void ItemCell::forgetDragged() {
  if (!draggedSlate) return;
  draggedSlate->removeFromParent();
  draggedSlate = nullptr;
}

void ItemCell::onExit() {
  // A cell taken out of the list while a finger carries its slate takes the slate along.
  forgetDragged();
  touchActive = false;
  Sprite::onExit();
}
