// The store on one SQLite file: WAL mode, full synchronous commits (an answered change
// survives the process being killed, and the machine losing power), prepared statements only,
// and every multi-row change in one BEGIN IMMEDIATE transaction. The log is copied back into
// the file by a SqliteCheckpointer, never inside one of this store's commits. Several stores, in
// one process or several, may share a file; one store is used from one thread at a time.
#pragma once

#include <memory>
#include <string>

#include "SqliteCheckpointer.h"
#include "SqliteStatement.h"
#include "Store.h"

namespace server {

class SqliteStore final : public Store {
 public:
  // Opens (creating if needed) and migrates the database; null with a log line on failure,
  // including a database newer than this server.
  static std::unique_ptr<SqliteStore> open(const std::string& path);
  ~SqliteStore() override;

  std::optional<OpenedAccount> openAccount(std::string_view accountName,
                                           const StarterKit& kit) override;
  std::optional<AccountRecord> findAccount(std::string_view accountName) override;
  std::optional<PlayerData> loadPlayer(std::int32_t playerId) override;
  std::optional<std::vector<std::int16_t>> ownedSlates(std::int32_t playerId) override;
  NicknameResult setNickname(std::int32_t playerId, std::string_view nickname) override;
  bool saveGroup(std::int32_t playerId, int group,
                 std::span<const wire::DeckPlace> slates) override;
  bool setCurrentGroup(std::int32_t playerId, int group) override;
  bool setTutorialDone(std::int32_t playerId) override;
  BalanceResult changeBalance(std::int32_t playerId, Currency currency, std::int64_t delta,
                              std::string_view reason) override;
  std::optional<std::vector<LedgerEntry>> ledger(std::int32_t playerId) override;
  bool finishBattle(BattleRecord& record) override;
  bool setBotDeck(std::int32_t playerId, std::int32_t room,
                  std::span<const wire::DeckPlace> deck) override;
  std::optional<std::vector<BattleRecord>> battleRecords(std::int32_t playerId) override;

  // Guilds (SqliteStoreGuilds.cpp).
  GuildResult createGuild(std::int32_t founder, const GuildFounding& guild) override;
  std::optional<GuildRecord> guildOf(std::int32_t playerId) override;
  std::optional<GuildRecord> guildById(std::int32_t guildId) override;
  std::optional<std::vector<GuildSummary>> listGuilds(int limit) override;
  GuildResult addGuildMember(std::int32_t guildId, std::int32_t playerId, int job,
                             int maxMembers) override;
  GuildResult removeGuildMember(std::int32_t guildId, std::int32_t playerId) override;
  GuildResult setGuildJob(std::int32_t guildId, std::int32_t playerId, int job) override;
  GuildResult renameGuild(std::int32_t guildId, std::string_view name) override;
  GuildResult setGuildNotice(std::int32_t guildId, std::string_view notice) override;
  GuildResult deleteGuild(std::int32_t guildId) override;

  // Checkpoints the log has had so far (none for an in-memory database).
  std::uint64_t checkpoints() const { return checkpointer_ ? checkpointer_->checkpoints() : 0; }

 private:
  struct Closer {
    void operator()(sqlite3* db) const;
  };

  SqliteStore() = default;
  bool prepareAll();
  // Reads the account row found by statement (bound by the caller), with its balances.
  std::optional<AccountRecord> readAccount(SqliteStatement::Run& row);
  bool readBalances(AccountRecord& account);
  bool writeLedger(std::int32_t playerId, Currency currency, std::int64_t delta,
                   std::int64_t balance, std::string_view reason);
  // One player's side of finishBattle, inside its transaction.
  bool payBattleSide(const BattleRecord& record, BattleSide& side);
  // The record's sides, decks and moves.
  bool readBattleDetails(BattleRecord& record);
  // Whether the last statement changed exactly one row.
  bool changedOneRow() const;
  // Rows the last statement changed.
  int changedRows() const;
  // Guild helpers (SqliteStoreGuilds.cpp); their statements are prepared on use, guild
  // commands being rare next to battles. The two look-ups give -1 on a failure, 0 for none.
  bool prepareOn(SqliteStatement& statement, const char* sql);
  std::int64_t nameOwner(std::string_view name);
  std::int64_t membershipOf(std::int32_t playerId);
  bool insertMember(std::int64_t guildId, std::int32_t playerId, int job);
  // One guild with its members (guildId 0 when there is none), inside the caller's transaction.
  std::optional<GuildRecord> readGuild(std::int64_t guildId);

  // Declared first, so it is closed after every statement below is finalized.
  std::unique_ptr<sqlite3, Closer> db_;
  SqliteStatement begin_, beginRead_, commit_, rollback_;
  SqliteStatement accountByName_, accountById_, balancesOf_, insertAccount_, insertBalance_,
      insertLedger_, insertOwned_, ownedOf_, groupsOf_, deleteGroup_, insertGroupSlate_,
      nicknameOf_, nicknameTaken_, setNickname_, setCurrentGroup_, setTutorialDone_, balanceOf_,
      setBalance_, ledgerOf_;
  SqliteStatement cupsExpOf_, payBattle_, insertRecord_, insertSide_, insertDeckSlate_, insertMove_,
      lastBotRecord_, deckSize_, recordsOf_, sidesOf_, decksOf_, movesOf_;
  // On its own thread and connection; declared last, so it stops first.
  std::unique_ptr<SqliteCheckpointer> checkpointer_;
};

}  // namespace server
