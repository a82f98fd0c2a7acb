// The claim patterns a slate rolls when it is laid. Hold types 1 to 69 are fixed lists of
// targets around the footprint's bottom-left block, each rolled with the pattern's one
// chance in the listed order; 70 to 77 claim blocks scattered over the free board.
#pragma once

#include <span>

namespace rules {

// A target relative to the footprint's bottom-left block.
struct Offset {
  int dr = 0;
  int dc = 0;
};

struct ClaimPattern {
  int holdType = 0;
  int chance = 0;                   // thousandths, the same for every roll of the pattern
  std::span<const Offset> targets;  // roll order; empty for the patterns that roll nothing
};

inline constexpr int kFirstPatternHoldType = 1;
inline constexpr int kLastPatternHoldType = 69;
inline constexpr int kFirstScatteredHoldType = 70;
inline constexpr int kLastScatteredHoldType = 77;

// The pattern of hold type 1 to 69, or null for any other hold type.
const ClaimPattern* findClaimPattern(int holdType);

// How many scattered blocks hold types 70 to 77 claim (3, 8 or 12); 0 for any other.
int scatteredClaimCount(int holdType);

}  // namespace rules
