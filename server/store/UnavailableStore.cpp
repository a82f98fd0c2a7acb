/*
 * Answers each data call at once with a fixed value, without looking at its arguments or touching
 * a database. An optional comes back empty, a bool false, a result enum as its kFailed, and the
 * remaining types value-initialised. No state is kept between calls, so their order does not
 * matter. StorePool::run passes this store to a piece of work when its worker has no connection,
 * so the same work code serves both cases.
 */
#include "UnavailableStore.h"

namespace server {

// No account is made, and the starter kit goes unused.
std::optional<OpenedAccount> UnavailableStore::openAccount(std::string_view, const StarterKit&) {
  return {};
}
std::optional<AccountRecord> UnavailableStore::findAccount(std::string_view) { return {}; }
std::optional<PlayerData> UnavailableStore::loadPlayer(std::int32_t) { return {}; }
// An empty optional means no answer; an empty list inside it would say that the player owns no
// slates.
std::optional<std::vector<std::int16_t>> UnavailableStore::ownedSlates(std::int32_t) { return {}; }
// The failure is named because empty braces would give the enum's zero value, whatever that stands
// for.
NicknameResult UnavailableStore::setNickname(std::int32_t, std::string_view) {
  return NicknameResult::kFailed;
}
// For a bool, empty braces give false, here meaning that the group was not saved.
bool UnavailableStore::saveGroup(std::int32_t, int, std::span<const wire::DeckPlace>) { return {}; }
bool UnavailableStore::setCurrentGroup(std::int32_t, int) { return {}; }
bool UnavailableStore::setTutorialDone(std::int32_t) { return {}; }
BalanceResult UnavailableStore::changeBalance(std::int32_t, Currency, std::int64_t,
                                              std::string_view) {
  return BalanceResult::kFailed;
}
std::optional<std::vector<LedgerEntry>> UnavailableStore::ledger(std::int32_t) { return {}; }
std::optional<std::vector<std::int32_t>> UnavailableStore::playerIds() { return {}; }
// The record comes by reference and is left as the caller filled it.
bool UnavailableStore::finishBattle(BattleRecord&) { return {}; }
bool UnavailableStore::setBotDeck(std::int32_t, std::int32_t, std::span<const wire::DeckPlace>) {
  return {};
}
std::optional<std::vector<BattleRecord>> UnavailableStore::battleRecords(std::int32_t) {
  return {};
}
// The same answer as SqlStore::recentBattles gives when its query fails, so a caller needs one
// path for both.
std::optional<std::vector<BattleSummary>> UnavailableStore::recentBattles(std::int32_t, int) {
  return {};
}
// SqlStore::opponentDeck also answers this way for an ordinal out of range, so the caller cannot
// tell the two apart.
std::optional<std::vector<wire::DeckPlace>> UnavailableStore::opponentDeck(std::int32_t,
                                                                           std::int32_t) {
  return {};
}
// The receipt holds what empty braces give its type, so changing that type's defaults changes the
// answer given here.
Store::DrawReceipt UnavailableStore::payDraw(std::int32_t, const DrawPayment&) { return {}; }
std::optional<ChestState> UnavailableStore::chests(std::int32_t) { return {}; }
// The rule is not applied, since there is no chest state to apply it to.
ChestOutcome UnavailableStore::changeChests(std::int32_t, const ChestRule&) { return {}; }
std::optional<TaskProgress> UnavailableStore::taskProgress(std::int32_t, std::int32_t) {
  return {};
}
// None of the steps is counted, so there is no partly counted span to undo.
bool UnavailableStore::countTasks(std::int32_t, std::int32_t, std::span<const TaskStep>) {
  return {};
}
bool UnavailableStore::countStanding(std::int32_t) { return {}; }
ClaimResult UnavailableStore::claimAchievementStage(std::int32_t, const TaskClaim&) {
  return ClaimResult::kFailed;
}
ClaimResult UnavailableStore::claimDailyTask(std::int32_t, std::int32_t, const TaskClaim&) {
  return ClaimResult::kFailed;
}
std::optional<GiftBagState> UnavailableStore::giftBags(std::int32_t, std::int32_t) { return {}; }
// As with payDraw, the answer rests on the receipt type's defaults.
GiftPackReceipt UnavailableStore::buyGiftPack(std::int32_t, const GiftPackPurchase&) { return {}; }
CardResult UnavailableStore::activateMonthlyCard(std::int32_t, std::int32_t, std::int64_t,
                                                 std::int64_t) {
  return CardResult::kFailed;
}
ClaimResult UnavailableStore::claimMonthlyDiamonds(std::int32_t, std::int32_t, std::int64_t,
                                                   std::int64_t, std::string_view) {
  return ClaimResult::kFailed;
}
bool UnavailableStore::recordSignIn(std::int32_t, std::int32_t) { return {}; }
std::optional<ActivityStanding> UnavailableStore::activityStanding(std::int32_t) { return {}; }
// The reached argument is not consulted either; the claim ends before any condition is looked at.
ActivityReceipt UnavailableStore::claimActivity(std::int32_t, const ActivityClaim&,
                                                const ActivityReached&) {
  return {};
}
std::optional<FriendProfile> UnavailableStore::playerByNickname(std::string_view) { return {}; }
FriendRequestResult UnavailableStore::requestFriend(std::int32_t, std::int32_t, std::size_t) {
  return FriendRequestResult::kFailed;
}
FriendAcceptResult UnavailableStore::acceptFriend(std::int32_t, std::int32_t, std::size_t) {
  return FriendAcceptResult::kFailed;
}
FriendRemoveResult UnavailableStore::removeFriend(std::int32_t, std::int32_t) {
  return FriendRemoveResult::kFailed;
}
// False covers both no friendship and no answer.
bool UnavailableStore::areFriends(std::int32_t, std::int32_t) { return {}; }
std::optional<std::vector<FriendRow>> UnavailableStore::friendsOf(std::int32_t, std::int32_t) {
  return {};
}
std::optional<std::vector<FriendProfile>> UnavailableStore::friendRequestsTo(std::int32_t,
                                                                             std::size_t) {
  return {};
}
GiftResult UnavailableStore::sendGift(std::int32_t, std::int32_t, std::int32_t) {
  return GiftResult::kFailed;
}
GiftResult UnavailableStore::collectGift(std::int32_t, std::int32_t, std::int32_t, std::int64_t,
                                         std::string_view) {
  return GiftResult::kFailed;
}
// No player in the span gets the mail, so a later attempt can address the whole span again.
std::optional<std::vector<std::int64_t>> UnavailableStore::sendMail(std::span<const std::int32_t>,
                                                                    const NewMail&) {
  return {};
}
std::optional<std::int64_t> UnavailableStore::sendWelcomeMail(std::int32_t, const NewMail&) {
  return {};
}
// Empty rather than an empty list, which would read as a mail box without mail.
std::optional<std::vector<MailRecord>> UnavailableStore::mailsOf(std::int32_t, int) { return {}; }
std::optional<MailRecord> UnavailableStore::openMail(std::int32_t, std::int64_t) { return {}; }
// Empty braces would be wrong here: the enum's zero value is kClaimed, its first enumerator, and
// would report a claim that never happened.
MailClaimResult UnavailableStore::claimMail(std::int32_t, std::int64_t) {
  return MailClaimResult::kFailed;
}
std::optional<std::vector<MailArrival>> UnavailableStore::mailsAfter(std::int64_t) { return {}; }
// Empty rather than 0, so that no number is taken for the id of the last mail.
std::optional<std::int64_t> UnavailableStore::lastMailId() { return {}; }
// A default RankingPage would have ownRank 0, which says the player is outside the ranked players;
// the empty optional says nothing about him.
std::optional<RankingPage> UnavailableStore::ranking(std::int32_t, int, int, int) { return {}; }
GuildResult UnavailableStore::createGuild(std::int32_t, const GuildFounding&) {
  return GuildResult::kFailed;
}
// A caller gets the same empty answer here for a player with a guild and for one without.
std::optional<GuildRecord> UnavailableStore::guildOf(std::int32_t) { return {}; }
std::optional<GuildRecord> UnavailableStore::guildById(std::int32_t) { return {}; }
std::optional<std::vector<GuildSummary>> UnavailableStore::listGuilds(int) { return {}; }
GuildResult UnavailableStore::addGuildMember(std::int32_t, std::int32_t, int, int) {
  return GuildResult::kFailed;
}
GuildResult UnavailableStore::removeGuildMember(std::int32_t, std::int32_t) {
  return GuildResult::kFailed;
}
GuildResult UnavailableStore::setGuildJob(std::int32_t, std::int32_t, int) {
  return GuildResult::kFailed;
}
GuildResult UnavailableStore::renameGuild(std::int32_t, std::string_view) {
  return GuildResult::kFailed;
}
GuildResult UnavailableStore::setGuildNotice(std::int32_t, std::string_view) {
  return GuildResult::kFailed;
}
GuildResult UnavailableStore::setGuildAutoJoin(std::int32_t, bool) { return GuildResult::kFailed; }
GuildResult UnavailableStore::deleteGuild(std::int32_t) { return GuildResult::kFailed; }
// The order is passed by reference and keeps the values it came with.
bool UnavailableStore::openOrder(RechargeOrder&) { return {}; }
std::optional<RechargeOrder> UnavailableStore::findOrder(std::string_view) { return {}; }
OrderPaidResult UnavailableStore::markOrderPaid(std::string_view, std::int32_t, std::string_view,
                                                std::string_view) {
  return OrderPaidResult::kFailed;
}
// The function that works out the amount is not called, so nothing in it may be relied on to run.
std::optional<OrderCredit> UnavailableStore::creditOrder(
    std::int32_t, std::string_view,
    const std::function<std::int64_t(std::int32_t yuan, bool firstOfTier)>&) {
  return {};
}
AddCodeResult UnavailableStore::addGiftCode(const GiftCode&) { return AddCodeResult::kFailed; }
// The code is not looked up and the mail is not sent; the answer is a value-initialised
// Redemption.
Redemption UnavailableStore::redeemGiftCode(std::int32_t, std::string_view, std::int64_t,
                                            const NewMail&) {
  return {};
}

}  // namespace server
