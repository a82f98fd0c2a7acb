/*
 * Prints the broken promise to stderr, then aborts without returning to the caller.
 */
#include "Check.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void fail(const char* what) {
  std::fprintf(stderr, "fuzz target: %s\n", what);
  std::abort();
}

}  // namespace fuzz
