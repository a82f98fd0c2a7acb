/*
 * Builds client requests field by field in wire order and parses the server's answers back into
 * plain values. Builders for a logged-in player start from request, which puts the player id
 * first; tokenLogin goes without one because the id arrives in the answer that readTokenLogin
 * parses. Readers start from open, which checks the message number and leaves the reader at the
 * body, and then return a complete value or nothing. Bytes left after the expected fields are
 * ignored.
 */
#include "ClientMessages.h"

#include "wire/Md5.h"
#include "wire/MsgNumbers.h"
#include "wire/Reader.h"
#include "wire/Sid.h"

namespace probe {
namespace {

namespace in = wire::msg::in;
namespace out = wire::msg::out;

// A reader past the message number, when the packet has that number.
std::optional<wire::Reader> open(const Packet& packet, std::int32_t number) {
  wire::Reader reader(packet);
  std::int32_t found = 0;
  if (!reader.readInt(found) || found != number) return std::nullopt;
  return reader;
}

}  // namespace

std::int32_t numberOf(const Packet& packet) {
  wire::Reader reader(packet);
  std::int32_t number = 0;
  reader.readInt(number);
  return number;
}

std::string sidFor(std::string_view account, std::string_view secret) {
  return wire::makeSid(account, secret);
}

wire::Writer tokenLogin(std::string_view sid) {
  wire::Writer packet(out::kSendToken);
  packet.writeString(sid);
  return packet;
}

wire::Writer request(std::int32_t number, std::int32_t playerId) {
  wire::Writer packet(number);
  packet.writeInt(playerId);
  return packet;
}

wire::Writer resume(std::int32_t playerId, std::string_view sid) {
  wire::Writer packet = request(out::kResumeSession, playerId);
  packet.writeString(sid);
  return packet;
}

wire::Writer commitNickname(std::int32_t playerId, std::string_view name) {
  wire::Writer packet = request(out::kCommitNickName, playerId);
  packet.writeString(name);
  return packet;
}

wire::Writer groupSave(std::int32_t playerId, std::int16_t group,
                       std::span<const wire::DeckPlace> slates,
                       std::optional<std::string_view> digest) {
  wire::Writer packet = request(out::kSendGroupSlate, playerId);
  packet.writeShort(group);
  packet.writeShort(static_cast<std::int16_t>(slates.size()));
  for (const wire::DeckPlace& place : slates) {
    packet.writeShort(place.slateId);
    packet.writeShort(place.row);
    packet.writeShort(place.column);
  }
  // Presence decides, not content: an empty digest passed in is still written as given. Otherwise
  // the digest is taken over the same id, group and slates just written, so it matches the packet.
  if (digest) {
    packet.writeString(*digest);
  } else {
    packet.writeMd5(wire::groupSaveDigestText(playerId, group, slates));
  }
  return packet;
}

wire::Writer changeGroup(std::int32_t playerId, std::int16_t group) {
  wire::Writer packet = request(out::kChangeGroup, playerId);
  packet.writeShort(group);
  return packet;
}

std::optional<LoginAnswer> readTokenLogin(const Packet& packet) {
  std::optional<wire::Reader> reader = open(packet, in::kTokenLogin);
  if (!reader) return std::nullopt;
  LoginAnswer answer;
  if (!reader->readShort(answer.code)) return std::nullopt;
  // Codes 0 and 3 are followed by a player id and an account; for other codes nothing more is read
  // and the answer keeps its defaults, such as playerId 0.
  if (answer.code == 0 || answer.code == 3) {
    reader->readInt(answer.playerId);
    reader->readString(answer.accountId);
  }
  if (reader->failed()) return std::nullopt;
  return answer;
}

std::optional<std::int16_t> readStatus(const Packet& packet, std::int32_t number) {
  std::optional<wire::Reader> reader = open(packet, number);
  std::int16_t code = 0;
  // A nonzero code is returned too, so callers can tell a refusal from a packet that did not
  // parse.
  if (!reader || !reader->readShort(code)) return std::nullopt;
  return code;
}

std::optional<UserInfo> readUserInfo(const Packet& packet) {
  std::optional<wire::Reader> reader = open(packet, in::kUserInfo);
  std::int16_t code = -1;
  if (!reader || !reader->readShort(code) || code != 0) return std::nullopt;
  UserInfo info;
  // The list order is the wire order. Swapping two entries would still parse but fill the wrong
  // fields.
  for (std::int32_t* field :
       {&info.diamond, &info.gold, &info.cups, &info.ran, &info.yin, &info.jin, &info.mofen,
        &info.exp, &info.matchTime, &info.tutorialDone}) {
    reader->readInt(*field);
  }
  reader->readString(info.nickname);
  if (reader->failed()) return std::nullopt;
  return info;
}

std::optional<std::vector<std::int16_t>> readAllCards(const Packet& packet) {
  std::optional<wire::Reader> reader = open(packet, in::kAllCard);
  std::int16_t code = -1;
  std::int32_t count = 0;
  // The size check comes before the vector is allocated, so a huge count in a short packet cannot
  // claim memory: 3 ids need 6 bytes left. The cast to size_t keeps the doubling out of 32-bit
  // arithmetic.
  if (!reader || !reader->readShort(code) || code != 0 || !reader->readInt(count) || count < 0 ||
      reader->remaining() < static_cast<size_t>(count) * 2) {
    return std::nullopt;
  }
  std::vector<std::int16_t> ids(static_cast<size_t>(count));
  for (std::int16_t& id : ids) reader->readShort(id);
  if (reader->failed()) return std::nullopt;
  return ids;
}

std::optional<CardPacket> readCardPacket(const Packet& packet) {
  std::optional<wire::Reader> reader = open(packet, in::kCardPacket);
  std::int16_t code = -1;
  CardPacket cards;
  if (!reader || !reader->readShort(code) || code != 0 || !reader->readShort(cards.currentGroup)) {
    return std::nullopt;
  }
  for (std::vector<wire::DeckPlace>& group : cards.groups) {
    std::int16_t count = 0;
    // A place is three shorts, 6 bytes, so a count of 2 needs 12 bytes left. The check is repeated
    // because each group starts where the previous one ended.
    if (!reader->readShort(count) || count < 0 ||
        reader->remaining() < static_cast<size_t>(count) * 6) {
      return std::nullopt;
    }
    group.resize(static_cast<size_t>(count));
    for (wire::DeckPlace& place : group) {
      reader->readShort(place.slateId);
      reader->readShort(place.row);
      reader->readShort(place.column);
    }
  }
  if (reader->failed()) return std::nullopt;
  return cards;
}

std::string describe(std::span<const wire::DeckPlace> slates) {
  std::string text;
  for (const wire::DeckPlace& place : slates) {
    // Slate 5 at row 1, column 2 and slate 7 at row 0, column 3 give "5@1,2 7@0,3".
    if (!text.empty()) text += ' ';
    text += std::to_string(place.slateId) + "@" + std::to_string(place.row) + "," +
            std::to_string(place.column);
  }
  return text;
}

}  // namespace probe
