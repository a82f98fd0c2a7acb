/*
 * Answers a player's friend messages: search, request, accept, list, daily gold gift, removal and
 * a look at a friend's deck. onMessage decodes the body by message number and hands it to one
 * handler, which asks the store, turns the store's result into a wire code, logs a refusal and
 * replies through send; accept alone sends no reply. Friendships, requests and gifts live in the
 * store, so the handlers carry nothing over from one message to the next. Listing, sending and
 * collecting all take their day from today(), so they agree on when a gift's day ends.
 */
#include "Friends.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <string>

#include "Economy.h"
#include "Log.h"
#include "ResultCodes.h"
#include "ServerContext.h"
#include "wire/Reader.h"
#include "wire/messages/Account.h"

namespace server {
namespace {

namespace in = wire::msg::in;
namespace out = wire::msg::out;

// Balances are 64-bit in the store but 32-bit on the wire. Clamping shows 3000000000 as 2147483647
// and a negative balance as 0, where a bare cast would wrap the large one to a negative number.
std::int32_t asInt(std::int64_t value) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

// Reads the request M from the body and hands it to handle; false when it does not read.
template <typename M, typename Handle>
bool readThen(wire::Reader& body, Handle handle) {
  M message;
  // The handler runs only after the whole message has been read, so a malformed body never reaches
  // the store.
  if (!message.readBody(body)) return false;
  handle(message);
  return true;
}

// The switch has no default, so a compiler can warn when a new result is left out. kFailed breaks
// out to the store-failure code at the end.
std::int16_t requestCode(FriendRequestResult result) {
  switch (result) {
    case FriendRequestResult::kSent:
      return code::kRequestOk;
    case FriendRequestResult::kUnknownPlayer:
      return code::kRequestNoSuchPlayer;
    case FriendRequestResult::kSelf:
      return code::kRequestSelf;
    case FriendRequestResult::kAlreadyFriends:
      return code::kRequestAlreadyFriends;
    case FriendRequestResult::kAlreadyAsked:
      return code::kRequestAlreadyAsked;
    case FriendRequestResult::kListFull:
      return code::kRequestListFull;
    case FriendRequestResult::kFailed:
      break;
  }
  return code::kRequestStoreFailed;
}

// Shared by sending and collecting. gold() takes kGiftOk as proof that the store did the work, so
// no result but kDone may map to it.
std::int16_t giftCode(GiftResult result) {
  switch (result) {
    case GiftResult::kDone:
      return code::kGiftOk;
    case GiftResult::kNotFriends:
      return code::kGiftNotFriends;
    case GiftResult::kAlreadyDone:
      return code::kGiftAlreadyDone;
    case GiftResult::kNothingToCollect:
      return code::kGiftNothingToCollect;
    case GiftResult::kFailed:
      break;
  }
  return code::kGiftStoreFailed;
}

// Leaves sent and toCollect unset: lists() fills them in for friends, while players with a waiting
// request have no gift state.
wire::msg::FriendEntry entryOf(const FriendProfile& player) {
  return wire::msg::FriendEntry{
      .userId = player.playerId, .exp = player.exp, .cups = player.cups, .name = player.nickname};
}

}  // namespace

// Packs the local calendar day into one number, year, month, day: tm_year 124, tm_mon 2 and
// tm_mday 5 give 20240305. Later days compare greater, but the difference of two values is not a
// count of days.
std::int32_t Friends::localDay(std::int64_t secondsSince1970) {
  const auto t = static_cast<std::time_t>(secondsSince1970);
  std::tm local{};
  // localtime_r writes into the caller's tm, so threads share no buffer. A time it cannot convert
  // gives 0, which no real day packs to.
  if (localtime_r(&t, &local) == nullptr) return 0;
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

// Uses the injected clock when one is set, else the system time. The day turns at midnight in the
// server's own time zone.
std::int32_t Friends::today() const {
  return localDay(clock_ ? clock_() : static_cast<std::int64_t>(std::time(nullptr)));
}

// The result tells only whether the body could be read: a request the store refuses still returns
// true.
bool Friends::onMessage(ServerContext& context, std::int32_t playerId, std::int32_t number,
                        wire::Reader& body) {
  switch (number) {
    case out::kFindFriend:
      return readThen<out::FindFriend>(
          body, [&](const out::FindFriend& m) { find(context, playerId, m); });
    case out::kAddFriend:
      return readThen<out::AddFriend>(
          body, [&](const out::AddFriend& m) { request(context, playerId, m.userId); });
    case out::kGetFriendDatas:
      return readThen<out::GetFriendDatas>(
          body, [&](const out::GetFriendDatas& m) { lists(context, playerId, m); });
    case out::kAcceptFriend:
      return readThen<out::AcceptFriend>(
          body, [&](const out::AcceptFriend& m) { accept(context, playerId, m.userId); });
    case out::kSendGold:
      return readThen<out::SendGold>(body,
                                     [&](const out::SendGold& m) { gold(context, playerId, m); });
    case out::kRemoveFriend:
      return readThen<out::RemoveFriend>(
          body, [&](const out::RemoveFriend& m) { remove(context, playerId, m.userId); });
    case out::kGetFriendCard:
      return readThen<out::GetFriendCard>(
          body, [&](const out::GetFriendCard& m) { deck(context, playerId, m.userId); });
    default:
      // A number that is not handled here leaves the body unread and does not count as a malformed
      // message.
      return true;
  }
}

void Friends::find(ServerContext& context, std::int32_t playerId, const out::FindFriend& m) {
  std::optional<FriendProfile> found = context.store.playerByNickname(m.name);
  // The player himself is no one to befriend.
  if (!found || found->playerId == playerId) {
    // The name is the client's text: only its length goes to the log.
    logLine("player %d: search for a name of %zu bytes found nobody", playerId, m.name.size());
    send(context, playerId, in::FindFriend{.code = code::kFindNoSuchPlayer});
    return;
  }
  send(context, playerId,
       in::FindFriend{.code = code::kFindOk,
                      .userId = found->playerId,
                      .exp = found->exp,
                      .cups = found->cups,
                      .name = found->nickname});
}

void Friends::request(ServerContext& context, std::int32_t playerId, std::int32_t target) {
  const FriendRequestResult result =
      context.store.requestFriend(playerId, target, economy::kMaxFriends);
  // The asker is answered in every case; the target is notified only for kSent, so repeating a
  // request does not notify him again.
  const std::int16_t answer = requestCode(result);
  send(context, playerId, in::AddFriend{{answer}});
  if (result != FriendRequestResult::kSent) {
    logLine("player %d: friend request to %d refused (code %d)", playerId, target, answer);
    return;
  }
  send(context, target, in::NewFriendPush{});
}

void Friends::lists(ServerContext& context, std::int32_t playerId, const out::GetFriendDatas& m) {
  in::LoadFriend answer{.code = code::kListOk, .kind = m.kind};
  if (m.kind == out::GetFriendDatas::kFriends) {
    // A missing result is a store failure, unlike an empty vector, which is a valid answer for a
    // player without friends.
    std::optional<std::vector<FriendRow>> rows = context.store.friendsOf(playerId, today());
    if (!rows) answer.code = code::kListStoreFailed;
    // On failure value_or yields an empty list, so the loop does nothing and the error code set
    // above stands.
    for (const FriendRow& row : rows.value_or(std::vector<FriendRow>{})) {
      wire::msg::FriendEntry entry = entryOf(row.profile);
      entry.sent = row.sentToday ? 1 : 0;
      entry.toCollect = static_cast<std::int16_t>(row.toCollect);
      answer.friends.push_back(std::move(entry));
    }
  } else if (m.kind == out::GetFriendDatas::kWaiting) {
    std::optional<std::vector<FriendProfile>> players =
        context.store.friendRequestsTo(playerId, economy::kMaxListedRequests);
    if (!players) answer.code = code::kListStoreFailed;
    for (const FriendProfile& player : players.value_or(std::vector<FriendProfile>{})) {
      answer.friends.push_back(entryOf(player));
    }
  } else {
    answer.code = code::kListBadKind;
  }
  if (answer.code != code::kListOk) {
    logLine("player %d: friend list of kind %d refused (code %d)", playerId, m.kind, answer.code);
    answer.friends.clear();
  }
  send(context, playerId, answer);
}

void Friends::accept(ServerContext& context, std::int32_t playerId, std::int32_t requester) {
  // Nobody waits for an answer; a refusal is only logged.
  const FriendAcceptResult result =
      context.store.acceptFriend(playerId, requester, economy::kMaxFriends);
  // Neither player is sent anything here, even on success.
  if (result != FriendAcceptResult::kAccepted) {
    logLine("player %d: accepting player %d refused (%s)", playerId, requester,
            result == FriendAcceptResult::kNoRequest  ? "no such request"
            : result == FriendAcceptResult::kListFull ? "a friend list is full"
                                                      : "store failure");
  }
}

void Friends::gold(ServerContext& context, std::int32_t playerId, const out::SendGold& m) {
  // An action that is neither send nor collect keeps this code and is refused without touching the
  // store.
  std::int16_t answer = code::kGiftBadAction;
  TaskCounter counted = TaskCounter::kGiftsSent;
  if (m.action == out::SendGold::kSend) {
    answer = giftCode(context.store.sendGift(playerId, m.userId, today()));
  } else if (m.action == out::SendGold::kCollect) {
    const std::string reason = "gift from friend " + std::to_string(m.userId);
    answer = giftCode(
        context.store.collectGift(playerId, m.userId, today(), economy::kFriendGiftGold, reason));
    // Only collecting changes this player's balance, so only then are fresh balances pushed, ahead
    // of the RecvGold answer.
    if (answer == code::kGiftOk) pushMoney(context, playerId);
    counted = TaskCounter::kGiftsCollected;
  }
  // A gift sent or collected counts for the achievements and the daily tasks.
  if (answer == code::kGiftOk && !context.achievements.countOne(context.store, playerId, counted)) {
    // The gift is already stored by now, so a failed count is logged and the player still gets
    // kGiftOk.
    logLine("player %d: the gold gift was not counted", playerId);
  }
  if (answer != code::kGiftOk) {
    logLine("player %d: gold action %d with player %d refused (code %d)", playerId, m.action,
            m.userId, answer);
  }
  send(context, playerId, in::RecvGold{{answer}});
}

void Friends::remove(ServerContext& context, std::int32_t playerId, std::int32_t friendId) {
  std::int16_t answer = code::kRemoveOk;
  // The removed friend gets no message; only the player who asked is answered.
  switch (context.store.removeFriend(playerId, friendId)) {
    case FriendRemoveResult::kRemoved:
      break;
    case FriendRemoveResult::kNotFriends:
      answer = code::kRemoveNotFriends;
      break;
    case FriendRemoveResult::kFailed:
      answer = code::kRemoveStoreFailed;
      break;
  }
  if (answer != code::kRemoveOk) {
    logLine("player %d: removing friend %d refused (code %d)", playerId, friendId, answer);
  }
  send(context, playerId, in::DeleteFriend{{answer}});
}

void Friends::deck(ServerContext& context, std::int32_t playerId, std::int32_t friendId) {
  in::FriendPacket answer{.code = code::kDeckOk, .userId = friendId};
  // Friendship is checked before the load, so a deck is shown to friends only. Of the loaded
  // player data just the groups go into the answer.
  if (!context.store.areFriends(playerId, friendId)) {
    answer.code = code::kDeckNotFriends;
  } else if (std::optional<PlayerData> data = context.store.loadPlayer(friendId)) {
    answer.groups = data->groups;
  } else {
    answer.code = code::kDeckStoreFailed;
  }
  if (answer.code != code::kDeckOk) {
    logLine("player %d: deck of player %d refused (code %d)", playerId, friendId, answer.code);
  }
  send(context, playerId, answer);
}

void Friends::pushMoney(ServerContext& context, std::int32_t playerId) {
  // Reads the balances back from the store instead of adding the gift to an old figure, so the
  // client gets the stored totals. If the load fails the push is skipped, and the gift's own
  // answer still goes out.
  std::optional<PlayerData> data = context.store.loadPlayer(playerId);
  if (!data) return;
  const Balances& b = data->account.balances;
  // The Currency value doubles as the index into the balances, so the enum's order and the array's
  // must match.
  auto of = [&](Currency c) { return asInt(b[static_cast<std::size_t>(c)]); };
  send(context, playerId,
       in::MoneyRefresh{.code = 0,
                        .diamond = of(Currency::kDiamond),
                        .gold = of(Currency::kGold),
                        .jinCount = of(Currency::kJin),
                        .yinCount = of(Currency::kYin),
                        .ranCount = of(Currency::kRan),
                        .mofen = of(Currency::kMofen)});
}

template <typename M>
void Friends::send(ServerContext& context, std::int32_t playerId, const M& message) {
  wire::Writer packet = wire::msg::encodeAnswer(message);
  // bytes is a view that owns nothing, so packet has to stay alive until the delivery below.
  std::span<const std::uint8_t> bytes = packet.finish();
  // An empty result means the message did not fit one packet. It is dropped whole, so the client
  // gets no answer rather than a cut one.
  if (bytes.empty()) {
    logLine("player %d: answer %d too large for one packet was dropped", playerId, M::kNumber);
    return;
  }
  deliverToPlayer(context, outlet_, playerId, bytes);
}

}  // namespace server
