/*
 * Keeps searchers in a vector in arrival order: search appends at the back, takePair and
 * takeOverdue take from the front, and cancel may remove from anywhere. The order of since depends
 * on the caller passing times to search that never go back.
 */
#include "Matchmaker.h"

#include <algorithm>

namespace server {

bool Matchmaker::search(std::int32_t playerId, Clock::time_point now) {
  // One entry for each player keeps takePair from matching someone with himself.
  if (queued(playerId)) return false;
  queue_.push_back({playerId, now});
  return true;
}

bool Matchmaker::cancel(std::int32_t playerId) {
  return std::erase_if(queue_, [&](const Searcher& s) { return s.playerId == playerId; }) > 0;
}

bool Matchmaker::queued(std::int32_t playerId) const {
  return std::any_of(queue_.begin(), queue_.end(),
                     [&](const Searcher& s) { return s.playerId == playerId; });
}

std::optional<std::pair<std::int32_t, std::int32_t>> Matchmaker::takePair() {
  if (queue_.size() < 2) return std::nullopt;
  std::pair<std::int32_t, std::int32_t> pair{queue_[0].playerId, queue_[1].playerId};
  queue_.erase(queue_.begin(), queue_.begin() + 2);
  return pair;
}

std::vector<std::int32_t> Matchmaker::takeOverdue(Clock::time_point now,
                                                  std::chrono::milliseconds wait) {
  // With a wait of 10 s, searchers at 12, 10 and 4 s give the first two: exactly `wait` counts as
  // overdue.
  std::vector<std::int32_t> overdue;
  // The queue is in arrival order, so the overdue searchers are its front.
  auto firstWaiting = std::find_if(queue_.begin(), queue_.end(),
                                   [&](const Searcher& s) { return now - s.since < wait; });
  for (auto it = queue_.begin(); it != firstWaiting; ++it) overdue.push_back(it->playerId);
  queue_.erase(queue_.begin(), firstWaiting);
  return overdue;
}

}  // namespace server
