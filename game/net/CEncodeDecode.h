// One packet of the game's protocol: a request built from its message struct
// (wire/messages/), and the decoder of an answer, which reads the message number and runs the
// handler the game's message table holds for it (net/MessageTable.h); the handler gets the
// decoded struct and turns it into GameGlobal state. Built on
// wire::Writer and wire::Reader, so a request never grows past 2048 bytes and a short or
// hostile answer is refused instead of read past its end (wire/Wire.h describes the format).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "eng/Log.h"
#include "wire/Message.h"
#include "wire/MsgNumbers.h"
#include "wire/Reader.h"
#include "wire/Writer.h"

using MsgType = wire::msg::MsgType;

class MessageTable;

class CEncodeDecode {
 public:
  // An empty packet (the length word reserved).
  CEncodeDecode();
  // An empty packet with the message number and the sender's player id.
  explicit CEncodeDecode(MsgType type);
  // A whole request from the local player: the bytes of wire::msg::encodeRequest(message,
  // the player id).
  template <wire::msg::Message M>
  requires(M::kRequest) explicit CEncodeDecode(const M& message)
      : CEncodeDecode(static_cast<MsgType>(M::kNumber)) {
    message.writeBody(writer_);
    len = static_cast<int>(writer_.size());
  }
  // A message sent before the player id is known (the token login): number and body only.
  template <wire::msg::Message M>
  requires(!M::kRequest) explicit CEncodeDecode(const M& message) : number_(M::kNumber) {
    appendInt(M::kNumber);
    message.writeBody(writer_);
    len = static_cast<int>(writer_.size());
    ENG_LOG_DEBUG("Send Msg Type is %d", static_cast<int>(M::kNumber));
  }
  // Decodes a received packet: `body` is what follows the length word (the message number
  // first), `size` its length. Runs the handler of that number; unknown numbers are logged at
  // debug level and ignored.
  CEncodeDecode(const char* body, std::size_t size);

  CEncodeDecode(const CEncodeDecode&) = delete;
  CEncodeDecode& operator=(const CEncodeDecode&) = delete;

  // --- Building -------------------------------------------------------------------------
  void appendInt(int value);
  void appendString(const std::string& text);
  // Fixes the length word; the packet is then the first `len` bytes of data().
  void CountPacketHead();
  const unsigned char* data() const { return packet_; }
  // Bytes written so far, the length word included.
  int len = 4;
  // A request that could not be built whole (it would pass 2048 bytes) is never sent.
  bool buildFailed() const { return writer_.failed(); }

  // --- Reading --------------------------------------------------------------------------
  // True while everything read so far was really there.
  bool bodyComplete() const { return !reader_.failed(); }
  static std::string timeToString(int seconds);
  // The request's number, or the number read of a received packet.
  int messageNumber() const { return number_; }

 private:
  // The game's handler of every answer number, filled once by the handler files.
  static const MessageTable& messages();

  wire::Writer writer_;
  wire::Reader reader_{nullptr, 0};
  const unsigned char* packet_ = nullptr;
  std::int32_t number_ = 0;
};
