/*
 * Works out what a player's activities show and what claiming an item pays. A state query reads
 * the player's standing from the store and valuesOf turns it into item states; a claim is built by
 * claimOf, then checked and paid by the store. Both use reached to decide whether an item is
 * earned, so what is shown and what is paid follow one rule. The first recharge has no reward
 * table and gets its own branch in valuesOf, claimOf and reached.
 */
#include "Activities.h"

#include <algorithm>
#include <span>
#include <string>

#include "CardTable.h"
#include "Draws.h"
#include "Economy.h"
#include "FeatureTables.h"
#include "Log.h"
#include "Reply.h"
#include "ResultCodes.h"
#include "rules/CardTable.h"
#include "rules/Level.h"
#include "wire/Reader.h"
#include "wire/messages/Account.h"
#include "wire/messages/Shop.h"

namespace server::activities {
namespace {

namespace in = wire::msg::in;
namespace out = wire::msg::out;

// Only the count shown to the player is cut to 16 bits: 40000 is sent as 32767, while reached
// compares the full number.
std::int16_t asShort(std::int64_t value) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, 0, 32767));
}

// The items of a kind that pays by a table, with the count they are earned by.
std::span<const economy::ActivityReward> rewardsOf(int kind) {
  // A kind without a table gives an empty span, so the range checks in claimOf and reached turn
  // down every item of it.
  switch (kind) {
    case economy::kActivitySignIn:
      return economy::kSignInRewards;
    case economy::kActivityLevelUp:
      return economy::kLevelUpRewards;
    case economy::kActivityRechargeRebate:
      return economy::kRechargeRebates;
    case economy::kActivityVictories:
      return economy::kVictoryRewards;
    default:
      return {};
  }
}

std::int64_t countOf(const ActivityStanding& standing, int kind) {
  switch (kind) {
    case economy::kActivitySignIn:
      return standing.signInDays;
    case economy::kActivityLevelUp:
      // The level is worked out from the experience each time, so it needs no stored copy that
      // could fall behind.
      return rules::levelOfExp(standing.exp);
    case economy::kActivityRechargeRebate:
      return standing.rechargeYuan;
    case economy::kActivityVictories:
      return standing.victories;
    default:
      return standing.recharged ? 1 : 0;
  }
}

std::int16_t stateOf(const ActivityStanding& standing, int kind, int item) {
  // Claimed is tested first, so a paid item stays at 2 whatever the standing says now.
  if (standing.claimed.count({kind, item}) > 0) return 2;
  return reached(standing, kind, item) ? 1 : 0;
}

std::int16_t codeOf(ActivityClaimResult result) {
  switch (result) {
    case ActivityClaimResult::kPaid:
      return code::kActivityOk;
    case ActivityClaimResult::kNotReached:
      return code::kActivityNotReached;
    case ActivityClaimResult::kAlreadyClaimed:
      return code::kActivityAlreadyClaimed;
    case ActivityClaimResult::kOverflow:
      return code::kActivityBalanceFull;
    case ActivityClaimResult::kUnknownPlayer:
    case ActivityClaimResult::kFailed:
      // These two leave the switch for the shared store failure code below it.
      break;
  }
  return code::kActivityStoreFailed;
}

void answerState(Store& store, const FeatureTables& tables, SessionLink& link,
                 std::int32_t playerId, const out::GetActivity& request) {
  // Today is recorded before the standing is read, so the answer already counts it. This also
  // covers a player who stayed connected since an earlier day and did not log in again.
  if (request.kind == economy::kActivitySignIn) signIn(store, tables, playerId);
  std::optional<ActivityStanding> standing = store.activityStanding(playerId);
  std::optional<std::vector<std::int16_t>> values =
      standing ? valuesOf(*standing, request.kind) : std::nullopt;
  if (!values) {
    // There are two ways to have no values: a standing that was read means the kind is unknown,
    // and no standing means the store failed.
    const std::int16_t code = standing ? code::kActivityUnknown : code::kActivityStoreFailed;
    logLine("player %d: activity %d refused (code %d)", playerId, request.kind, code);
    reply(link, in::GetActivity{.code = code});
    return;
  }
  reply(link, in::GetActivity{.code = 0, .kind = request.kind, .values = std::move(*values)});
}

void answerClaim(Store& store, const FeatureTables& tables, SessionLink& link,
                 std::int32_t playerId, const out::GetSingleActivity& request) {
  // The item is checked against the tables first; for one that does not exist the store is never
  // called and the code stays kActivityUnknown.
  std::optional<ActivityClaim> claim = claimOf(request.kind, request.item, tables.cards);
  std::int16_t code = code::kActivityUnknown;
  ActivityReceipt receipt;
  if (claim) {
    const int kind = request.kind;
    const int item = request.item;
    // The test goes to the store as a function, so it judges the standing the store passes in and
    // not one read here beforehand. Kind and item are captured by value.
    receipt = store.claimActivity(playerId, *claim, [kind, item](const ActivityStanding& standing) {
      return reached(standing, kind, item);
    });
    code = codeOf(receipt.result);
  }
  // Past this branch claim holds a value, since only a paid claim sets the Ok code; the code below
  // relies on that when it dereferences it.
  if (code != code::kActivityOk) {
    logLine("player %d: activity %d item %d refused (code %d)", playerId, request.kind,
            request.item, code);
    reply(link, in::GetSingleActivity{{code}});
    return;
  }
  // The slate and the balances come before the answer, so the screen the answer releases
  // finds them (the card display shows the slate).
  if (claim->slateId > 0) reply(link, in::AddNewCard{.code = 0, .slateId = claim->slateId});
  // The item is already paid here, so a failed read costs only the balance packet and the answer
  // still reports success.
  if (std::optional<PlayerData> data = store.loadPlayer(playerId)) {
    reply(link, moneyRefreshOf(data->account.balances));
  } else {
    logLine("player %d: balances after activity %d item %d cannot be read", playerId, request.kind,
            request.item);
  }
  reply(link, in::GetSingleActivity{{code}});
}

}  // namespace

std::optional<std::vector<std::int16_t>> valuesOf(const ActivityStanding& standing, int kind) {
  std::vector<std::int16_t> values;
  switch (kind) {
    case economy::kActivityFirstRecharge:
      // The single item's state is the whole answer, with no count in front.
      values.push_back(stateOf(standing, kind, 0));
      return values;
    case economy::kActivityRechargeRebate:
    case economy::kActivityVictories:
      values.push_back(asShort(countOf(standing, kind)));
      break;
    case economy::kActivitySignIn:
    case economy::kActivityLevelUp:
      break;
    default:
      return std::nullopt;
  }
  // One state per table row follows in table order. With 12 victories and rows needing 5, 10 and
  // 20, the first one claimed, the values are 12, 2, 1, 0.
  const std::size_t items = rewardsOf(kind).size();
  for (std::size_t item = 0; item < items; ++item) {
    values.push_back(stateOf(standing, kind, static_cast<int>(item)));
  }
  return values;
}

std::optional<ActivityClaim> claimOf(int kind, int item, const CardTable& cards) {
  ActivityClaim claim;
  claim.kind = kind;
  claim.item = item;
  claim.reason = "activity " + std::to_string(kind) + " item " + std::to_string(item);
  if (kind == economy::kActivityFirstRecharge) {
    // This kind has one item, number 0.
    if (item != 0) return std::nullopt;
    claim.rewards.push_back({Currency::kDiamond, economy::kFirstRechargeDiamonds});
    // The slate is an extra: without it the claim still pays the diamonds. Its level sets the
    // mofen given for a duplicate.
    if (cards.contains(economy::kFirstRechargeSlate)) {
      claim.slateId = economy::kFirstRechargeSlate;
      claim.duplicateMofen = rules::mofenOfLevel(cards.level(economy::kFirstRechargeSlate));
    }
    return claim;
  }
  std::span<const economy::ActivityReward> rewards = rewardsOf(kind);
  // The item number comes from the client, so both ends are checked before indexing: with four
  // rows, 0 to 3 pass and -1 or 4 is refused.
  if (item < 0 || static_cast<std::size_t>(item) >= rewards.size()) return std::nullopt;
  const economy::ActivityReward& reward = rewards[static_cast<std::size_t>(item)];
  claim.rewards.push_back({reward.currency, reward.amount});
  return claim;
}

bool reached(const ActivityStanding& standing, int kind, int item) {
  if (kind == economy::kActivityFirstRecharge) return item == 0 && standing.recharged;
  std::span<const economy::ActivityReward> rewards = rewardsOf(kind);
  if (item < 0 || static_cast<std::size_t>(item) >= rewards.size()) return false;
  // Meeting the needed count exactly is enough: a row needing 7 is earned at 7 and not at 6.
  return countOf(standing, kind) >= rewards[static_cast<std::size_t>(item)].needed;
}

bool onMessage(Store& store, const FeatureTables& tables, SessionLink& link, std::int32_t playerId,
               std::int32_t number, wire::Reader& body) {
  if (number == out::kGetActivity) {
    out::GetActivity request;
    if (!request.readBody(body)) return false;
    answerState(store, tables, link, playerId, request);
    return true;
  }
  if (number == out::kGetSingleActivity) {
    out::GetSingleActivity request;
    if (!request.readBody(body)) return false;
    answerClaim(store, tables, link, playerId, request);
  }
  // Reached after a claim and for other numbers, which are ignored; false is kept for a body that
  // does not read.
  return true;
}

void signIn(Store& store, const FeatureTables& tables, std::int32_t playerId) {
  // Runs at every login and every sign-in query, so it may repeat within a day; it hands the store
  // the day itself, not an increment.
  if (!store.recordSignIn(playerId, tables.achievements.today())) {
    logLine("player %d: the sign-in of today could not be stored", playerId);
  }
}

}  // namespace server::activities
