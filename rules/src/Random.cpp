/*
 * Draws from lrand48, whose state is process-wide, so each call shifts later results.
 */
#include "rules/Random.h"

#include <stdlib.h>

namespace rules {

int drawPerMille() { return static_cast<int>(lrand48() % 1000); }

std::size_t drawBelow(std::size_t bound) {
  if (bound == 0) return 0;
  return static_cast<std::size_t>(lrand48()) % bound;
}

// The comparison is inclusive: chance 250 passes on draws 0 to 250, and 999 cannot fail.
bool rollPerMille(int chance) { return chance >= drawPerMille(); }

}  // namespace rules
