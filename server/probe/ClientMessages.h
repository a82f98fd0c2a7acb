// The client's side of the account messages, for tests and benchmarks that play a client:
// requests built as the game builds them, answers read back into plain values.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "wire/DigestText.h"
#include "wire/Writer.h"

namespace probe {

// A received packet: the message number first, then the body.
using Packet = std::vector<std::uint8_t>;

// The message number of a packet (0 when it is too short to have one).
std::int32_t numberOf(const Packet& packet);

// The sid NAME.MAC the platform would hand out, signed under secret.
std::string sidFor(std::string_view account, std::string_view secret);

// 1009 (no player id).
wire::Writer tokenLogin(std::string_view sid);
// A request with its leading player id; the caller appends the rest.
wire::Writer request(std::int32_t number, std::int32_t playerId);
// 1011.
wire::Writer resume(std::int32_t playerId, std::string_view sid);
// 1007.
wire::Writer commitNickname(std::int32_t playerId, std::string_view name);
// 3001 with the digest of the values sent, or with digest when one is given.
wire::Writer groupSave(std::int32_t playerId, std::int16_t group,
                       std::span<const wire::DeckPlace> slates,
                       std::optional<std::string_view> digest = std::nullopt);
// 3003.
wire::Writer changeGroup(std::int32_t playerId, std::int16_t group);

struct LoginAnswer {
  std::int16_t code = -1;
  std::int32_t playerId = 0;
  std::string accountId;
};
struct UserInfo {
  std::int32_t diamond = 0, gold = 0, cups = 0, ran = 0, yin = 0, jin = 0, mofen = 0, exp = 0,
               matchTime = 0, tutorialDone = 0;
  std::string nickname;
};
struct CardPacket {
  std::int16_t currentGroup = 0;
  std::array<std::vector<wire::DeckPlace>, 3> groups;
};

// Each reads a packet of its number; nothing for another number or a body that does not fit
// its layout. The player-data readers take only code 0.
std::optional<LoginAnswer> readTokenLogin(const Packet& packet);
// The status code of a bare status answer (1008, 3002, 3004) of that number.
std::optional<std::int16_t> readStatus(const Packet& packet, std::int32_t number);
std::optional<UserInfo> readUserInfo(const Packet& packet);
std::optional<std::vector<std::int16_t>> readAllCards(const Packet& packet);
std::optional<CardPacket> readCardPacket(const Packet& packet);

// "id@row,column id@row,column ..." so groups compare, and print, as text.
std::string describe(std::span<const wire::DeckPlace> slates);

}  // namespace probe
