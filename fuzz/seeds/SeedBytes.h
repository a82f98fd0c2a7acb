// The bytes seeds are made of: whole packets encoded from the message structs, cut short or
// joined into streams, and files read whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "wire/Message.h"
#include "wire/Writer.h"

namespace fuzz {

using Bytes = std::vector<std::uint8_t>;
// Seeds of one target, or packets, by file name.
using Seeds = std::map<std::string, Bytes>;

// The whole packet, length word included; throws when it does not fit.
Bytes whole(wire::Writer packet);

// A message as it travels: a request with its sender's player id, anything else as it is.
template <wire::msg::Message M>
requires(M::kRequest) Bytes encoded(const M& message, std::int32_t sender) {
  return whole(wire::msg::encodeRequest(message, sender));
}
template <wire::msg::Message M>
requires(!M::kRequest) Bytes encoded(const M& message) {
  return whole(wire::msg::encodeAnswer(message));
}

// The first keep bytes of a whole packet, its length word telling the new length: a body
// shorter than its layout.
Bytes cut(const Bytes& packet, std::size_t keep);
Bytes concat(std::initializer_list<Bytes> parts);
Bytes textBytes(const std::string& text);
// The message number of a whole packet.
std::int32_t numberOf(const Bytes& packet);
std::string readFile(const std::filesystem::path& path);

// The packets of one direction by name, "NUMBER-what", requests from one sender.
class Packets {
 public:
  explicit Packets(std::int32_t sender = 0) : sender_(sender) {}

  template <wire::msg::Message M>
  void add(const std::string& what, const M& message) {
    const std::string name = std::to_string(M::kNumber) + "-" + what;
    Bytes packet;
    if constexpr (M::kRequest) {
      packet = encoded(message, sender_);
    } else {
      packet = encoded(message);
    }
    if (!all_.emplace(name, std::move(packet)).second) {
      throw std::runtime_error("two seeds named " + name);
    }
  }
  // Each of the codes under each bare status answer Ms.
  template <wire::msg::Message... Ms>
  void statuses(std::initializer_list<std::int16_t> codes) {
    for (std::int16_t code : codes) (add("code-" + std::to_string(code), Ms{{code}}), ...);
  }

  const Bytes& at(const std::string& name) const { return all_.at(name); }
  const Seeds& all() const { return all_; }

 private:
  std::int32_t sender_;
  Seeds all_;
};

}  // namespace fuzz
