/*
 * Pins both functions to the exact lrand48 sequence: each case seeds, takes the draws itself,
 * seeds again and expects the function to have used the same draws.
 */
#include "rules/Random.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

namespace rules {
namespace {

TEST(RandomTest, ARollSucceedsWhenTheChanceReachesTheDraw) {
  srand48(42);
  const int draw = static_cast<int>(lrand48() % 1000);
  srand48(42);
  EXPECT_TRUE(rollPerMille(draw));
  srand48(42);
  // The draw lies in 0 to 999, so 1000 succeeds whatever is drawn.
  EXPECT_FALSE(rollPerMille(draw - 1));
  srand48(42);
  EXPECT_TRUE(rollPerMille(1000));
}

TEST(RandomTest, ShuffleSwapsEachElementWithOneDrawnAtOrBeforeIt) {
  for (long seed : {1L, 8L, 99L}) {
    SCOPED_TRACE(seed);
    const std::vector<int> start = {10, 11, 12, 13, 14, 15, 16};
    srand48(seed);
    std::vector<int> expected = start;
    for (std::size_t i = 1; i < expected.size(); ++i) {
      const std::size_t j = static_cast<std::size_t>(lrand48()) % (i + 1);
      std::swap(expected[i], expected[j]);
    }
    // Marks where the generator stands after the expected draws, so one draw too many or too few
    // shows.
    const long after = lrand48();
    srand48(seed);
    std::vector<int> shuffled = start;
    shuffleInPlace(shuffled);
    EXPECT_EQ(shuffled, expected);
    EXPECT_EQ(lrand48(), after);  // one draw per element after the first
  }
  std::vector<int> empty;
  shuffleInPlace(empty);
  EXPECT_TRUE(empty.empty());
}

}  // namespace
}  // namespace rules
