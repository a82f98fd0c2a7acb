// The store on a SQL database, SQLite or PostgreSQL, one connection per store: prepared
// statements only, and every multi-row change in one write transaction that holds the
// database's write lock from its start, so two concurrent spends can never both pass. Several
// stores, in one process or several, may share a database; one store is used from one thread
// at a time. Battle results may be committed by another store on the database (a
// ResultWriter): with a barrier set, every read of what results change waits for that
// player's queued results. SqliteStore and PostgresStore open it on their database.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ResultBarrier.h"
#include "SqlConnection.h"
#include "SqlStatement.h"
#include "Store.h"

namespace server {

class SqlStore : public Store {
 public:
  ~SqlStore() override;

  bool connected() override { return db_->alive(); }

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
  DrawReceipt payDraw(std::int32_t playerId, const DrawPayment& payment) override;

  bool openOrder(RechargeOrder& order) override;
  std::optional<RechargeOrder> findOrder(std::string_view orderId) override;
  OrderPaidResult markOrderPaid(std::string_view orderId, std::int32_t yuan,
                                std::string_view accountId,
                                std::string_view platformOrderId) override;
  std::optional<OrderCredit> creditOrder(
      std::int32_t playerId, std::string_view orderId,
      const std::function<std::int64_t(std::int32_t yuan, bool firstOfTier)>& diamondsFor) override;
  // Group commit: every record in one transaction (one sync), each battle in it a savepoint
  // of its own, so a battle the store refuses is rolled back alone and the others are kept.
  // Whether each record is stored; stored ones are filled as finishBattle fills them. When the
  // transaction itself cannot be committed, each battle is tried again in one of its own.
  std::vector<bool> finishBattles(std::span<BattleRecord> records) override;

  // Reads of a player's account, balances, ledger and records wait at barrier first (null:
  // nothing to wait for). The barrier outlives its use here.
  void setResultBarrier(ResultBarrier* barrier) { barrier_ = barrier; }
  // Chests (SqlStoreChests.cpp).
  std::optional<ChestState> chests(std::int32_t playerId) override;
  ChestOutcome changeChests(std::int32_t playerId, const ChestRule& decide) override;

  // Friends (SqlStoreFriends.cpp).
  std::optional<FriendProfile> playerByNickname(std::string_view nickname) override;
  FriendRequestResult requestFriend(std::int32_t from, std::int32_t to,
                                    std::size_t maxFriends) override;
  FriendAcceptResult acceptFriend(std::int32_t playerId, std::int32_t requester,
                                  std::size_t maxFriends) override;
  FriendRemoveResult removeFriend(std::int32_t playerId, std::int32_t friendId) override;
  bool areFriends(std::int32_t playerId, std::int32_t otherId) override;
  std::optional<std::vector<FriendRow>> friendsOf(std::int32_t playerId, std::int32_t day) override;
  std::optional<std::vector<FriendProfile>> friendRequestsTo(std::int32_t playerId,
                                                             std::size_t limit) override;
  GiftResult sendGift(std::int32_t from, std::int32_t to, std::int32_t day) override;
  GiftResult collectGift(std::int32_t playerId, std::int32_t from, std::int32_t day,
                         std::int64_t gold, std::string_view reason) override;

  // Achievements and daily tasks (SqlStoreAchievements.cpp).
  std::optional<TaskProgress> taskProgress(std::int32_t playerId, std::int32_t day) override;
  bool countTasks(std::int32_t playerId, std::int32_t day,
                  std::span<const TaskStep> steps) override;
  bool countStanding(std::int32_t playerId) override;
  ClaimResult claimAchievementStage(std::int32_t playerId, const TaskClaim& claim) override;
  ClaimResult claimDailyTask(std::int32_t playerId, std::int32_t day,
                             const TaskClaim& claim) override;
  // Activities and gift codes (SqlStoreActivities.cpp).
  bool recordSignIn(std::int32_t playerId, std::int32_t day) override;
  std::optional<ActivityStanding> activityStanding(std::int32_t playerId) override;
  ActivityReceipt claimActivity(std::int32_t playerId, const ActivityClaim& claim,
                                const ActivityReached& reached) override;
  AddCodeResult addGiftCode(const GiftCode& code) override;
  Redemption redeemGiftCode(std::int32_t playerId, std::string_view code, std::int64_t now,
                            const NewMail& mail) override;
  std::optional<std::vector<std::int64_t>> sendMail(std::span<const std::int32_t> playerIds,
                                                    const NewMail& mail) override;
  std::optional<std::int64_t> sendWelcomeMail(std::int32_t playerId, const NewMail& mail) override;
  std::optional<std::vector<MailRecord>> mailsOf(std::int32_t playerId, int limit) override;
  std::optional<MailRecord> openMail(std::int32_t playerId, std::int64_t mailId) override;
  MailClaimResult claimMail(std::int32_t playerId, std::int64_t mailId) override;
  std::optional<std::vector<MailArrival>> mailsAfter(std::int64_t after) override;
  std::optional<std::int64_t> lastMailId() override;
  std::optional<std::vector<std::int32_t>> playerIds() override;
  std::optional<std::vector<BattleSummary>> recentBattles(std::int32_t playerId,
                                                          int limit) override;
  std::optional<std::vector<wire::DeckPlace>> opponentDeck(std::int32_t playerId,
                                                           std::int32_t ordinal) override;
  std::optional<RankingPage> ranking(std::int32_t playerId, int offset, int count,
                                     int limitRanked) override;

  // Guilds (SqlStoreGuilds.cpp).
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
  GuildResult setGuildAutoJoin(std::int32_t guildId, bool autoJoin) override;
  GuildResult deleteGuild(std::int32_t guildId) override;

  // Gift bags and the monthly card (SqlStoreGiftBags.cpp).
  std::optional<GiftBagState> giftBags(std::int32_t playerId, std::int32_t day) override;
  GiftPackReceipt buyGiftPack(std::int32_t playerId, const GiftPackPurchase& purchase) override;
  CardResult activateMonthlyCard(std::int32_t playerId, std::int32_t yuan, std::int64_t now,
                                 std::int64_t endsAt) override;
  ClaimResult claimMonthlyDiamonds(std::int32_t playerId, std::int32_t day, std::int64_t now,
                                   std::int64_t diamonds, std::string_view reason) override;

 protected:
  explicit SqlStore(std::unique_ptr<SqlConnection> db);
  // For the back end's own settings.
  SqlConnection& connection() { return *db_; }
  // Migrates the schema and prepares the statements; false with a log line.
  bool start();

 private:
  bool prepareAll();
  // Reads the account row found by statement (bound by the caller), with its balances.
  std::optional<AccountRecord> readAccount(SqlStatement::Run& row);
  bool readBalances(AccountRecord& account);
  // Whether there is an account of that id (false on a failure too).
  bool accountExists(std::int32_t playerId);
  bool writeLedger(std::int32_t playerId, Currency currency, std::int64_t delta,
                   std::int64_t balance, std::string_view reason);
  // Adds delta to one balance with its ledger row, inside the caller's write transaction.
  BalanceResult addToBalance(std::int32_t playerId, Currency currency, std::int64_t delta,
                             std::string_view reason);
  // One player's side of finishBattle, inside its transaction.
  bool payBattleSide(const BattleRecord& record, BattleSide& side);
  // The record's sides, decks and moves.
  bool readBattleDetails(BattleRecord& record);
  bool prepareOrders();
  // Whether the last statement changed exactly one row.
  bool changedOneRow() const;
  // Waits for the player's queued results, if a barrier is set.
  void awaitResults(std::int32_t playerId);
  bool prepareFriends();
  // Inside a transaction: whether the statement, bound to (a, b), finds a row.
  std::optional<bool> pairExists(SqlStatement& statement, std::int32_t a, std::int32_t b);
  std::optional<std::size_t> friendCount(std::int32_t playerId);

  // Achievements and daily tasks, inside the caller's transaction.
  bool prepareTaskStatements();
  bool readTaskProgress(std::int32_t playerId, std::int32_t day, TaskProgress& progress);
  bool applyTaskSteps(std::int32_t playerId, std::int32_t day, std::span<const TaskStep> steps);
  bool applyStanding(std::int32_t playerId);
  // One player's counters of finishBattle.
  bool countBattleTasks(const BattleRecord& record, const BattleSide& side);
  // The checks and payment both claims share; `daily` picks the claim table and the counters.
  ClaimResult payClaim(std::int32_t playerId, std::int32_t day, const TaskClaim& claim, bool daily);
  // The statements of the mail box, the battle records' list and the ranking.
  bool prepareMail();
  bool prepareReplays();
  bool prepareRanking();
  // Stores a mail inside the caller's write transaction; its id, or 0 on failure.
  std::int64_t insertMail(std::int32_t playerId, const NewMail& mail, bool welcome);
  bool readAttachments(MailRecord& mail);
  // The activities' standing, inside the caller's transaction.
  std::optional<ActivityStanding> readActivityStanding(std::int32_t playerId);
  // Rows the last statement changed.
  int changedRows() const;
  // Guild helpers (SqlStoreGuilds.cpp); their statements are prepared on use, guild
  // commands being rare next to battles. The two look-ups give -1 on a failure, 0 for none.
  bool prepareOn(SqlStatement& statement, const char* sql);
  std::int64_t nameOwner(std::string_view name);
  std::int64_t membershipOf(std::int32_t playerId);
  bool insertMember(std::int64_t guildId, std::int32_t playerId, int job);
  // One guild with its members (guildId 0 when there is none), inside the caller's transaction.
  std::optional<GuildRecord> readGuild(std::int64_t guildId);

  // Declared first, so it is closed after every statement below is finalized.
  std::unique_ptr<SqlConnection> db_;
  SqlStatement begin_, beginRead_, commit_, rollback_;
  // One battle inside finishBattles' transaction.
  SqlStatement savepoint_, release_, rollbackTo_;
  SqlStatement accountByName_, accountById_, balancesOf_, insertAccount_, insertBalance_,
      insertLedger_, insertOwned_, ownedOf_, groupsOf_, deleteGroup_, insertGroupSlate_,
      nicknameOf_, nicknameTaken_, setNickname_, setCurrentGroup_, setTutorialDone_, balanceOf_,
      setBalance_, ledgerOf_;
  SqlStatement cupsExpOf_, payBattle_, insertRecord_, insertSide_, insertDeckSlate_, insertMove_,
      lastBotRecord_, deckSize_, recordsOf_, sidesOf_, decksOf_, movesOf_;
  SqlStatement insertOrder_, orderById_, markOrderPaid_, markOrderCredited_, creditedOfTier_;
  ResultBarrier* barrier_ = nullptr;
  // Inside finishBattles: finishBattle makes a savepoint instead of a transaction.
  bool batching_ = false;
  SqlStatement profileByNickname_, namedPlayer_, friendshipOf_, requestOf_, friendCountOf_,
      insertRequest_, deleteRequests_, insertFriendship_, deleteFriendship_, friendsOf_,
      requestsTo_, insertGift_, giftOf_, collectGift_;
  SqlStatement countersOf_, addCounter_, raiseCounter_, setCounter_, standingOf_, inGuild_,
      stagesClaimedOf_, dailyClaimedOf_, insertStageClaim_, insertDailyClaim_;
  SqlStatement insertMail_, insertAttachment_, hasWelcome_, mailsOf_, mailOf_, attachmentsOf_,
      markRead_, markClaimed_, mailsAfter_, lastMail_, playerIds_;
  SqlStatement battleCount_, recentBattles_, opponentDeck_;
  SqlStatement topPlayers_;
};

}  // namespace server
