/*
 * Turns a ClusterMessage into the bytes one instance publishes, and such bytes back into a
 * message. Both functions walk one field order: version, kind, from, player, opponent, room,
 * sequence, packet. A field added on one side must be added at the same place on the other, with
 * kVersion raised.
 */
#include "cluster/ClusterMessage.h"

#include "wire/Reader.h"

namespace server::cluster {
namespace {

// Bumped when the layout changes, so instances of two builds refuse each other's messages.
constexpr std::uint8_t kVersion = 1;
// Room for a packet of any size the protocol allows, and then some.
constexpr std::size_t kMaxText = 32767;

// Lowest byte first: 258 goes out as 02 01 00 00.
void putInt(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(value >> shift));
}

// The count has two bytes, low byte first, so 300 characters are announced as 2c 01. Text must
// stay below 65536 bytes; both calls cut theirs to kMaxText.
void putText(std::string& out, std::string_view text) {
  out.push_back(static_cast<char>(text.size() & 0xff));
  out.push_back(static_cast<char>(text.size() >> 8));
  out.append(text);
}

}  // namespace

std::string encodeClusterMessage(const ClusterMessage& message) {
  std::string out;
  out.reserve(24 + message.from.size() + message.packet.size());
  out.push_back(static_cast<char>(kVersion));
  out.push_back(static_cast<char>(message.kind));
  putText(out, std::string_view(message.from).substr(0, kMaxText));
  putInt(out, static_cast<std::uint32_t>(message.player));
  putInt(out, static_cast<std::uint32_t>(message.opponent));
  putInt(out, static_cast<std::uint32_t>(message.room));
  putInt(out, message.sequence);
  putText(out, std::string_view(message.packet).substr(0, kMaxText));
  return out;
}

std::optional<ClusterMessage> decodeClusterMessage(std::string_view bytes) {
  if (bytes.size() < 2 || static_cast<std::uint8_t>(bytes[0]) != kVersion) return std::nullopt;
  const auto kind = static_cast<std::uint8_t>(bytes[1]);
  // Relies on the kinds being numbered without gaps from Push to Matched; a kind added after
  // Matched must become the upper bound here.
  if (kind < static_cast<std::uint8_t>(ClusterMessageKind::Push) ||
      kind > static_cast<std::uint8_t>(ClusterMessageKind::Matched)) {
    return std::nullopt;
  }
  ClusterMessage message;
  message.kind = static_cast<ClusterMessageKind>(kind);
  wire::Reader in(bytes.data() + 2, bytes.size() - 2);
  std::int32_t sequence = 0;
  in.readString(message.from);
  in.readInt(message.player);
  in.readInt(message.opponent);
  in.readInt(message.room);
  in.readInt(sequence);
  in.readString(message.packet);
  // Bytes left over are refused like missing ones, so a payload counts only when its fields use it
  // up exactly.
  if (in.failed() || in.remaining() != 0) return std::nullopt;
  message.sequence = static_cast<std::uint32_t>(sequence);
  return message;
}

}  // namespace server::cluster
