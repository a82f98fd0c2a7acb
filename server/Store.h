// Where the server keeps accounts: the interface every storage backend implements (SqlStore, on
// SQLite or on PostgreSQL when one machine is not enough). Every change that touches more than one
// row is one transaction. Balances never go negative: a change reads the balance inside the write
// transaction that applies it and writes a ledger row with its reason in the same
// transaction, so two concurrent spends can never both pass. A method that returns has made
// its change durable.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "StoreSocial.h"
#include "wire/DigestText.h"

namespace server {

// The player's counters that only the server changes, each with a ledger.
enum class Currency : int {
  kDiamond = 0,
  kGold = 1,
  kJin = 2,  // gold draw tickets (JinCount)
  kYin = 3,  // silver draw tickets (YinCount)
  kRan = 4,  // random draw tickets (RanCount)
  kMofen = 5,
};
inline constexpr int kCurrencyCount = 6;
inline constexpr int kGroupCount = 3;

using Balances = std::array<std::int64_t, kCurrencyCount>;
using Groups = std::array<std::vector<wire::DeckPlace>, kGroupCount>;

struct AccountRecord {
  std::int32_t playerId = 0;
  // The platform's name for the account (the NAME of its login id).
  std::string accountName;
  // Empty until the player has chosen one.
  std::string nickname;
  Balances balances{};
  std::int32_t cups = 0;
  std::int32_t exp = 0;
  std::int32_t matchTime = 0;
  bool tutorialDone = false;
  std::int16_t currentGroup = 1;
};

// Everything the login pushes: the account, its collection and its three groups.
struct PlayerData {
  AccountRecord account;
  // Owned slate ids, ascending.
  std::vector<std::int16_t> owned;
  // Each group's slates in the order they were saved.
  Groups groups;
};

// What a new account starts with.
struct StarterKit {
  Balances balances{};
  std::vector<std::int16_t> collection;
  Groups groups;
  std::int16_t currentGroup = 1;
  // Ledger reason of the starting balances.
  std::string reason = "starter kit";
};

struct LedgerEntry {
  Currency currency = Currency::kGold;
  std::int64_t delta = 0;
  // The balance after the change.
  std::int64_t balance = 0;
  std::string reason;
};

struct OpenedAccount {
  AccountRecord account;
  bool created = false;
};

// One side of a finished battle; the bot's side has player id 0.
struct BattleSide {
  std::int32_t playerId = 0;
  std::string name;
  std::int32_t cups = 0;     // before the battle
  std::int16_t outcome = 0;  // 1 win, 2 loss, 3 draw
  std::int32_t blocks = 0;   // blocks the side held at the end
  // The group the side battled with (the bot's deck once its client has sent it).
  std::vector<wire::DeckPlace> deck;
  // What the battle earned; finishBattle stores the cups actually changed (never below zero).
  std::int32_t cupsDelta = 0;
  std::int32_t expDelta = 0;
  std::int32_t goldDelta = 0;
  // Spells the side laid (the room knows the cards), for the task counters.
  std::int32_t spellsLaid = 0;
  // Why the side earns nothing from the battle (an outcome the server could not accept,
  // claims no honest roll explains); empty when it earned as usual. Such a side's earnings
  // are zero and the battle moves neither its task counters nor its chests.
  std::string refusal;
};

// One message of the battle as the server accepted it: who sent it, its number and body
// (after the player id).
struct RecordedMessage {
  std::int32_t playerId = 0;
  std::int32_t number = 0;
  std::vector<std::uint8_t> body;
  friend bool operator==(const RecordedMessage&, const RecordedMessage&) = default;
};

struct BattleRecord {
  std::int64_t recordId = 0;  // given by the store
  std::int32_t room = 0;
  bool botBattle = false;
  std::int32_t rounds = 0;
  std::int64_t endedAt = 0;  // seconds since the epoch, given by the store
  // The local calendar day (YYYYMMDD) whose daily tasks count the battle; 0 counts none.
  std::int32_t taskDay = 0;
  // sides[0] moved first; against the bot sides[0] is the player and sides[1] the bot (which
  // moves first on the player's client).
  std::array<BattleSide, 2> sides;
  // Every accepted move, turn end, recycle and report, in order.
  std::vector<RecordedMessage> moves;
};

// A recharge order opened for the payment platform. Its state only moves forward: open, paid
// (the platform said so), credited (the diamonds reached the player).
enum class OrderState : int { kOpen = 0, kPaid = 1, kCredited = 2 };
struct RechargeOrder {
  std::string orderId;  // the cpOrderId the platform is given
  std::int32_t playerId = 0;
  std::int32_t yuan = 0;
  std::string accountId;
  std::string callbackInfo;
  OrderState state = OrderState::kOpen;
  std::string platformOrderId;  // the platform's own id, once paid
  std::int64_t diamonds = 0;    // what crediting gave
  std::int64_t createdAt = 0;   // seconds since the epoch, given by the store
};
enum class OrderPaidResult { kPaid, kAlreadyPaid, kUnknownOrder, kMismatch, kFailed };
// What confirming an order did: credited now (with the diamonds), nothing to credit (still
// open, or credited before), and the player's diamond balance after it.
struct OrderCredit {
  bool creditedNow = false;
  OrderState state = OrderState::kOpen;
  std::int64_t diamonds = 0;
  std::int64_t balance = 0;
};

// --- Chests --------------------------------------------------------------------------------
// One chest slot: kind 0 empty, 1 copper, 2 silver, 3 gold; unlockEnd the second since the
// epoch at which its unlock ends, 0 while none was started.
struct ChestSlotState {
  std::int16_t kind = 0;
  std::int64_t unlockEnd = 0;
  friend bool operator==(const ChestSlotState&, const ChestSlotState&) = default;
};
inline constexpr int kChestSlotCount = 3;
struct ChestState {
  std::int16_t smallProgress = 0;
  std::int16_t goldProgress = 0;
  std::array<ChestSlotState, kChestSlotCount> slots{};
  friend bool operator==(const ChestState&, const ChestState&) = default;
};
// What one chest request does to the stored chests: the state after it, the diamonds it
// costs, and what an opened chest grants (a slate, or its mofen when the slate is owned
// already, and gold).
struct ChestChange {
  ChestState after;
  std::int32_t diamondCost = 0;
  std::int16_t slateId = 0;  // 0: no slate
  std::int32_t duplicateMofen = 0;
  std::int32_t gold = 0;
  // The ledger rows' reason.
  std::string reason;
};
// The chest rules' verdict on the stored state: a change, or why not (refusal not empty).
struct ChestDecision {
  std::string refusal;
  ChestChange change;
};
using ChestRule = std::function<ChestDecision(const ChestState& before)>;
enum class ChestResult { kDone, kRefused, kInsufficient, kUnknownPlayer, kFailed };
struct ChestOutcome {
  ChestResult result = ChestResult::kFailed;
  // The chests after the change; as stored when it was refused.
  ChestState state;
  std::string refusal;
  // The change itself, and whether its slate was new to the player.
  ChestChange change;
  bool slateNew = false;
  // The player's balances after the change.
  Balances balances{};
};

// A player as the friend screens show him.
struct FriendProfile {
  std::int32_t playerId = 0;
  std::string nickname;
  std::int32_t exp = 0;
  std::int32_t cups = 0;
  friend bool operator==(const FriendProfile&, const FriendProfile&) = default;
};

// Whether the gift of one day between two friends went out, and where it stands.
enum class GiftState : std::int16_t { kNone = 0, kWaiting = 1, kCollected = 2 };

// One friend of a player with that day's gifts: the one the player sent him, and his.
struct FriendRow {
  FriendProfile profile;
  bool sentToday = false;
  GiftState toCollect = GiftState::kNone;
  friend bool operator==(const FriendRow&, const FriendRow&) = default;
};

enum class FriendRequestResult {
  kSent,
  kUnknownPlayer,  // no such player, or one without a nickname yet
  kSelf,
  kAlreadyFriends,
  kAlreadyAsked,
  kListFull,  // one of the two has the most friends there may be
  kFailed
};
enum class FriendAcceptResult { kAccepted, kNoRequest, kListFull, kFailed };
enum class FriendRemoveResult { kRemoved, kNotFriends, kFailed };
enum class GiftResult { kDone, kNotFriends, kAlreadyDone, kNothingToCollect, kFailed };

enum class NicknameResult { kSet, kTaken, kAlreadyNamed, kUnknownPlayer, kFailed };

// --- Guilds ------------------------------------------------------------------------------------
// A guild's own fields, as its founder chose them or its managers set them since.
struct GuildFounding {
  std::string name{};
  std::int16_t frame = 1;    // flag frame 1 … 3
  std::int16_t texture = 1;  // flag texture 1 … 3
  bool autoJoin = true;      // a join request is admitted at once
  std::string notice{};
};

struct GuildMemberRecord {
  std::int32_t playerId = 0;
  std::string nickname{};
  std::int32_t cups = 0;
  std::int32_t exp = 0;
  std::int16_t job = 4;  // 1 … 4, a smaller number is a higher job
  friend bool operator==(const GuildMemberRecord&, const GuildMemberRecord&) = default;
};

// One guild with its members, highest job first, then in the order they joined.
struct GuildRecord {
  std::int32_t guildId = 0;  // 0: no guild
  GuildFounding fields{};
  std::vector<GuildMemberRecord> members{};
};

// One row of the guild list.
struct GuildSummary {
  std::int32_t guildId = 0;
  GuildFounding fields{};  // without the notice
  std::int32_t members = 0;
  std::int64_t cups = 0;  // the members' sum
};

enum class GuildResult { kDone, kNameTaken, kInAGuild, kNoSuchGuild, kNotMember, kFull, kFailed };
enum class BalanceResult { kDone, kInsufficient, kOverflow, kUnknownPlayer, kFailed };

// --- Achievements and daily tasks -----------------------------------------------------------
// What the task counters count. Each is kept for the player's whole life (day 0) and, where a
// daily task counts it, per local calendar day (YYYYMMDD) as well.
enum class TaskCounter : int {
  kBattles = 1,           // battles finished
  kWins = 2,              // battles won
  kWinStreak = 3,         // wins in a row so far (a loss or a draw ends the run)
  kBestWinStreak = 4,     // the longest run of wins
  kBestBattleBlocks = 5,  // the most blocks held at the end of one battle
  kBlocks = 6,            // blocks held at the ends of all battles
  kSlatesPlaced = 7,      // slates laid in battles the server saw the moves of
  kDraws = 8,             // slates drawn
  kDailyTasksDone = 9,    // daily tasks claimed
  kGoldEarned = 10,       // gold won in battles and from tasks
  kBestCups = 11,         // the most cups the account has held
  kCollection = 12,       // the most different slates the account has owned
  kFiveStars = 13,        // the most different five-star slates the account has owned
  kSpellsLaid = 14,       // spells laid in battles the server saw the moves of
  kBestLevel = 15,        // the highest level the account has reached
  kBestFriends = 16,      // the most friends the account has held at once
  kGiftsSent = 17,        // daily gold gifts sent to friends
  kChestsOpened = 18,     // chests opened
  kGuildBattles = 19,     // battles finished while in a guild
  kGiftsCollected = 20,   // gold gifts collected from friends
};

// One change to a counter: `amount` is added, or for a best-of counter the larger one kept.
struct TaskStep {
  TaskCounter counter = TaskCounter::kBattles;
  std::int64_t amount = 0;
};

// Where a player stands with the tasks of one day.
struct TaskProgress {
  std::map<TaskCounter, std::int64_t> lifetime;
  std::map<TaskCounter, std::int64_t> today;
  // Stages claimed so far, by achievement id (missing: none).
  std::map<int, int> stagesClaimed;
  // The daily tasks claimed that day.
  std::set<int> dailyClaimed;

  std::int64_t count(TaskCounter counter, bool daily) const;
};

// One reward to pay: stage `stage` (1-based) of an achievement, or a daily task (stage 0),
// once its counter has reached `target`.
struct TaskClaim {
  int taskId = 0;
  int stage = 0;
  TaskCounter counter = TaskCounter::kBattles;
  std::int64_t target = 0;
  Currency currency = Currency::kGold;
  std::int64_t amount = 0;
  std::string reason;
};

enum class ClaimResult { kPaid, kNotComplete, kAlreadyClaimed, kOverflow, kUnknownPlayer, kFailed };

// --- Gift bags and the monthly card -----------------------------------------------------------
// Where a player stands with the shop's gift bags on one local calendar day.
struct GiftBagState {
  // When the monthly card ends (seconds since the epoch); 0 when it was never held.
  std::int64_t cardEndsAt = 0;
  bool cardClaimedToday = false;
  // Packs bought so far, by pack id.
  std::map<int, std::int32_t> bought;
  // The yuan amounts of which an order was credited (a recharge tier's first purchase is used).
  std::set<std::int32_t> creditedYuan;
};
// One gift pack as the store charges and hands it over.
struct GiftPackPurchase {
  int packId = 0;
  // Sold out once the packs of this list were bought `limit` times in all (the pack itself
  // for a pack that sells alone).
  std::vector<int> limitPacks;
  std::int32_t limit = 0;
  std::int64_t price = 0;  // diamonds
  // What the pack credits, each with a ledger row of `reason`.
  std::vector<std::pair<Currency, std::int64_t>> grants;
  // Its slates, and the mofen each turns into when the player owns it already.
  std::vector<std::int16_t> slates;
  std::vector<std::int64_t> mofen;
  std::string reason;
  std::string mofenReason;
};
enum class GiftPackResult { kBought, kSoldOut, kInsufficient, kOverflow, kUnknownPlayer, kFailed };
struct GiftPackReceipt {
  GiftPackResult result = GiftPackResult::kFailed;
  // Every balance after the purchase (filled when bought).
  Balances balances{};
};
enum class CardResult { kActivated, kNoOrder, kAlreadyHeld, kFailed };
// --- Activities and gift codes ---------------------------------------------------------------
// What the activities' states are read from.
struct ActivityStanding {
  std::int32_t signInDays = 0;    // local days the player logged in on
  std::int32_t exp = 0;           // the player's level is read from it
  std::int64_t rechargeYuan = 0;  // every credited recharge order together
  bool recharged = false;         // at least one order credited
  std::int64_t victories = 0;     // battles won in the account's whole life
  // The items paid so far, as (kind, item).
  std::set<std::pair<int, int>> claimed;
};

// One activity item to pay: its rewards (each above zero) and maybe a slate, which turns into
// `duplicateMofen` when the player owns it already.
struct ActivityClaim {
  int kind = 0;
  int item = 0;
  std::vector<Attachment> rewards;
  std::int16_t slateId = 0;  // 0: none
  std::int64_t duplicateMofen = 0;
  std::string reason;
};
// Whether the item is earned, judged on the standing read inside the claim's transaction.
using ActivityReached = std::function<bool(const ActivityStanding&)>;
enum class ActivityClaimResult {
  kPaid,
  kNotReached,
  kAlreadyClaimed,
  kOverflow,
  kUnknownPlayer,
  kFailed
};
struct ActivityReceipt {
  ActivityClaimResult result = ActivityClaimResult::kFailed;
  // The slate joined the collection (false: it was owned and paid its mofen).
  bool slateNew = false;
};

// A gift code: what its mail carries, how many accounts may redeem it in all, and until when.
struct GiftCode {
  std::string code;
  std::vector<Attachment> rewards;
  std::int64_t maxUses = 1;
  std::int64_t expiresAt = 0;  // seconds since the epoch; 0: never
};
enum class AddCodeResult { kAdded, kExists, kFailed };
enum class RedeemResult { kRedeemed, kUnknownCode, kAlreadyUsed, kUsedUp, kExpired, kFailed };
struct Redemption {
  RedeemResult result = RedeemResult::kFailed;
  std::int64_t mailId = 0;  // the reward's mail, when redeemed
};

class Store {
 public:
  virtual ~Store() = default;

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

  // Ends a battle in one transaction: each player's MatchTime goes up by one, cups, experience
  // and gold change by the side's earnings (gold with a ledger row), and the record is stored
  // with its decks and moves. Fills recordId and endedAt, and each side's cupsDelta with what
  // the cups really changed by. False, with nothing written, on a storage failure.
  virtual bool finishBattle(BattleRecord& record) = 0;
  // The bot's deck of playerId's last bot battle in that room, once; false when there is no
  // such record or it already has the bot's deck.
  virtual bool setBotDeck(std::int32_t playerId, std::int32_t room,
                          std::span<const wire::DeckPlace> deck) = 0;
  // The battles playerId took part in, newest first.
  virtual std::optional<std::vector<BattleRecord>> battleRecords(std::int32_t playerId) = 0;

  // --- Recharge orders ---------------------------------------------------------------------
  // Stores a new open order (its createdAt is set); false when the id is taken or on failure.
  virtual bool openOrder(RechargeOrder& order) = 0;
  virtual std::optional<RechargeOrder> findOrder(std::string_view orderId) = 0;
  // The platform reports the order paid: only an open order whose amount and account match
  // moves to paid; the same report again is kAlreadyPaid and changes nothing.
  virtual OrderPaidResult markOrderPaid(std::string_view orderId, std::int32_t yuan,
                                        std::string_view accountId,
                                        std::string_view platformOrderId) = 0;
  // Confirms playerId's order in one transaction: a paid order is credited once with the
  // diamonds diamondsFor(yuan, firstOfTier) gives (firstOfTier: no order of that amount was
  // credited to the player before), with a ledger row; an open or already credited order
  // credits nothing. Nothing when the order is unknown or not the player's, or on failure.
  virtual std::optional<OrderCredit> creditOrder(
      std::int32_t playerId, std::string_view orderId,
      const std::function<std::int64_t(std::int32_t yuan, bool firstOfTier)>& diamondsFor) = 0;
  // --- Card draws and mofen chests -----------------------------------------------------------
  struct DrawPayment {
    Currency currency = Currency::kGold;
    std::int64_t price = 0;
    std::string reason;
    // The slates rolled, in order, and the mofen each one turns into when already owned.
    std::vector<std::int16_t> slates;
    std::vector<std::int64_t> mofen;
    // Ledger reason of that mofen.
    std::string mofenReason;
  };
  struct DrawReceipt {
    BalanceResult result = BalanceResult::kFailed;
    // For each slate: it joined the collection (false: it was owned, also from earlier in
    // the same draw, and paid its mofen).
    std::vector<bool> isNew;
    // Every balance after the draw (filled when result is kDone).
    Balances balances{};
  };
  // Pays for a draw and hands over what it rolled in one transaction: the price leaves with a
  // ledger row of the payment's reason; each new slate joins the collection; the mofen of the
  // ones already owned is added up into one credit with its own ledger row. Refused, with
  // nothing written, when the price is not there (kInsufficient) or the lists differ in length.
  virtual DrawReceipt payDraw(std::int32_t playerId, const DrawPayment& payment) = 0;
  // --- Chests ------------------------------------------------------------------------------
  // The player's chest counters and slots; nothing for an unknown player or a storage failure.
  virtual std::optional<ChestState> chests(std::int32_t playerId) = 0;
  // Reads the stored chests, asks `decide` what to do, and applies its change in one
  // transaction: the new counters and slots, the diamonds spent, the slate added (or its
  // mofen), the gold, each balance with a ledger row. Nothing is written when `decide`
  // refuses, the diamonds do not suffice or the store fails.
  virtual ChestOutcome changeChests(std::int32_t playerId, const ChestRule& decide) = 0;
  // --- Friends --------------------------------------------------------------------------------
  // Friendships go both ways; a request goes one way until it is accepted. A day is a local
  // calendar day as the caller counts it (any number that changes at midnight).
  // The player with exactly that nickname; nothing when there is none (or on a failure).
  virtual std::optional<FriendProfile> playerByNickname(std::string_view nickname) = 0;
  // A request from one player to another, refused when either already has maxFriends.
  virtual FriendRequestResult requestFriend(std::int32_t from, std::int32_t to,
                                            std::size_t maxFriends) = 0;
  // Makes the two friends and drops the requests between them, in one transaction.
  virtual FriendAcceptResult acceptFriend(std::int32_t playerId, std::int32_t requester,
                                          std::size_t maxFriends) = 0;
  // Ends the friendship on both sides (the day's gifts stay, so it cannot renew them).
  virtual FriendRemoveResult removeFriend(std::int32_t playerId, std::int32_t friendId) = 0;
  virtual bool areFriends(std::int32_t playerId, std::int32_t otherId) = 0;
  // The player's friends in the order they became friends, with that day's gifts.
  virtual std::optional<std::vector<FriendRow>> friendsOf(std::int32_t playerId,
                                                          std::int32_t day) = 0;
  // Who asked the player to be friends, oldest first, at most limit of them.
  virtual std::optional<std::vector<FriendProfile>> friendRequestsTo(std::int32_t playerId,
                                                                     std::size_t limit) = 0;
  // The day's gift of one friend to another: once a day, and only between friends.
  virtual GiftResult sendGift(std::int32_t from, std::int32_t to, std::int32_t day) = 0;
  // Collects the day's gift that friend `from` sent: gold to the player with a ledger row,
  // in the same transaction that marks the gift collected.
  virtual GiftResult collectGift(std::int32_t playerId, std::int32_t from, std::int32_t day,
                                 std::int64_t gold, std::string_view reason) = 0;
  // --- Achievements and daily tasks (SqlStoreAchievements.cpp) -------------------------
  // The player's counters (lifetime and of `day`) and claims. Nothing for an unknown player or
  // a storage failure.
  virtual std::optional<TaskProgress> taskProgress(std::int32_t playerId, std::int32_t day) = 0;
  // Applies the steps to the lifetime counters and to those of `day` in one transaction.
  virtual bool countTasks(std::int32_t playerId, std::int32_t day,
                          std::span<const TaskStep> steps) = 0;
  // Brings kBestCups and kCollection up to the account's cups and owned slates.
  virtual bool countStanding(std::int32_t playerId) = 0;
  // Pays an achievement stage once, in one transaction with its ledger row: refused unless
  // the stages before it are claimed, it is not, and the lifetime counter has reached the
  // target. Gold paid counts as kGoldEarned.
  virtual ClaimResult claimAchievementStage(std::int32_t playerId, const TaskClaim& claim) = 0;
  // The same for a daily task of `day`, counted by that day's counter; a claim also counts
  // kDailyTasksDone.
  virtual ClaimResult claimDailyTask(std::int32_t playerId, std::int32_t day,
                                     const TaskClaim& claim) = 0;
  // --- Gift bags and the monthly card (SqlStoreGiftBags.cpp) ----------------------------
  // The player's gift bags on local calendar day `day`; nothing for an unknown player or a
  // storage failure.
  virtual std::optional<GiftBagState> giftBags(std::int32_t playerId, std::int32_t day) = 0;
  // Charges the pack and hands its contents over in one transaction, each balance with its
  // ledger row and the pack counted as bought. Nothing is written when it is sold out or the
  // diamonds do not suffice.
  virtual GiftPackReceipt buyGiftPack(std::int32_t playerId, const GiftPackPurchase& purchase) = 0;
  // Activates the monthly card, to end at endsAt, with the order the player had credited
  // last: only when it is an order of `yuan` that activated no card before, and no card of
  // the player runs at `now`. The order is marked used in the same transaction.
  virtual CardResult activateMonthlyCard(std::int32_t playerId, std::int32_t yuan, std::int64_t now,
                                         std::int64_t endsAt) = 0;
  // Pays the monthly card's diamonds of `day` once, with a ledger row, while the card runs at
  // `now`: kNotComplete without a running card, kAlreadyClaimed the second time that day.
  virtual ClaimResult claimMonthlyDiamonds(std::int32_t playerId, std::int32_t day,
                                           std::int64_t now, std::int64_t diamonds,
                                           std::string_view reason) = 0;
  // --- Activities and gift codes (SqlStoreActivities.cpp) -------------------------------
  // The player logged in on local day `day` (YYYYMMDD); the same day again changes nothing.
  virtual bool recordSignIn(std::int32_t playerId, std::int32_t day) = 0;
  // Nothing for an unknown player or a storage failure.
  virtual std::optional<ActivityStanding> activityStanding(std::int32_t playerId) = 0;
  // Pays an activity item once, in one transaction: refused unless `reached` says the standing
  // read inside it earns the item and the item is not paid yet; each reward with a ledger row
  // of the claim's reason, the slate joins the collection (or pays its mofen).
  virtual ActivityReceipt claimActivity(std::int32_t playerId, const ActivityClaim& claim,
                                        const ActivityReached& reached) = 0;
  virtual AddCodeResult addGiftCode(const GiftCode& code) = 0;
  // Redeems a code for the player in one transaction, at `now` (seconds since the epoch): once
  // per account, within its uses and before its expiry; the rewards go out as a mail of that
  // title and text.
  virtual Redemption redeemGiftCode(std::int32_t playerId, std::string_view code, std::int64_t now,
                                    const NewMail& mail) = 0;
  // --- Mail, the battle records' list and the ranking ------------------------------------
  // The same mail to each player, stored with its attachments in one transaction: their ids in
  // that order, or nothing (and no mail at all) for an unknown player or a storage failure.
  virtual std::optional<std::vector<std::int64_t>> sendMail(std::span<const std::int32_t> playerIds,
                                                            const NewMail& mail) = 0;
  // The welcome mail, once per account: its id when sent now, 0 when the account already has
  // it, nothing for an unknown player or a storage failure.
  virtual std::optional<std::int64_t> sendWelcomeMail(std::int32_t playerId,
                                                      const NewMail& mail) = 0;
  // The player's mails, at most `limit`, without their texts and attachments: every mail
  // still unread or with an attachment not claimed first, newest first, then the read ones
  // with nothing left to claim, newest first (those beyond the limit are not listed), so a
  // gift is never out of reach.
  virtual std::optional<std::vector<MailRecord>> mailsOf(std::int32_t playerId, int limit) = 0;
  // One of the player's mails, whole, marked read; nothing when it is not his (or none).
  virtual std::optional<MailRecord> openMail(std::int32_t playerId, std::int64_t mailId) = 0;
  // Credits the mail's attachments once, in one transaction with a ledger row each, and marks
  // it claimed and read.
  virtual MailClaimResult claimMail(std::int32_t playerId, std::int64_t mailId) = 0;
  // Mails sent after mail id `after` (by this process or any other), oldest first.
  virtual std::optional<std::vector<MailArrival>> mailsAfter(std::int64_t after) = 0;
  // The highest mail id so far (0 with none).
  virtual std::optional<std::int64_t> lastMailId() = 0;
  // Every account's player id, ascending.
  virtual std::optional<std::vector<std::int32_t>> playerIds() = 0;
  // The player's last `limit` battles, newest first.
  virtual std::optional<std::vector<BattleSummary>> recentBattles(std::int32_t playerId,
                                                                  int limit) = 0;
  // The deck the opponent played in the player's battle of that ordinal; nothing when he has
  // no such battle.
  virtual std::optional<std::vector<wire::DeckPlace>> opponentDeck(std::int32_t playerId,
                                                                   std::int32_t ordinal) = 0;
  // Players with a nickname by cups, most first (equal cups: the older account first); the
  // first `limitRanked` of them are ranked. `rows` from row `offset` on, at most `count`.
  virtual std::optional<RankingPage> ranking(std::int32_t playerId, int offset, int count,
                                             int limitRanked) = 0;
  // --- Guilds ---------------------------------------------------------------------------------
  // A player is in one guild at most. The caller has checked the rules of jobs and the texts;
  // the store keeps names unique byte for byte and deletes a guild its last member leaves.
  // A new guild with the founder as its only member, at job 1: kInAGuild when the founder is
  // in one, kNameTaken, kNoSuchGuild for an unknown founder.
  virtual GuildResult createGuild(std::int32_t founder, const GuildFounding& guild) = 0;
  // The guild the player is in (guildId 0 for none); nothing on a storage failure.
  virtual std::optional<GuildRecord> guildOf(std::int32_t playerId) = 0;
  // A guild by its id (guildId 0 when there is none).
  virtual std::optional<GuildRecord> guildById(std::int32_t guildId) = 0;
  // At most `limit` guilds, most cups first (the older first among equals).
  virtual std::optional<std::vector<GuildSummary>> listGuilds(int limit) = 0;
  // The player joins at `job` unless already in a guild or the guild holds maxMembers.
  virtual GuildResult addGuildMember(std::int32_t guildId, std::int32_t playerId, int job,
                                     int maxMembers) = 0;
  // The member leaves (or is expelled); the guild goes with its last member.
  virtual GuildResult removeGuildMember(std::int32_t guildId, std::int32_t playerId) = 0;
  virtual GuildResult setGuildJob(std::int32_t guildId, std::int32_t playerId, int job) = 0;
  virtual GuildResult renameGuild(std::int32_t guildId, std::string_view name) = 0;
  virtual GuildResult setGuildNotice(std::int32_t guildId, std::string_view notice) = 0;
  // Whether a join request is admitted at once.
  virtual GuildResult setGuildAutoJoin(std::int32_t guildId, bool autoJoin) = 0;
  // The guild and every membership in it.
  virtual GuildResult deleteGuild(std::int32_t guildId) = 0;
};

}  // namespace server
