// Answers as the receive path hands them to CEncodeDecode (the message number, then the body),
// built from their message structs as the server builds them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "net/CEncodeDecode.h"
#include "net/SocketClient.h"
#include "wire/Limits.h"
#include "wire/Message.h"
#include "wire/MsgNumbers.h"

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

// The response flag raised as the handler of the first answer to the request sent last
// raises it: for screens whose answer's handler belongs to another feature.
inline void answerLastRequest() {
  ResponseFlag& flag = SocketClient::getInstance()->hasResponse;
  const std::vector<std::int32_t> answers =
      wire::msg::answersOf(SocketClient::getInstance()->lastRequest());
  flag.handling(answers.empty() ? 0 : answers.front());
  flag = true;
  flag.handling(0);
}

}  // namespace received
