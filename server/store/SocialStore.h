// The store's social side: friends, their gifts, the mail box and the ranking.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "StoreTypes.h"

namespace server {

class SocialStore {
 public:
  virtual ~SocialStore() = default;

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
  // Players with a nickname by cups, most first (equal cups: the older account first); the
  // first `limitRanked` of them are ranked. `rows` from row `offset` on, at most `count`.
  virtual std::optional<RankingPage> ranking(std::int32_t playerId, int offset, int count,
                                             int limitRanked) = 0;
};

}  // namespace server
