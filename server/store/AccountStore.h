// The store's accounts: opening and loading them, the nickname, the deck groups, the tutorial
// flag, the balances and their ledger.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "StoreTypes.h"

namespace server {

class AccountStore {
 public:
  virtual ~AccountStore() = default;

  // The account of that platform name, created with the starter kit (and a ledger row for
  // each starting balance) when there is none yet. Nothing on a storage failure.
  virtual std::optional<OpenedAccount> openAccount(std::string_view accountName,
                                                   const StarterKit& kit) = 0;
  // An existing account by platform name; nothing when there is none.
  virtual std::optional<AccountRecord> findAccount(std::string_view accountName) = 0;
  virtual std::optional<PlayerData> loadPlayer(std::int32_t playerId) = 0;
  // Owned slate ids, ascending; nothing for an unknown player or a storage failure.
  virtual std::optional<std::vector<std::int16_t>> ownedSlates(std::int32_t playerId) = 0;

  // Sets the nickname once; names are unique byte for byte.
  virtual NicknameResult setNickname(std::int32_t playerId, std::string_view nickname) = 0;
  // Replaces group 1..3 with these slates, in this order. The caller has checked them.
  virtual bool saveGroup(std::int32_t playerId, int group,
                         std::span<const wire::DeckPlace> slates) = 0;
  virtual bool setCurrentGroup(std::int32_t playerId, int group) = 0;
  virtual bool setTutorialDone(std::int32_t playerId) = 0;

  // Adds delta (negative to spend) to one balance and records why. Refused, with nothing
  // written, when the balance would drop below zero or past the int32 range.
  virtual BalanceResult changeBalance(std::int32_t playerId, Currency currency, std::int64_t delta,
                                      std::string_view reason) = 0;
  // The player's ledger, oldest first.
  virtual std::optional<std::vector<LedgerEntry>> ledger(std::int32_t playerId) = 0;
  // Every account's player id, ascending.
  virtual std::optional<std::vector<std::int32_t>> playerIds() = 0;
};

}  // namespace server
