/*
 * Turns account and deck data into answer packets, field by field: the message number as an int,
 * the status code as a short, then the body for codes that carry one. The functions keep no state
 * and write into the caller's Writer. The order and width of the writes are the message layout, so
 * changing either breaks whoever reads the packet.
 */
#include "PlayerMessages.h"

#include <algorithm>
#include <limits>

#include "ResultCodes.h"
#include "wire/MsgNumbers.h"

namespace server {
namespace {

namespace in = wire::msg::in;

// The store keeps every counter within int32; this guards the cast anyway.
std::int32_t asInt(std::int64_t value) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

// The enum value is the index, so the order of Currency must match the order in which balances are
// stored.
std::int64_t balance(const AccountRecord& account, Currency currency) {
  return account.balances[static_cast<size_t>(currency)];
}

}  // namespace

// An account that still needs a nickname already exists, so it gets its ids as well; for other
// codes both arguments are ignored.
void writeTokenLogin(wire::Writer& packet, std::int16_t code, std::int32_t playerId,
                     std::string_view accountId) {
  packet.writeInt(in::kTokenLogin);
  packet.writeShort(code);
  if (code == code::kLoginOk || code == code::kLoginNeedsNickname) {
    packet.writeInt(playerId);
    packet.writeString(accountId);
  }
}

void writeStatus(wire::Writer& packet, std::int32_t number, std::int16_t code) {
  packet.writeInt(number);
  packet.writeShort(code);
}

// With a non-zero code the account is not looked at, so its content does not matter then.
void writeUserInfo(wire::Writer& packet, std::int16_t code, const AccountRecord& account) {
  packet.writeInt(in::kUserInfo);
  packet.writeShort(code);
  if (code != 0) return;
  packet.writeInt(asInt(balance(account, Currency::kDiamond)));
  packet.writeInt(asInt(balance(account, Currency::kGold)));
  packet.writeInt(account.cups);
  packet.writeInt(asInt(balance(account, Currency::kRan)));
  packet.writeInt(asInt(balance(account, Currency::kYin)));
  packet.writeInt(asInt(balance(account, Currency::kJin)));
  packet.writeInt(asInt(balance(account, Currency::kMofen)));
  packet.writeInt(account.exp);
  packet.writeInt(account.matchTime);
  packet.writeInt(account.tutorialDone ? 1 : 0);
  packet.writeString(account.nickname);
}

void writeAllCards(wire::Writer& packet, std::int16_t code, std::span<const std::int16_t> owned) {
  packet.writeInt(in::kAllCard);
  packet.writeShort(code);
  if (code != 0) return;
  packet.writeInt(static_cast<std::int32_t>(owned.size()));
  for (std::int16_t slate : owned) packet.writeShort(slate);
}

// The number of groups is not written, so the reader has to know it. An empty group still writes
// its size of 0, which keeps the following groups in place. A group of two slates takes seven
// shorts: the size, then three for each slate.
void writeCardPacket(wire::Writer& packet, std::int16_t code, std::int16_t currentGroup,
                     const Groups& groups) {
  packet.writeInt(in::kCardPacket);
  packet.writeShort(code);
  if (code != 0) return;
  packet.writeShort(currentGroup);
  for (const std::vector<wire::DeckPlace>& group : groups) {
    // A group too long for a short count is far too long for one packet: the writer fails
    // on its slates before anything is sent.
    packet.writeShort(static_cast<std::int16_t>(group.size()));
    for (const wire::DeckPlace& place : group) {
      packet.writeShort(place.slateId);
      packet.writeShort(place.row);
      packet.writeShort(place.column);
    }
  }
}

// The layout is fixed at four ints and nine shorts; the slots are written in full even though they
// are empty.
void writeEmptyChestState(wire::Writer& packet) {
  packet.writeInt(in::kTreasure);
  packet.writeShort(0);  // result
  packet.writeShort(0);  // small chest progress
  packet.writeShort(0);  // gold chest progress
  for (int slot = 0; slot < 3; ++slot) {
    packet.writeShort(0);  // empty slot
    packet.writeInt(0);    // no unlock running
    packet.writeShort(0);  // unused
  }
}

}  // namespace server
