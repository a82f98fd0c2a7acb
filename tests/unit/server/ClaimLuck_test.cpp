// The probability of so many claims or more from honest rolls, against sums worked out by
// hand and by enumerating every outcome of a few mixed rolls.
#include "ClaimLuck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using server::ClaimLuck;

TEST(ClaimLuckTest, TheTailOfRollsOfOneChanceIsTheBinomialOne) {
  struct Case {
    int trials, chance, claims;
    double tail;
  };
  // A chance of 499 thousandths hits 500 draws of 1000: one half.
  const Case cases[] = {
      {10, 499, 0, 1.0},
      {10, 499, 10, std::pow(0.5, 10)},
      {10, 499, 9, 11 * std::pow(0.5, 10)},
      {4, 199, 4, std::pow(0.2, 4)},
      {3, 0, 3, 1e-9},  // a chance of 0 still hits one draw in 1000
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.trials << " x " << c.chance << ", " << c.claims);
    ClaimLuck luck;
    luck.add({c.trials, c.chance}, c.claims);
    EXPECT_NEAR(luck.tail() / c.tail, 1.0, 1e-9);
    EXPECT_EQ(luck.trials(), c.trials);
    EXPECT_EQ(luck.claims(), c.claims);
  }
}

TEST(ClaimLuckTest, MixedChancesAgreeWithEveryOutcomeCounted) {
  const std::vector<int> chances = {99, 199, 199, 499, 799, 899, 49};
  for (int claims = 0; claims <= static_cast<int>(chances.size()); ++claims) {
    ClaimLuck luck;
    int given = claims;
    for (int chance : chances) {
      luck.add({1, chance}, given > 0 ? 1 : 0);
      --given;
    }
    double expected = 0;
    for (unsigned mask = 0; mask < (1u << chances.size()); ++mask) {
      double p = 1;
      int hits = 0;
      for (std::size_t i = 0; i < chances.size(); ++i) {
        const double hit = (chances[i] + 1) / 1000.0;
        const bool on = (mask >> i) & 1u;
        p *= on ? hit : 1 - hit;
        hits += on ? 1 : 0;
      }
      if (hits >= claims) expected += p;
    }
    EXPECT_NEAR(luck.tail(), expected, 1e-12) << claims << " claims";
  }
}

TEST(ClaimLuckTest, OnlyClaimsBeyondOneInABillionAreImprobable) {
  // 30 of 30 at one half: about one in 1.07 billion.
  ClaimLuck all;
  all.add({30, 499}, 30);
  EXPECT_TRUE(all.improbable()) << all.tail();
  ClaimLuck most;
  most.add({30, 499}, 29);
  EXPECT_FALSE(most.improbable()) << most.tail();
  // Rolls that cannot miss leave nothing to chance.
  ClaimLuck certain;
  certain.add({0, 0}, 0);
  EXPECT_EQ(certain.tail(), 1.0);
  // A move claims no more than its rolls.
  ClaimLuck capped;
  capped.add({2, 499}, 5);
  EXPECT_EQ(capped.claims(), 2);
}

}  // namespace
