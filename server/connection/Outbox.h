// What one piece of store work sends, kept until the event thread takes it: the packets for
// its own connection in order, the packets for other players, and whether the connection is
// to close (a malformed request). Store work writes into it as into its connection.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PlayerOutlet.h"
#include "SessionLink.h"

namespace server {

class Outbox final : public SessionLink, public PlayerOutlet {
 public:
  // For the connection linkId bound to playerId (0 before login).
  Outbox(std::uint64_t linkId, std::int32_t playerId) : linkId_(linkId), playerId_(playerId) {}

  void send(std::span<const std::uint8_t> packet) override {
    own_.insert(own_.end(), packet.begin(), packet.end());
  }
  void close(std::string_view reason) override { closeReason_ = reason; }
  std::uint64_t linkId() const override { return linkId_; }
  // A packet for any player: his own connection's packets keep their order with the answers.
  void deliver(std::int32_t playerId, std::span<const std::uint8_t> packet) override {
    if (playerId == playerId_ && playerId != 0) {
      send(packet);
    } else {
      others_.emplace_back(playerId, std::vector<std::uint8_t>(packet.begin(), packet.end()));
    }
  }

  // The own connection's packets back to back, for one write.
  std::span<const std::uint8_t> own() const { return own_; }
  const std::vector<std::pair<std::int32_t, std::vector<std::uint8_t>>>& others() const {
    return others_;
  }
  // Empty unless the connection is to close.
  const std::string& closeReason() const { return closeReason_; }

 private:
  std::uint64_t linkId_;
  std::int32_t playerId_;
  std::vector<std::uint8_t> own_;
  std::vector<std::pair<std::int32_t, std::vector<std::uint8_t>>> others_;
  std::string closeReason_;
};

}  // namespace server
