// The small value types and enumerations every battle rule speaks in. States are always
// relative to the player whose board it is: "self" is the owner of the board, "oppo" the
// other side. The numeric values are those of the wire and of the card table.
#pragma once

namespace rules {

// Who holds a board block. The LIFE states are held through a creature and can never be
// taken by a claim; a recycled block is out of play for the rest of the battle.
enum class BlockState : int {
  kFree = 0,
  kOppoHold = 1,
  kOppoLife = 2,
  kSelfHold = 3,
  kSelfLife = 4,
  kRecycled = 5,
};

// Elements lying on a block. Kept as a plain int because the card table may carry values
// outside the named ones; such values are stored but never beat anything.
using Attribute = int;
inline constexpr Attribute kAttrNone = 0;
inline constexpr Attribute kAttrWater = 1;
inline constexpr Attribute kAttrFire = 2;
inline constexpr Attribute kAttrGrass = 3;
inline constexpr Attribute kAttrRock = 4;
inline constexpr Attribute kAttrAll = 5;
// 6 to 13 are the marks of special creatures; they never take part in the element cycle.
inline constexpr Attribute kAttrFirstSpecial = 6;
inline constexpr Attribute kAttrLastSpecial = 13;

// The side that is acting now (the game's currentCamp: 1 while the board's owner acts).
enum class Side : int {
  kSelf = 1,
  kOppo = 2,
};

// The camp argument of a claim: kTurn stands for whichever side is acting.
enum class Camp : int {
  kTurn = 0,
  kSelf = 1,
  kOppo = 2,
};

// What a slate's footprint does when it is laid.
enum class SlateKind : int {
  kNone = 0,
  kBuilding = 1,
  kCreature = 2,
  kSpell = 3,
  kTerrainSpell = 4,
};

// A grid position, row 0 at the bottom.
struct Cell {
  int row = 0;
  int column = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// A design-space point (1080 x 1920, origin bottom-left, y up).
struct Vec2f {
  float x = 0;
  float y = 0;
  friend bool operator==(const Vec2f&, const Vec2f&) = default;
};

}  // namespace rules
