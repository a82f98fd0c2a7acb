/*
 * Computes a level from experience by formula.
 */
#include "rules/Level.h"

#include <cmath>

namespace rules {

// At 200 the root is 2.5, giving level 2; the early return also keeps negatives from the root.
int levelOfExp(int exp) {
  if (exp <= 199) return 1;
  return static_cast<int>(std::sqrt((4.0 * exp + 450.0) / 200.0) - 0.5);
}

}  // namespace rules
