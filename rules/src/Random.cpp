#include "rules/Random.h"

#include <stdlib.h>

#include <mutex>

namespace rules {
namespace {

// lrand48 keeps one state for the process without a lock of its own; the server rolls on its
// event thread and its store workers at once.
long draw() {
  static std::mutex mutex;
  const std::lock_guard lock(mutex);
  return lrand48();
}

}  // namespace

int drawPerMille() { return static_cast<int>(draw() % 1000); }

std::size_t drawBelow(std::size_t bound) {
  if (bound == 0) return 0;
  return static_cast<std::size_t>(draw()) % bound;
}

// The comparison is inclusive: chance 250 passes on draws 0 to 250, and 999 cannot fail.
bool rollPerMille(int chance) { return chance >= drawPerMille(); }

}  // namespace rules
