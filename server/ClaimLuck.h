// Whether a side's claims in a battle are luck an honest roll gives: every move of a fixed
// pattern leaves some targets to chance, and the number of them a side claims over the whole
// battle is a sum of independent rolls of known chances. The probability of so many claims or
// more (a Poisson-binomial tail) is computed exactly from those chances; a side beyond
// kImprobableClaims chose its claims instead of rolling them.
#pragma once

#include <map>

#include "rules/ClaimRoll.h"

namespace server {

// Claims honest rolls make with a smaller probability than this are not believed.
inline constexpr double kImprobableClaims = 1e-9;

class ClaimLuck {
 public:
  // One move: the rolls its pattern left to chance and how many of them the side claimed.
  void add(const rules::ClaimOdds& odds, int claims);

  // The probability that honest rolls of every move added make at least claims() claims (1
  // with none to chance).
  double tail() const;
  bool improbable() const { return tail() < kImprobableClaims; }

  int trials() const { return trials_; }
  int claims() const { return claims_; }

 private:
  std::map<int, int> trialsByChance_;  // chance in thousandths -> rolls at it
  int trials_ = 0;
  int claims_ = 0;
};

}  // namespace server
