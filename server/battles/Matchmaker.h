// The players looking for a battle (6001), oldest first. Two searchers make a match at once;
// one who has waited long enough plays the bot.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace server {

class Matchmaker {
 public:
  using Clock = std::chrono::steady_clock;

  // Queues the player; false when already queued.
  bool search(std::int32_t playerId, Clock::time_point now);
  // Takes the player off the queue; false when not queued.
  bool cancel(std::int32_t playerId);
  bool queued(std::int32_t playerId) const;
  std::size_t size() const { return queue_.size(); }

  // The two searchers who have waited longest, off the queue; nothing with fewer than two.
  std::optional<std::pair<std::int32_t, std::int32_t>> takePair();
  // The searchers who have waited `wait` or longer, oldest first, off the queue.
  std::vector<std::int32_t> takeOverdue(Clock::time_point now, std::chrono::milliseconds wait);

 private:
  struct Searcher {
    std::int32_t playerId;
    Clock::time_point since;
  };
  std::vector<Searcher> queue_;
};

}  // namespace server
