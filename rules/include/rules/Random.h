// The battle's only random source: the process-wide drand48 generator (srand48 / lrand48), so
// that a seeded test replays the very rolls the game makes.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace rules {

// lrand48() mod 1000: one draw.
int drawPerMille();

// lrand48() mod bound for bound > 0 (one draw); 0 without drawing otherwise.
std::size_t drawBelow(std::size_t bound);

// One chance roll in thousandths: draws once and succeeds when chance >= the draw, so 1000
// always succeeds and p in 0..999 succeeds with probability (p + 1) / 1000.
bool rollPerMille(int chance);

// The game's shuffle: element i, from the second to the last, swaps with element
// lrand48() mod (i + 1).
template <typename T>
void shuffleInPlace(std::vector<T>& items) {
  for (std::size_t i = 1; i < items.size(); ++i) {
    std::swap(items[i], items[drawBelow(i + 1)]);
  }
}

}  // namespace rules
