#include "battle/ItemBlock.h"

#include <stdlib.h>

#include <string>

#include "battle/RulesBridge.h"
#include "eng/Actions.h"
#include "eng/Clock.h"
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

bool hasSprite(int attribute) { return attribute >= ATTR_WATER && attribute <= ATTR_SPECIAL_13; }

// One play of an element's frames: `prefix`1 ... `prefix``count`, then the first frame again
// `pause` more times (the long rest between two plays of water and rock).
eng::Action* elementLoop(const char* prefix, int count, int pause, float seconds) {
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
  srand48(static_cast<long>(eng::Clock::now()));
  setOpacity(0);
  row_ = row;
  column_ = column;
  return true;
}

void ItemBlock::setAttribute(int attribute) {
  block_.attribute = attribute;
  showAttribute();
}

void ItemBlock::showAttribute() {
  const int attribute = block_.attribute;
  if (attribute == ATTR_NONE) {
    removeAttributeSprite();
    return;
  }
  if (!hasSprite(attribute)) return;
  const char* first = kFirstFrames[attribute - 1];
  if (attributeSprite_) {
    attributeSprite_->setSpriteFrame(first);
  } else {
    attributeSprite_ = eng::Sprite::createWithSpriteFrameName(first);
    if (!attributeSprite_) return;
    attributeSprite_->setPosition(kCentre);
    addChild(attributeSprite_, kAttributeZ);
  }
  runShuxing();
}

void ItemBlock::runShuxing() {
  if (!attributeSprite_) return;
  attributeSprite_->stopAllActions();
  attributeSprite_->setRotation(0);
  eng::Action* action = nullptr;
  switch (block_.attribute) {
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
  attributeSprite_->removeFromParent();
  attributeSprite_ = nullptr;
}

void ItemBlock::setHold() { rules::setHold(block_, battle::actingSide()); }

void ItemBlock::setHold(int attribute, SlateCamp camp) {
  if (rules::setHold(block_, attribute, static_cast<rules::Camp>(camp), battle::actingSide())) {
    showAttribute();
  }
}

void ItemBlock::setHoldByPercent(int attribute, int perMille) {
  if (rules::setHoldByPercent(block_, attribute, perMille, battle::actingSide())) showAttribute();
}

void ItemBlock::setLifeHold(int attribute) {
  rules::setLifeHold(block_, attribute, battle::actingSide());
  if (attribute != ATTR_NONE) showAttribute();
}

void ItemBlock::setFree() {
  rules::setFree(block_);
  removeAttributeSprite();
  removeCamp();
}

void ItemBlock::setNull() {
  if (rules::setNull(block_)) removeCamp();
}

void ItemBlock::setBlockState(BlockState state) {
  rules::setBlockState(block_, static_cast<rules::BlockState>(state));
  removeAttributeSprite();
}

void ItemBlock::setRecycled() {
  block_.state = rules::BlockState::kRecycled;
  if (attributeSprite_) return;
  attributeSprite_ = eng::Sprite::createWithSpriteFrameName(kRecycledFrame);
  if (!attributeSprite_) return;
  attributeSprite_->setPosition(kCentre);
  addChild(attributeSprite_, kAttributeZ);
}

void ItemBlock::showCamp() {
  switch (block_.state) {
    case rules::BlockState::kOppoHold:
    case rules::BlockState::kOppoLife:
      if (campShadow_) {
        campShadow_->setSpriteFrame(kShadowFrame);
      } else {
        campShadow_ = eng::Sprite::createWithSpriteFrameName(kShadowFrame);
        if (!campShadow_) return;
        campShadow_->setPosition(kCentre);
        addChild(campShadow_, kShadowZ);
      }
      break;
    case rules::BlockState::kSelfHold:
    case rules::BlockState::kSelfLife:
      removeCamp();
      break;
    default:
      break;  // free blocks keep what they have; recycled blocks stay as they were
  }
}

void ItemBlock::removeCamp() {
  if (!campShadow_) return;
  campShadow_->removeFromParent();
  campShadow_ = nullptr;
}

void ItemBlock::showRules(const rules::Block& block) {
  const bool newElement = block.attribute != block_.attribute;
  block_ = block;
  if (newElement) showAttribute();
  switch (block_.state) {
    case rules::BlockState::kFree:
      // The rules free a block in a placement only as setFree does, shadow and all.
      removeCamp();
      break;
    case rules::BlockState::kRecycled:
      setRecycled();
      break;
    default:
      showCamp();
      break;
  }
}
