/*
 * Changes who holds a block and which element lies on it. A claim runs from setHoldByPercent,
 * which draws and shuts out life and recycled blocks, to the four-argument setHold, which gives a
 * free block to the claimer and otherwise asks beats whether the element may take it. The
 * remaining setters overwrite a block without that contest, and mirrored swaps the two sides.
 */
#include "rules/Block.h"

#include "rules/Random.h"

namespace rules {
namespace {

// The held state the acting side gives a block; false for a side that is neither.
bool holdStateFor(Side acting, BlockState& out) {
  switch (acting) {
    case Side::kSelf:
      out = BlockState::kSelfHold;
      return true;
    case Side::kOppo:
      out = BlockState::kOppoHold;
      return true;
  }
  return false;
}

}  // namespace

// Rock takes water, water fire, fire grass and grass rock; kAttrAll takes all four and itself, so
// nothing else takes a kAttrAll block.
bool beats(Attribute attacker, Attribute defender) {
  switch (defender) {
    case kAttrWater:
      return attacker == kAttrRock || attacker == kAttrAll;
    case kAttrFire:
      return attacker == kAttrWater || attacker == kAttrAll;
    case kAttrGrass:
      return attacker == kAttrFire || attacker == kAttrAll;
    case kAttrRock:
      return attacker == kAttrGrass || attacker == kAttrAll;
    case kAttrAll:
      return attacker == kAttrAll;
    default:
      // A bare block is never taken, whoever holds it, so that both players' boards agree
      // on every claim; creature marks and unknown values are never taken either.
      return false;
  }
}

BlockState mirrored(BlockState state) {
  switch (state) {
    case BlockState::kOppoHold:
      return BlockState::kSelfHold;
    case BlockState::kOppoLife:
      return BlockState::kSelfLife;
    case BlockState::kSelfHold:
      return BlockState::kOppoHold;
    case BlockState::kSelfLife:
      return BlockState::kOppoLife;
    default:
      return state;
  }
}

Block mirrored(const Block& block) { return {mirrored(block.state), block.attribute}; }

void setHold(Block& block, Side acting) {
  BlockState held{};
  // Only the state changes, whatever it was before; the element already there stays.
  if (holdStateFor(acting, held)) block.state = held;
}

bool setHold(Block& block, Attribute attribute, Camp camp, Side acting) {
  if (block.state == BlockState::kFree) {
    if (camp == Camp::kOppo || (camp == Camp::kTurn && acting == Side::kOppo)) {
      block.state = BlockState::kOppoHold;
    } else if (camp == Camp::kSelf || (camp == Camp::kTurn && acting == Side::kSelf)) {
      block.state = BlockState::kSelfHold;
    }
    block.attribute = attribute;
    return true;
  }
  // From here camp is ignored: the acting side can take only the other side's plain hold, so its
  // own, life and recycled blocks return false untouched.
  BlockState taker{};
  if (block.state == BlockState::kSelfHold && acting == Side::kOppo) {
    taker = BlockState::kOppoHold;
  } else if (block.state == BlockState::kOppoHold && acting == Side::kSelf) {
    taker = BlockState::kSelfHold;
  } else {
    return false;
  }
  if (!beats(attribute, block.attribute)) return false;
  block.state = taker;
  block.attribute = attribute;
  return true;
}

bool setHoldByPercent(Block& block, Attribute attribute, int perMille, Side acting) {
  // Drawn before the state check so that every call uses exactly one number; drawing later would
  // shift the following rolls of a seeded battle.
  const int draw = drawPerMille();
  if (block.state == BlockState::kOppoLife || block.state == BlockState::kSelfLife ||
      block.state == BlockState::kRecycled) {
    return false;
  }
  if (perMille < draw) return false;
  return setHold(block, attribute, Camp::kTurn, acting);
}

void setLifeHold(Block& block, Attribute attribute, Side acting) {
  if (acting == Side::kOppo) {
    block.state = BlockState::kOppoLife;
  } else if (acting == Side::kSelf) {
    block.state = BlockState::kSelfLife;
  }
  // kAttrNone leaves the old element lying.
  if (attribute != kAttrNone) block.attribute = attribute;
}

void setFree(Block& block) {
  block.state = BlockState::kFree;
  block.attribute = kAttrNone;
}

// Frees a bare block whatever its state, recycled included; one with an element is left alone.
bool setNull(Block& block) {
  if (block.attribute != kAttrNone) return false;
  block.state = BlockState::kFree;
  return true;
}

void setBlockState(Block& block, BlockState state) {
  block.state = state;
  block.attribute = kAttrNone;
}

}  // namespace rules
