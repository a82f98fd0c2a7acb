/*
 * Turns a bound player's store messages into calls on the store and the feature modules, and
 * writes the answers to the request's outbox. serveStoreRequest picks the handler by message
 * number; some handlers get their message decoded by readThen, others read on from a reader placed
 * after the number and the player id. False means the packet could not be read, while a request
 * the handlers here refuse is answered with a code and still returns true. logIn opens the account
 * and sends the same player data that an accepted nickname sends later.
 */
#include "StoreRequests.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "Activities.h"
#include "Chests.h"
#include "Draws.h"
#include "Friends.h"
#include "GiftCodes.h"
#include "GroupRules.h"
#include "Guilds.h"
#include "Log.h"
#include "Mail.h"
#include "NicknameRules.h"
#include "Ranking.h"
#include "Replays.h"
#include "Reply.h"
#include "ResultCodes.h"
#include "RoomDirectory.h"
#include "wire/MsgNumbers.h"
#include "wire/Reader.h"
#include "wire/messages/Account.h"
#include "wire/messages/Battle.h"
#include "wire/messages/Reward.h"
#include "wire/messages/Shop.h"
#include "wire/messages/Social.h"

namespace server {
namespace {

namespace msg = wire::msg;
namespace out = wire::msg::out;
namespace in = wire::msg::in;

using ull = unsigned long long;

// Every message a bound player sends that is store work.
constexpr std::array kStoreRequests{out::kCommitNickName, out::kGuide,
                                    out::kSendGroupSlate, out::kChangeGroup,
                                    out::kGetTreasure,    out::kGetBox,
                                    out::kOpenBox,        out::kTimeUp,
                                    out::kFinishBox,      out::kTextCommand,
                                    out::kRecharge,       out::kRechargeFinish,
                                    out::kGetActivity,    out::kGetSingleActivity,
                                    out::kCDKEY,          out::kShopDrawSlate,
                                    out::kGiftBag,        out::kBuyGiftBag,
                                    out::kMothlyVIP,      out::kGetHonorData,
                                    out::kGetDayData,     out::kFinishHonor,
                                    out::kFinishDay,      out::kGetEmail,
                                    out::kLoadMail,       out::kMailReward,
                                    out::kGetReplay,      out::kGetReplayCard,
                                    out::kGetRank,        out::kFindFriend,
                                    out::kAddFriend,      out::kGetFriendDatas,
                                    out::kAcceptFriend,   out::kSendGold,
                                    out::kRemoveFriend,   out::kGetFriendCard,
                                    out::kBotCardPacket};

// The store keeps every counter within int32; this guards the cast anyway.
std::int32_t asInt(std::int64_t value) {
  // Clamping comes before the cast, so a value out of range stops at the limit instead of
  // wrapping: 3000000000 becomes 2147483647, and -5 becomes 0.
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

// The currency's enum value is the index into balances, so the order of the enum and that of the
// stored array must stay the same.
std::int32_t balance(const AccountRecord& account, Currency currency) {
  return asInt(account.balances[static_cast<size_t>(currency)]);
}

// Code 0 marks a packet with real data; pushPlayerData sends the same packet with code 1 when the
// player cannot be read.
in::UserInfo userInfoOf(const AccountRecord& account) {
  return {.code = 0,
          .diamond = balance(account, Currency::kDiamond),
          .gold = balance(account, Currency::kGold),
          .cups = account.cups,
          .ranCount = balance(account, Currency::kRan),
          .yinCount = balance(account, Currency::kYin),
          .jinCount = balance(account, Currency::kJin),
          .mofen = balance(account, Currency::kMofen),
          .exp = account.exp,
          .matchTime = account.matchTime,
          .tutorialDone = account.tutorialDone ? 1 : 0,
          .nickname = account.nickname};
}

// Reads the packet as the request M and hands it to handle; false when it does not read.
template <wire::msg::Message M, typename Handle>
bool readThen(std::span<const std::uint8_t> packet, Handle handle) {
  // decode is given the whole packet, number and player id included, not the reader from bodyOf.
  // The handler runs before this returns, so the callers' lambdas may capture their locals by
  // reference.
  std::optional<M> request = msg::decode<M>(packet);
  if (!request) return false;
  handle(*request);
  return true;
}

// The achievements' counters that follow the account's standing, brought up to it.
void countStanding(Store& store, const FeatureTables& tables, SessionLink& out,
                   std::int32_t playerId) {
  // A failure is logged and not returned: the login, the list or the claim that called this goes
  // on with the counters as they stand.
  if (!tables.achievements.countStanding(store, tables.cards, playerId)) {
    logLine("connection %llu: achievements of player %d not counted", ull(out.linkId()), playerId);
  }
}

// 2007, unasked: the balances as they stand.
void pushBalances(const StoreRequest& r) {
  // The balances are read again from the store, so the packet shows what is stored after a payment
  // and not a sum worked out here. When the read fails no 2007 goes out, but the caller still
  // sends its own answer.
  std::optional<PlayerData> data = r.store.loadPlayer(r.playerId);
  if (!data) {
    logLine("connection %llu: balances of %d cannot be read", ull(r.out.linkId()), r.playerId);
    return;
  }
  reply(r.out, moneyRefreshOf(data->account.balances));
}

// Logs a refused request with its code; the balances follow a granted one.
void pushBalancesOr(const StoreRequest& r, bool granted, const std::string& what, int code) {
  // The caller decides what granted means, because each feature has its own code for success.
  if (granted) {
    pushBalances(r);
  } else {
    logLine("connection %llu: %s of player %d refused (code %d)", ull(r.out.linkId()), what.c_str(),
            r.playerId, code);
  }
}

void commitNickname(const StoreRequest& r, const out::CommitNickName& request) {
  const std::string& name = request.nickname;
  // The name's own rules are checked first, and the store is asked only about a name that passes
  // them. The code then holds the first refusal met.
  std::int16_t code = checkNickname(name, r.tables.filter);
  if (code == code::kNameOk) {
    // kSet leaves the code at kNameOk. An unknown player and a failed write share one code, so the
    // player cannot tell them apart.
    switch (r.store.setNickname(r.playerId, name)) {
      case NicknameResult::kSet:
        break;
      case NicknameResult::kTaken:
        code = code::kNameTaken;
        break;
      case NicknameResult::kAlreadyNamed:
        code = code::kNameAlreadyChosen;
        break;
      case NicknameResult::kUnknownPlayer:
      case NicknameResult::kFailed:
        code = code::kNameStoreFailed;
        break;
    }
  }
  reply(r.out, in::NewPlayer{{code}});
  if (code != code::kNameOk) {
    logLine("connection %llu: nickname of player %d refused (code %d)", ull(r.out.linkId()),
            r.playerId, code);
    return;
  }
  logLine("connection %llu: player %d chose a nickname", ull(r.out.linkId()), r.playerId);
  // Sent after the answer and only for an accepted name: logIn held this data back while the
  // account had no nickname.
  pushPlayerData(r.store, r.out, r.playerId);
}

void saveGroup(const StoreRequest& r, const out::SendGroupSlate& request) {
  // Starts as a store failure, so when the owned slates cannot be read the block below is skipped
  // and this code goes out as it is.
  std::int16_t code = code::kGroupStoreFailed;
  if (std::optional<std::vector<std::int16_t>> owned = r.store.ownedSlates(r.playerId)) {
    code = checkGroupSave(GroupSave{r.playerId, request.group, request.slates, request.digest},
                          *owned, r.tables.cards);
    // The order of the two conditions matters: the group is written only after checkGroupSave has
    // accepted it against the slates the player owns.
    if (code == code::kGroupOk && !r.store.saveGroup(r.playerId, request.group, request.slates)) {
      code = code::kGroupStoreFailed;
    }
  }
  if (code != code::kGroupOk) {
    logLine("connection %llu: group save of player %d refused (code %d)", ull(r.out.linkId()),
            r.playerId, code);
  }
  reply(r.out, in::SendGroupSlate{{code}});
}

void changeGroup(const StoreRequest& r, const out::ChangeGroup& request) {
  const std::int16_t group = request.group;
  std::int16_t code = code::kActiveOk;
  // Groups count from 1 up to and including kGroupCount. A number outside that, such as 0, is
  // refused here and never reaches the store.
  if (group < 1 || group > kGroupCount) {
    code = code::kActiveBadNumber;
  } else if (!r.store.setCurrentGroup(r.playerId, group)) {
    code = code::kActiveStoreFailed;
  }
  if (code != code::kActiveOk) {
    logLine("connection %llu: group change of player %d refused (code %d)", ull(r.out.linkId()),
            r.playerId, code);
  }
  reply(r.out, in::ActivePacket{{code}});
}

void finishTutorial(const StoreRequest& r) {
  // The tutorial's end gets no answer; the next 2002 carries the flag.
  if (!r.store.setTutorialDone(r.playerId)) {
    logLine("connection %llu: tutorial flag of player %d not stored", ull(r.out.linkId()),
            r.playerId);
  }
}

void drawSlates(const StoreRequest& r, const out::ShopDrawSlate& request) {
  // The qualified name picks the draw declared in server itself, not this handler of the same
  // name.
  const DrawResult result = server::drawSlates(r.store, r.tables, r.playerId, request.kind);
  reply(r.out, result.answer);
  // The draw hands back balances only in some results; when they are there they follow the answer,
  // whereas a gift bag's balances go ahead of it.
  if (result.balances) reply(r.out, *result.balances);
}

void buyGiftBag(const StoreRequest& r, const out::BuyGiftBag& request) {
  const std::int16_t code =
      r.tables.giftBags.buy(r.store, r.tables.cards, r.playerId, request.giftBagId);
  // The balances first: the shop reads them when the answer releases it.
  pushBalancesOr(r, code == code::kBagOk, "gift bag " + std::to_string(request.giftBagId), code);
  reply(r.out, in::BuyGiftBag{{code}});
}

void monthlyDiamonds(const StoreRequest& r) {
  // The store work is done before anything is sent, so the balances pushed next already include
  // the diamonds just granted.
  const std::int16_t code = r.tables.giftBags.claimDiamonds(r.store, r.playerId);
  pushBalancesOr(r, code == code::kCardDiamondsOk, "monthly card diamonds", code);
  reply(r.out, in::MonthlyVIP{{code}});
}

void finishHonor(const StoreRequest& r, const out::FinishHonor& request) {
  // The counters are brought up to date before the claim, so a stage the player has reached since
  // the last count can be claimed without asking for the list first.
  countStanding(r.store, r.tables, r.out, r.playerId);
  const std::int16_t code = r.tables.achievements.claimStage(r.store, r.playerId, request);
  pushBalancesOr(r, code == code::kClaimOk,
                 "achievement " + std::to_string(request.achievementId) + " stage " +
                     std::to_string(request.stage),
                 code);
  reply(r.out, in::AchieveReward{{code}});
}

void finishDay(const StoreRequest& r, const out::FinishDay& request) {
  // Unlike an achievement claim, this one does not call countStanding first; claimDailyTask works
  // from what the store already holds.
  const std::int16_t code = r.tables.achievements.claimDailyTask(r.store, r.playerId, request);
  pushBalancesOr(r, code == code::kClaimOk, "daily task " + std::to_string(request.taskId), code);
  reply(r.out, in::DailyReward{{code}});
}

// Everything after the message number and the player id.
wire::Reader bodyOf(std::span<const std::uint8_t> packet) {
  wire::Reader reader(packet);
  std::int32_t skipped = 0;
  // The two reads only move the reader past the header. Their values are dropped, because the
  // handlers take the number as an argument and the player id from the request.
  reader.readInt(skipped);
  reader.readInt(skipped);
  return reader;
}

}  // namespace

// A number added to the list also needs a case in serveStoreRequest; without one it would reach
// the default there and be dropped with no answer.
bool isStoreRequest(std::int32_t number) {
  return std::find(kStoreRequests.begin(), kStoreRequests.end(), number) != kStoreRequests.end();
}

bool serveStoreRequest(const StoreRequest& r, std::int32_t number,
                       std::span<const std::uint8_t> packet) {
  // Made for every message but used only by the modules that read the fields themselves. The
  // readThen cases and the chests start again from the whole packet.
  wire::Reader body = bodyOf(packet);
  switch (number) {
    case out::kCommitNickName:
      return readThen<out::CommitNickName>(packet, [&](const auto& m) { commitNickname(r, m); });
    case out::kGuide:
      // Nothing is decoded for this message, so it cannot be reported as malformed; the same goes
      // for the other cases that simply return true.
      finishTutorial(r);
      return true;
    case out::kSendGroupSlate:
      return readThen<out::SendGroupSlate>(packet, [&](const auto& m) { saveGroup(r, m); });
    case out::kChangeGroup:
      return readThen<out::ChangeGroup>(packet, [&](const auto& m) { changeGroup(r, m); });
    case out::kGetTreasure:
    case out::kGetBox:
    case out::kOpenBox:
    case out::kTimeUp:
    case out::kFinishBox:
      // The chests get the whole packet and the number, and tell their five messages apart
      // themselves.
      return serveChests(r.store, r.tables, r.out, r.playerId, number, packet);
    case out::kTextCommand:
      return readThen<out::TextCommand>(packet, [&](const out::TextCommand& m) {
        // A guild command can end in different kinds of answer, held in a variant; the visit sends
        // whichever one it holds.
        std::visit([&](const auto& answer) { reply(r.out, answer); },
                   runGuildCommand(r.store, r.tables.filter, r.playerId, m.line));
      });
    case out::kRecharge:
      return readThen<out::Recharge>(packet, [&](const out::Recharge& m) {
        // Opening an order also takes the platform account name, which confirming it does not.
        reply(r.out, r.tables.payments.openOrder(r.store, r.playerId, r.accountName, m));
      });
    case out::kRechargeFinish:
      return readThen<out::RechargeFinish>(packet, [&](const out::RechargeFinish& m) {
        reply(r.out, r.tables.payments.confirm(r.store, r.playerId, m));
      });
    case out::kGetActivity:
    case out::kGetSingleActivity:
      // The reader is passed on with the number, and the module's result becomes the result here,
      // so a body it cannot read counts as malformed.
      return activities::onMessage(r.store, r.tables, r.out, r.playerId, number, body);
    case out::kCDKEY:
      return readThen<out::CDKEY>(packet, [&](const out::CDKEY& m) {
        // The current time is taken here, when the work runs, and passed in. A request that waited
        // in the queue is therefore judged by the time it is served, not the time it arrived.
        reply(r.out, redeemGiftCode(r.store, r.playerId, m,
                                    static_cast<std::int64_t>(std::time(nullptr))));
      });
    case out::kShopDrawSlate:
      return readThen<out::ShopDrawSlate>(packet, [&](const auto& m) { drawSlates(r, m); });
    case out::kGiftBag:
      reply(r.out, r.tables.giftBags.state(r.store, r.playerId));
      return true;
    case out::kBuyGiftBag:
      return readThen<out::BuyGiftBag>(packet, [&](const auto& m) { buyGiftBag(r, m); });
    case out::kMothlyVIP:
      monthlyDiamonds(r);
      return true;
    case out::kGetHonorData:
      // Counted before the list is read, so the answer reflects the player's present standing.
      countStanding(r.store, r.tables, r.out, r.playerId);
      reply(r.out, r.tables.achievements.achievementsOf(r.store, r.playerId));
      return true;
    case out::kGetDayData:
      reply(r.out, r.tables.achievements.dailyTasksOf(r.store, r.playerId));
      return true;
    case out::kFinishHonor:
      return readThen<out::FinishHonor>(packet, [&](const auto& m) { finishHonor(r, m); });
    case out::kFinishDay:
      return readThen<out::FinishDay>(packet, [&](const auto& m) { finishDay(r, m); });
    case out::kGetEmail:
    case out::kLoadMail:
    case out::kMailReward:
      return mail::onMessage(r.store, r.out, r.playerId, number, body);
    case out::kGetReplay:
    case out::kGetReplayCard:
      return replays::onMessage(r.store, r.out, r.playerId, number, body);
    case out::kGetRank:
      return ranking::onMessage(r.store, r.out, r.playerId, body);
    case out::kFindFriend:
    case out::kAddFriend:
    case out::kGetFriendDatas:
    case out::kAcceptFriend:
    case out::kSendGold:
    case out::kRemoveFriend:
    case out::kGetFriendCard:
      // The friends get the achievements as well as the store, since their one entry point serves
      // all seven messages.
      return r.friends.serve(r.store, r.tables.achievements, r.out, r.playerId, number, body);
    case out::kBotCardPacket:
      // The outbox is not passed, so this request writes no answer; only the result for a
      // malformed packet comes back.
      return saveBotDeck(r.store, r.tables.cards, r.playerId, body);
    default:
      // An unlisted number is not an error: false would make the caller close the connection as if
      // the packet were malformed.
      return true;
  }
}

std::optional<AccountRecord> logIn(Store& store, const FeatureTables& tables, SessionLink& out,
                                   std::string_view accountName) {
  std::optional<OpenedAccount> opened = store.openAccount(accountName, tables.starter);
  if (!opened) {
    // A string_view need not end in a zero byte, so its length is passed along with the pointer.
    logLine("connection %llu: login of account %.*s failed in the store", ull(out.linkId()),
            static_cast<int>(accountName.size()), accountName.data());
    reply(out, in::TokenLogin{.code = code::kLoginStoreFailed});
    return std::nullopt;
  }
  const AccountRecord& account = opened->account;
  // The counters and the sign-in are stored before anything is answered, and neither can stop the
  // login: both log their own failures and return nothing.
  countStanding(store, tables, out, account.playerId);
  activities::signIn(store, tables, account.playerId);
  logLine("connection %llu: player %d logged in (account %s%s)", ull(out.linkId()),
          account.playerId, account.accountName.c_str(), opened->created ? ", new" : "");
  // A new player is shown the nickname layer; the player data follows the chosen name.
  const bool named = !account.nickname.empty();
  // A player without a nickname is logged in too: only the code differs, and the answer still
  // carries the player id and the account id.
  reply(out, in::TokenLogin{.code = named ? code::kLoginOk : code::kLoginNeedsNickname,
                            .playerId = account.playerId,
                            .accountId = account.accountName});
  if (named) pushPlayerData(store, out, account.playerId);
  // This is a copy of the record as openAccount gave it; it is not read again after the counting
  // and the sign-in above.
  return account;
}

void pushPlayerData(Store& store, SessionLink& out, std::int32_t playerId) {
  // One read supplies the three packets below, so the standing, the cards and the groups belong to
  // the same state of the player.
  std::optional<PlayerData> data = store.loadPlayer(playerId);
  if (!data) {
    logLine("connection %llu: player data of %d cannot be read", ull(out.linkId()), playerId);
    // A failed read still sends all three packets, each with code 1 and no data, and leaves out
    // the mail.
    reply(out, in::UserInfo{.code = 1});
    reply(out, in::AllCard{.code = 1});
    // Sent even on failure: the client asks for the chests after it, and their answer releases
    // its waiting screen.
    reply(out, in::CardPacket{.code = 1});
    return;
  }
  reply(out, userInfoOf(data->account));
  reply(out, in::AllCard{.code = 0, .slateIds = data->owned});
  // Sent last of the three, on success as on failure, because the client's next request follows
  // it.
  reply(out, in::CardPacket{
                 .code = 0, .currentGroup = data->account.currentGroup, .groups = data->groups});
  // The mail comes after the player data and only when that could be read.
  mail::onPlayerData(store, out, playerId);
}

}  // namespace server
