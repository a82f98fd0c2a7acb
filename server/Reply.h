// Sends one answer struct to a session's player as a whole packet: what the mail, replay and
// ranking handlers answer with.
#pragma once

#include <cstdint>
#include <span>

#include "Log.h"
#include "Session.h"
#include "wire/Message.h"

namespace server {

template <wire::msg::Message M>
void reply(Session& session, const M& message) {
  wire::Writer packet = wire::msg::encodeAnswer(message);
  std::span<const std::uint8_t> bytes = packet.finish();
  if (bytes.empty()) {
    logLine("player %d: answer %d too large for one packet was dropped", session.playerId(),
            M::kNumber);
    return;
  }
  session.deliver(bytes);
}

}  // namespace server
