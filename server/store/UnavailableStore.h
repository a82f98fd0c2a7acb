// The store while no database connection opens: every read finds nothing and every change
// fails, writing nothing, so each request is answered with its refusal code instead of
// waiting. The store workers run work against it between a dropped connection and a new one.
#pragma once

#include "Store.h"

namespace server {

// Has no data members, so StorePool::run can keep one on its stack for the worker's whole life. A
// pure virtual function added to Store or one of its parts needs an override here too, or that
// local object no longer compiles. The parameters are unnamed because the definitions read none of
// them.
class UnavailableStore : public Store {
 public:
  // Needed because Store::connected answers true by default. StorePool::connection asks this of
  // the worker's own store and returns null when none opens, so it does not hand this object out
  // as a connection.
  bool connected() override { return false; }

  std::optional<OpenedAccount> openAccount(std::string_view, const StarterKit&) override;
  std::optional<AccountRecord> findAccount(std::string_view) override;
  std::optional<PlayerData> loadPlayer(std::int32_t) override;
  // Callers must test the optional before reading the list, here and in the other list methods.
  std::optional<std::vector<std::int16_t>> ownedSlates(std::int32_t) override;
  NicknameResult setNickname(std::int32_t, std::string_view) override;
  bool saveGroup(std::int32_t, int, std::span<const wire::DeckPlace>) override;
  bool setCurrentGroup(std::int32_t, int) override;
  bool setTutorialDone(std::int32_t) override;
  // No balance is read and no ledger row is written, for a gain as for a spend.
  BalanceResult changeBalance(std::int32_t, Currency, std::int64_t, std::string_view) override;
  std::optional<std::vector<LedgerEntry>> ledger(std::int32_t) override;
  std::optional<std::vector<std::int32_t>> playerIds() override;
  // The parameter is not const, as the interface allows a store to change the record; this one
  // does not.
  bool finishBattle(BattleRecord&) override;
  bool setBotDeck(std::int32_t, std::int32_t, std::span<const wire::DeckPlace>) override;
  std::optional<std::vector<BattleRecord>> battleRecords(std::int32_t) override;
  // The limit has no effect: 0 and 20 both give the empty optional.
  std::optional<std::vector<BattleSummary>> recentBattles(std::int32_t, int) override;
  // The ordinal is not range-checked, so 1 and -1 get the same answer.
  std::optional<std::vector<wire::DeckPlace>> opponentDeck(std::int32_t, std::int32_t) override;
  DrawReceipt payDraw(std::int32_t, const DrawPayment&) override;
  std::optional<ChestState> chests(std::int32_t) override;
  // Returns by value a fresh outcome that carries nothing over from an earlier call.
  ChestOutcome changeChests(std::int32_t, const ChestRule&) override;
  std::optional<TaskProgress> taskProgress(std::int32_t, std::int32_t) override;
  // An empty span gets false as well, although there would be nothing to count.
  bool countTasks(std::int32_t, std::int32_t, std::span<const TaskStep>) override;
  bool countStanding(std::int32_t) override;
  ClaimResult claimAchievementStage(std::int32_t, const TaskClaim&) override;
  ClaimResult claimDailyTask(std::int32_t, std::int32_t, const TaskClaim&) override;
  std::optional<GiftBagState> giftBags(std::int32_t, std::int32_t) override;
  GiftPackReceipt buyGiftPack(std::int32_t, const GiftPackPurchase&) override;
  CardResult activateMonthlyCard(std::int32_t, std::int32_t, std::int64_t, std::int64_t) override;
  // Refused before the two days or amounts could matter, so repeating the call gives kFailed
  // again.
  ClaimResult claimMonthlyDiamonds(std::int32_t, std::int32_t, std::int64_t, std::int64_t,
                                   std::string_view) override;
  bool recordSignIn(std::int32_t, std::int32_t) override;
  std::optional<ActivityStanding> activityStanding(std::int32_t) override;
  // The callback is taken by reference and not kept, so it need not outlive the call.
  ActivityReceipt claimActivity(std::int32_t, const ActivityClaim&,
                                const ActivityReached&) override;
  std::optional<FriendProfile> playerByNickname(std::string_view) override;
  FriendRequestResult requestFriend(std::int32_t, std::int32_t, std::size_t) override;
  FriendAcceptResult acceptFriend(std::int32_t, std::int32_t, std::size_t) override;
  FriendRemoveResult removeFriend(std::int32_t, std::int32_t) override;
  // The order of the two ids makes no difference to the answer.
  bool areFriends(std::int32_t, std::int32_t) override;
  std::optional<std::vector<FriendRow>> friendsOf(std::int32_t, std::int32_t) override;
  std::optional<std::vector<FriendProfile>> friendRequestsTo(std::int32_t, std::size_t) override;
  GiftResult sendGift(std::int32_t, std::int32_t, std::int32_t) override;
  GiftResult collectGift(std::int32_t, std::int32_t, std::int32_t, std::int64_t,
                         std::string_view) override;
  // On success the list inside the optional would hold mail ids; here there is no list at all,
  // even for an empty span.
  std::optional<std::vector<std::int64_t>> sendMail(std::span<const std::int32_t>,
                                                    const NewMail&) override;
  std::optional<std::int64_t> sendWelcomeMail(std::int32_t, const NewMail&) override;
  std::optional<std::vector<MailRecord>> mailsOf(std::int32_t, int) override;
  std::optional<MailRecord> openMail(std::int32_t, std::int64_t) override;
  // Nothing is marked as claimed, so the claim can be made again once a connection opens.
  MailClaimResult claimMail(std::int32_t, std::int64_t) override;
  std::optional<std::vector<MailArrival>> mailsAfter(std::int64_t) override;
  std::optional<std::int64_t> lastMailId() override;
  // The page arguments are not checked, so an out-of-range page is answered like a valid one.
  std::optional<RankingPage> ranking(std::int32_t, int, int, int) override;
  GuildResult createGuild(std::int32_t, const GuildFounding&) override;
  std::optional<GuildRecord> guildOf(std::int32_t) override;
  std::optional<GuildRecord> guildById(std::int32_t) override;
  std::optional<std::vector<GuildSummary>> listGuilds(int) override;
  // The membership stays as it was, and no limit among the arguments is tested.
  GuildResult addGuildMember(std::int32_t, std::int32_t, int, int) override;
  GuildResult removeGuildMember(std::int32_t, std::int32_t) override;
  GuildResult setGuildJob(std::int32_t, std::int32_t, int) override;
  GuildResult renameGuild(std::int32_t, std::string_view) override;
  GuildResult setGuildNotice(std::int32_t, std::string_view) override;
  GuildResult setGuildAutoJoin(std::int32_t, bool) override;
  GuildResult deleteGuild(std::int32_t) override;
  // False tells the caller that no order was stored, so there is none to find later under this
  // call's data.
  bool openOrder(RechargeOrder&) override;
  std::optional<RechargeOrder> findOrder(std::string_view) override;
  OrderPaidResult markOrderPaid(std::string_view, std::int32_t, std::string_view,
                                std::string_view) override;
  // The std::function type has to match the interface's exactly for override to hold; the names
  // yuan and firstOfTier inside it only document the arguments.
  std::optional<OrderCredit> creditOrder(
      std::int32_t, std::string_view,
      const std::function<std::int64_t(std::int32_t yuan, bool firstOfTier)>&) override;
  AddCodeResult addGiftCode(const GiftCode&) override;
  // Nothing is written for the code, so this call does not use it up.
  Redemption redeemGiftCode(std::int32_t, std::string_view, std::int64_t, const NewMail&) override;
};

}  // namespace server
