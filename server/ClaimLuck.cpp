#include "ClaimLuck.h"

#include <algorithm>
#include <vector>

namespace server {

void ClaimLuck::add(const rules::ClaimOdds& odds, int claims) {
  if (odds.trials <= 0) return;
  trialsByChance_[odds.chance] += odds.trials;
  trials_ += odds.trials;
  claims_ += std::clamp(claims, 0, odds.trials);
}

double ClaimLuck::tail() const {
  if (claims_ <= 0) return 1;
  // dist[k]: the probability of exactly k successes among the rolls taken so far.
  std::vector<double> dist(static_cast<std::size_t>(trials_) + 1, 0.0);
  dist[0] = 1;
  int rolled = 0;
  for (const auto& [chance, trials] : trialsByChance_) {
    const double hit = rules::ClaimOdds{1, chance}.hitProbability();
    for (int t = 0; t < trials; ++t) {
      ++rolled;
      for (int k = rolled; k >= 1; --k) {
        const auto i = static_cast<std::size_t>(k);
        dist[i] = dist[i] * (1 - hit) + dist[i - 1] * hit;
      }
      dist[0] *= 1 - hit;
    }
  }
  double tail = 0;
  // From the rarest outcome down, so that the smallest terms are not lost in the sum.
  for (int k = trials_; k >= claims_; --k) tail += dist[static_cast<std::size_t>(k)];
  return std::min(tail, 1.0);
}

}  // namespace server
