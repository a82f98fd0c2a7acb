// What one instance tells another over its channel, as bytes: little-endian fields with
// counted strings, read back without ever reading past the payload.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server::cluster {

enum class ClusterMessageKind : std::uint8_t {
  // packet (whole wire bytes) goes to player, who is online on the receiving instance: the
  // mail dot, friend requests and gifts, guild changes.
  Push = 1,
  // player logged in on instance from: the receiver closes his older connection.
  CloseOlder = 2,
  // A battle message of player for the room the receiver holds, sequence counting up per
  // player and room from 1.
  ToRoom = 3,
  // The room's answer for player, who is on the receiver; sequence as for ToRoom.
  FromRoom = 4,
  // The matchmaking queue gave player (a searcher on the receiver) opponent, who is on from.
  Matched = 5,
};

struct ClusterMessage {
  ClusterMessageKind kind = ClusterMessageKind::Push;
  // The sending instance's id.
  std::string from;
  std::int32_t player = 0;
  std::int32_t opponent = 0;
  std::int32_t room = 0;
  std::uint32_t sequence = 0;
  std::string packet;

  bool operator==(const ClusterMessage&) const = default;
};

std::string encodeClusterMessage(const ClusterMessage& message);
// Nothing for bytes that are not one whole message of a known kind.
std::optional<ClusterMessage> decodeClusterMessage(std::string_view bytes);

}  // namespace server::cluster
