// Sends one answer struct over a connection as a whole packet: what every handler answers
// with. An answer too large for one packet is logged and dropped.
#pragma once

#include <cstdint>
#include <span>

#include "Log.h"
#include "SessionLink.h"
#include "wire/Message.h"

namespace server {

template <wire::msg::Message M>
void reply(SessionLink& link, const M& message) {
  wire::Writer packet = wire::msg::encodeAnswer(message);
  std::span<const std::uint8_t> bytes = packet.finish();
  if (bytes.empty()) {
    logLine("connection %llu: answer %d too large for one packet was dropped",
            static_cast<unsigned long long>(link.linkId()), M::kNumber);
    return;
  }
  link.send(bytes);
}

}  // namespace server
