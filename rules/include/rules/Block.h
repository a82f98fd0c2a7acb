// One board block and every rule that changes it: who holds it, the element on it, and the
// claim rule by which one element takes a held block from another. The acting side is
// passed in (the game's currentCamp); the block's shadow and sprites are the game's to draw.
#pragma once

#include "rules/Types.h"

namespace rules {

struct Block {
  BlockState state = BlockState::kFree;
  Attribute attribute = kAttrNone;
  friend bool operator==(const Block&, const Block&) = default;
};

// The element cycle: water puts out fire, fire burns grass, grass covers rock, rock dams
// water, and kAttrAll beats every element from water to kAttrAll. A bare block (no element)
// and the creature marks are beaten by nothing.
bool beats(Attribute attacker, Attribute defender);

inline bool isSelfState(BlockState state) {
  return state == BlockState::kSelfHold || state == BlockState::kSelfLife;
}
inline bool isOppoState(BlockState state) {
  return state == BlockState::kOppoHold || state == BlockState::kOppoLife;
}

// The same block state as the other player's board shows it (self and oppo swap).
BlockState mirrored(BlockState state);
Block mirrored(const Block& block);

// The acting side holds the block; the element stays.
void setHold(Block& block, Side acting);

// The claim rule. A free block is always taken: by the opponent for kOppo (or kTurn while
// the opponent acts), by the owner for kSelf (or kTurn while the owner acts). A held block
// (kSelfHold / kOppoHold) can only be taken by the side that does not hold it, while that
// side acts, and only when attribute beats the block's element; the camp plays no part then.
// Life-held and recycled blocks are never taken. Returns true when the block took attribute.
bool setHold(Block& block, Attribute attribute, Camp camp, Side acting);

// Draws one roll whatever the block; unless the block is life-held or recycled, a roll
// that succeeds (perMille >= draw) applies setHold(attribute, kTurn). Returns true when the
// block took attribute.
bool setHoldByPercent(Block& block, Attribute attribute, int perMille, Side acting);

// The acting side holds the block for good (whatever it was); a non-zero attribute is laid.
void setLifeHold(Block& block, Attribute attribute, Side acting);

// Nobody holds the block and it carries no element.
void setFree(Block& block);

// Frees the block only when it carries no element; returns true when it did.
bool setNull(Block& block);

// Forces the state and clears the element.
void setBlockState(Block& block, BlockState state);

}  // namespace rules
