// Packets the server delivered to players, recorded by player instead of sent, and read back.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "PlayerOutlet.h"
#include "wire/Message.h"

namespace servertest {

// A delivered packet (length word first) read as M; nothing for another message.
template <typename M>
std::optional<M> read(std::span<const std::uint8_t> packet) {
  if (packet.size() < 4) return std::nullopt;
  return wire::msg::decode<M>(packet.subspan(4));
}

inline std::int32_t numberOf(std::span<const std::uint8_t> packet) {
  if (packet.size() < 8) return 0;
  return static_cast<std::int32_t>(packet[4] | packet[5] << 8 | packet[6] << 16 |
                                   static_cast<std::uint32_t>(packet[7]) << 24);
}

// What was delivered, by player.
class RecordingOutlet : public server::PlayerOutlet {
 public:
  void deliver(std::int32_t playerId, std::span<const std::uint8_t> packet) override {
    sent_[playerId].emplace_back(packet.begin(), packet.end());
  }
  std::vector<std::vector<std::uint8_t>> take(std::int32_t playerId) {
    return std::exchange(sent_[playerId], {});
  }
  std::vector<std::int32_t> takeNumbers(std::int32_t playerId) {
    std::vector<std::int32_t> numbers;
    for (const auto& packet : take(playerId)) numbers.push_back(numberOf(packet));
    return numbers;
  }

 private:
  std::map<std::int32_t, std::vector<std::vector<std::uint8_t>>> sent_;
};

}  // namespace servertest
