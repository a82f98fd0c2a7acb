/*
 * Keeps the two child sprites of a grid block in step with the rules::Block it is handed. Redraws
 * enter through showBoard, which pairs each model block with its sprite and calls show; show
 * compares the block with attribute_ and the sprites present, and calls setAttribute only when the
 * element or the recycle mark has to change. The element sprite doubles as the recycle mark: while
 * it exists and attribute_ is ATTR_NONE, it is the mark. A null sprite pointer means nothing is
 * drawn there.
 */
#include "battle/ItemBlock.h"

#include <stdlib.h>

#include <string>

#include "app/GameEnums.h"
#include "app/GameGlobal.h"
#include "app/RulesBridge.h"
#include "app/Settings.h"
#include "eng/Actions.h"
#include "eng/Log.h"
#include "eng/SpriteFrame.h"

namespace {

// Both child sprites sit on the middle of the 100 x 100 block; the shadow above the element.
const eng::Vec2 kCentre{50, 50};
constexpr int kAttributeZ = 0;
constexpr int kShadowZ = 1;
constexpr const char* kShadowFrame = "shadow.png";
constexpr const char* kRecycledFrame = "huishou.png";

// The first frame of every element and creature mark, by attribute 1 ... 13.
constexpr const char* kFirstFrames[] = {
    "shuidi1.png", "huo1.png", "cao1.png", "yanshi1.png", "icon_9.png", "308.png", "309.png",
    "300.png",     "301.png",  "302.png",  "303.png",     "304.png",    "305.png"};

// Guards the kFirstFrames lookup, which takes attribute - 1: attribute 1 reads entry 0 and
// attribute 13 reads entry 12, the last.
bool hasSprite(int attribute) { return attribute >= ATTR_WATER && attribute <= ATTR_SPECIAL_13; }

// One play of an element's frames: `prefix`1 ... `prefix``count`, then the first frame again
// `pause` more times (the long rest between two plays of water and rock).
eng::Action* elementLoop(const char* prefix, int count, int pause, float seconds) {
  // Water asks for 19 frames and 99 repeats: 118 units of 1/30 s, so a round lasts about 3.9 s and
  // the picture changes only in the first 0.6 s. Fire has no pause and loops every 0.3 s.
  eng::Animation* animation = eng::Animation::create();
  for (int i = 1; i <= count; ++i) {
    animation->addSpriteFrameWithName(std::string(prefix) + std::to_string(i) + ".png");
  }
  for (int i = 0; i < pause; ++i) animation->addSpriteFrameWithName(std::string(prefix) + "1.png");
  animation->setDelayPerUnit(seconds);
  eng::Animate* animate = eng::Animate::create(animation);
  if (!animate) return nullptr;
  return eng::RepeatForever::create(animate);
}

}  // namespace

ItemBlock* ItemBlock::createBlockWithSpriteFrame(const std::string& frameName, int row,
                                                 int column) {
  auto* block = new ItemBlock();
  // Nothing else holds the block before autorelease, so a failed init can delete it outright.
  if (!block->initBlockWithSpriteFrame(frameName, row, column)) {
    delete block;
    return nullptr;
  }
  block->autorelease();
  return block;
}

bool ItemBlock::initBlockWithSpriteFrame(const std::string& frameName, int row, int column) {
  eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
  if (!frame) {
    eng::log("ItemBlock: no frame \"%s\"", frameName.c_str());
    return false;
  }
  if (!initWithSpriteFrame(frame)) return false;
  battle::routeRulesLog();
  srand48(battleRollSeed());
  setOpacity(0);
  row_ = row;
  column_ = column;
  return true;
}

void ItemBlock::showBoard(const rules::Board& board, const std::vector<rules::Cell>& cells) {
  const auto& blocks = GameGlobal::getInstance()->board;
  for (const rules::Cell& cell : cells) {
    const rules::Block* block = board.find(cell);
    // The sprite grid is indexed only once board.find has returned a block for the cell.
    ItemBlock* sprite = block ? blocks[cell.row][cell.column] : nullptr;
    if (!sprite) {
      eng::log("showBoard: no block at (%d, %d)", cell.row, cell.column);
      continue;
    }
    sprite->show(*block);
  }
}

void ItemBlock::show(const rules::Block& block) {
  shown_ = block;
  // The recycle mark stands in for the element of a bare recycled block only.
  const bool marked = attribute_ == ATTR_NONE && attributeSprite_;
  // A bare recycled block that becomes free still has attribute 0, equal to attribute_, so the
  // second test is what takes its mark away. If an element arrives instead, the first test fires
  // and setAttribute reuses the mark's sprite.
  if (block.attribute != attribute_ || (marked && block.state != rules::BlockState::kRecycled)) {
    setAttribute(block.attribute);
  }
  switch (block.state) {
    case rules::BlockState::kFree:
      removeCamp();
      break;
    case rules::BlockState::kRecycled:
      showRecycled();
      break;
    default:
      // Held blocks of either side come here; showShadow tells them apart.
      showShadow(block.state);
      break;
  }
}

std::string ItemBlock::getShownState() const {
  if (!shown_) return {};
  return std::to_string(row_) + " " + std::to_string(column_) + " " +
         std::to_string(static_cast<int>(shown_->state)) + " " + std::to_string(shown_->attribute);
}

void ItemBlock::setAttribute(int attribute) {
  attribute_ = attribute;
  if (attribute == ATTR_NONE) {
    removeAttributeSprite();
    return;
  }
  if (!hasSprite(attribute)) return;
  const char* first = kFirstFrames[attribute - 1];
  if (attributeSprite_) {
    attributeSprite_->setSpriteFrame(first);
  } else {
    attributeSprite_ = addCentred(first, kAttributeZ);
  }
  runShuxing();
}

void ItemBlock::runShuxing() {
  if (!attributeSprite_) return;
  // A reused sprite may still run the loop of its former element, and a spin stopped midway leaves
  // it at an angle.
  attributeSprite_->stopAllActions();
  attributeSprite_->setRotation(0);
  eng::Action* action = nullptr;
  switch (attribute_) {
    case ATTR_WATER:
      action = elementLoop("shuidi", 19, 99, 1.0f / 30);
      break;
    case ATTR_FIRE:
      action = elementLoop("huo", 3, 0, 0.1f);
      break;
    case ATTR_GRASS:
      action = elementLoop("cao", 19, 0, 0.1f);
      break;
    case ATTR_ROCK:
      action = elementLoop("yanshi", 21, 99, 0.05f);
      break;
    case ATTR_ALL:
      action = eng::RepeatForever::create(eng::RotateBy::create(6, 360));
      break;
    default:
      break;  // the creature marks stand still
  }
  if (action) attributeSprite_->runAction(action);
}

void ItemBlock::removeAttributeSprite() {
  if (!attributeSprite_) return;
  // The parent lets go of the child here, so the pointer is cleared with it and the next draw
  // creates a new sprite.
  attributeSprite_->removeFromParent();
  attributeSprite_ = nullptr;
}

eng::Sprite* ItemBlock::addCentred(const char* frame, int z) {
  eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
  if (!sprite) return nullptr;
  sprite->setPosition(kCentre);
  addChild(sprite, z);
  return sprite;
}

void ItemBlock::showRecycled() {
  if (!attributeSprite_) attributeSprite_ = addCentred(kRecycledFrame, kAttributeZ);
}

void ItemBlock::showShadow(rules::BlockState state) {
  if (!rules::isOppoState(state)) {
    removeCamp();
    return;
  }
  if (campShadow_) {
    campShadow_->setSpriteFrame(kShadowFrame);
  } else {
    campShadow_ = addCentred(kShadowFrame, kShadowZ);
  }
}

void ItemBlock::removeCamp() {
  if (!campShadow_) return;
  campShadow_->removeFromParent();
  campShadow_ = nullptr;
}
