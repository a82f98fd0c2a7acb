// Answers as the receive path hands them to CEncodeDecode (the message number, then the body),
// built from their message structs as the server builds them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "net/CEncodeDecode.h"
#include "wire/Limits.h"
#include "wire/Message.h"

namespace received {

using Bytes = std::vector<std::uint8_t>;

template <wire::msg::Message M>
Bytes bytesOf(const M& message) {
  wire::Writer out = wire::msg::encodeAnswer(message);
  const std::span<const std::uint8_t> packet = out.finish();
  return Bytes(packet.begin() + wire::kLengthSize, packet.end());
}

// Runs the handler of a received packet.
inline void dispatch(const Bytes& bytes) {
  CEncodeDecode(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

template <wire::msg::Message M>
void dispatch(const M& message) {
  dispatch(bytesOf(message));
}

}  // namespace received
