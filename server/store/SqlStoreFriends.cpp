// The friends of the SQL store: requests, friendships on both sides and the daily gifts.

#include <utility>

#include "SqlStore.h"
#include "SqlTransaction.h"

namespace server {
namespace {

// The column order is what readProfile expects. The trailing space is needed because the clauses
// are appended directly.
constexpr const char* kProfileColumns =
    "SELECT a.player_id, a.nickname, a.exp, a.cups FROM accounts a ";

// Takes four columns in a row, starting at first: id, nickname, exp, cups. The friends query puts
// the same four at 0 to 3, so its gift columns begin at 4.
FriendProfile readProfile(const SqlStatement::Run& row, int first = 0) {
  return FriendProfile{static_cast<std::int32_t>(row.integer(first)), row.text(first + 1),
                       static_cast<std::int32_t>(row.integer(first + 2)),
                       static_cast<std::int32_t>(row.integer(first + 3))};
}

}  // namespace

// Prepares the statements the friend methods run, so it must succeed before any of them is called.
// The chain stops at the first statement that fails.
bool SqlStore::prepareFriends() {
  SqlConnection* db = db_.get();
  const std::string byNickname = std::string(kProfileColumns) + "WHERE a.nickname = ?";
  // Oldest request first, so the limit cuts off the newest ones.
  const std::string requests = std::string(kProfileColumns) +
                               "JOIN friend_requests r ON r.from_id = a.player_id "
                               "WHERE r.to_id = ? ORDER BY r.seq LIMIT ?";
  // With the day's gifts: the one sent to the friend (1 when there is one), and the friend's
  // (1 waiting, 2 collected).
  const std::string friendsQuery =
      "SELECT a.player_id, a.nickname, a.exp, a.cups, "
      "(SELECT 1 FROM friend_gifts g WHERE g.from_id = f.player_id AND g.to_id = a.player_id "
      "AND g.day = ?2), "
      "(SELECT 1 + g.collected FROM friend_gifts g WHERE g.from_id = a.player_id "
      "AND g.to_id = f.player_id AND g.day = ?2) "
      "FROM friendships f JOIN accounts a ON a.player_id = f.friend_id "
      "WHERE f.player_id = ?1 ORDER BY f.seq";
  // A new seq is one above the highest in the table: 1 when it is empty, 8 after a highest of 7,
  // which keeps rows in the order they were added. The two deletes use ?1 and ?2 twice, so one
  // pair of ids covers both directions.
  return profileByNickname_.prepare(db, byNickname.c_str()) &&
         namedPlayer_.prepare(
             db, "SELECT 1 FROM accounts WHERE player_id = ? AND nickname IS NOT NULL") &&
         friendshipOf_.prepare(db,
                               "SELECT 1 FROM friendships WHERE player_id = ? AND friend_id = ?") &&
         requestOf_.prepare(db, "SELECT 1 FROM friend_requests WHERE from_id = ? AND to_id = ?") &&
         friendCountOf_.prepare(db, "SELECT COUNT(*) FROM friendships WHERE player_id = ?") &&
         insertRequest_.prepare(db,
                                "INSERT INTO friend_requests (from_id, to_id, seq) VALUES (?, ?, "
                                "(SELECT COALESCE(MAX(seq), 0) + 1 FROM friend_requests))") &&
         deleteRequests_.prepare(db,
                                 "DELETE FROM friend_requests WHERE (from_id = ?1 AND to_id = ?2) "
                                 "OR (from_id = ?2 AND to_id = ?1)") &&
         insertFriendship_.prepare(db,
                                   "INSERT INTO friendships (player_id, friend_id, seq) VALUES "
                                   "(?, ?, (SELECT COALESCE(MAX(seq), 0) + 1 FROM friendships))") &&
         deleteFriendship_.prepare(db,
                                   "DELETE FROM friendships WHERE (player_id = ?1 AND friend_id = "
                                   "?2) OR (player_id = ?2 AND friend_id = ?1)") &&
         friendsOf_.prepare(db, friendsQuery.c_str()) &&
         requestsTo_.prepare(db, requests.c_str()) &&
         insertGift_.prepare(db,
                             "INSERT INTO friend_gifts (from_id, to_id, day) VALUES (?, ?, ?)") &&
         giftOf_.prepare(db,
                         "SELECT collected FROM friend_gifts WHERE from_id = ? AND to_id = ? AND "
                         "day = ?") &&
         collectGift_.prepare(db,
                              "UPDATE friend_gifts SET collected = 1 WHERE from_id = ? AND "
                              "to_id = ? AND day = ? AND collected = 0");
}

// Runs a prepared query that takes two ids and tells found, not found and failed apart. The order
// of a and b matters for requests, where a is the one who asked; a friendship is stored from both
// sides, so there either order works.
std::optional<bool> SqlStore::pairExists(SqlStatement& statement, std::int32_t a, std::int32_t b) {
  SqlStatement::Run row = statement.run();
  row.bind(1, a).bind(2, b);
  const bool found = row.next();
  // next() is false both for no row and for an error, so a failure must be sorted out before found
  // is trusted as an answer.
  if (row.failed()) return std::nullopt;
  return found;
}

std::optional<std::size_t> SqlStore::friendCount(std::int32_t playerId) {
  SqlStatement::Run row = friendCountOf_.run();
  row.bind(1, playerId);
  // COUNT(*) yields a row even for a player without friends, so a missing row can only be a
  // failure.
  if (!row.next()) return std::nullopt;
  return static_cast<std::size_t>(row.integer(0));
}

std::optional<FriendProfile> SqlStore::playerByNickname(std::string_view nickname) {
  SqlStatement::Run row = profileByNickname_.run();
  row.bind(1, nickname);
  // A nickname nobody has and a failed read both give nothing.
  if (!row.next()) return std::nullopt;
  return readProfile(row);
}

// The checks and the insert share one write transaction, so neither the friendship nor the counts
// can change between them. Only a request in the same direction counts as already asked; one the
// other way does not stop this one.
FriendRequestResult SqlStore::requestFriend(std::int32_t from, std::int32_t to,
                                            std::size_t maxFriends) {
  if (from == to) return FriendRequestResult::kSelf;
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return FriendRequestResult::kFailed;
  {
    SqlStatement::Run row = namedPlayer_.run();
    row.bind(1, to);
    // The query also demands a nickname, so an account that has none yet is reported as an unknown
    // player.
    if (!row.next()) {
      return row.failed() ? FriendRequestResult::kFailed : FriendRequestResult::kUnknownPlayer;
    }
  }
  const std::optional<bool> friends = pairExists(friendshipOf_, from, to);
  const std::optional<bool> asked = pairExists(requestOf_, from, to);
  const std::optional<std::size_t> mine = friendCount(from);
  const std::optional<std::size_t> theirs = friendCount(to);
  // A failed read must end here, before the rules below turn it into an answer about the players.
  if (!friends || !asked || !mine || !theirs) return FriendRequestResult::kFailed;
  if (*friends) return FriendRequestResult::kAlreadyFriends;
  if (*asked) return FriendRequestResult::kAlreadyAsked;
  // Both lists need room, since a friendship takes a place in each: with a maximum of 50, counts
  // of 49 and 50 are refused. Requests still open don't count towards it.
  if (*mine >= maxFriends || *theirs >= maxFriends) return FriendRequestResult::kListFull;
  if (!insertRequest_.run().bind(1, from).bind(2, to).exec() || !write.commit()) {
    return FriendRequestResult::kFailed;
  }
  return FriendRequestResult::kSent;
}

// Turns the request from requester to playerId into a friendship with one row per side. The
// deleted request and both rows are committed together, so a friendship can't end up on one side
// only.
FriendAcceptResult SqlStore::acceptFriend(std::int32_t playerId, std::int32_t requester,
                                          std::size_t maxFriends) {
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return FriendAcceptResult::kFailed;
  // The requester comes first here, because the request was stored from him to this player.
  const std::optional<bool> asked = pairExists(requestOf_, requester, playerId);
  if (!asked) return FriendAcceptResult::kFailed;
  if (!*asked) return FriendAcceptResult::kNoRequest;
  // Counted again although requestFriend did so, as either list may have filled up since the
  // request was sent.
  const std::optional<std::size_t> mine = friendCount(playerId);
  const std::optional<std::size_t> theirs = friendCount(requester);
  if (!mine || !theirs) return FriendAcceptResult::kFailed;
  // The request stays, to be accepted once there is room.
  if (*mine >= maxFriends || *theirs >= maxFriends) return FriendAcceptResult::kListFull;
  // Removes requests in both directions, so when the two had asked each other, none is left over
  // between friends.
  if (!deleteRequests_.run().bind(1, playerId).bind(2, requester).exec()) {
    return FriendAcceptResult::kFailed;
  }
  // One side at a time: a statement runs once at a time.
  for (auto [one, other] : {std::pair{playerId, requester}, std::pair{requester, playerId}}) {
    // When 5 accepts 9, this stores (5, 9) and then (9, 5). Each row gets its own seq, which
    // places the friend at the end of that player's list.
    if (!insertFriendship_.run().bind(1, one).bind(2, other).exec()) {
      return FriendAcceptResult::kFailed;
    }
  }
  return write.commit() ? FriendAcceptResult::kAccepted : FriendAcceptResult::kFailed;
}

// Either side can end the friendship, and it ends for both, because the statement deletes the rows
// of both directions.
FriendRemoveResult SqlStore::removeFriend(std::int32_t playerId, std::int32_t friendId) {
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return FriendRemoveResult::kFailed;
  if (!deleteFriendship_.run().bind(1, playerId).bind(2, friendId).exec()) {
    return FriendRemoveResult::kFailed;
  }
  // A friendship normally has two rows, so the test is for none at all rather than for exactly
  // one. Nothing was changed in that case and there is nothing to commit.
  if (db_->changedRows() == 0) return FriendRemoveResult::kNotFriends;
  return write.commit() ? FriendRemoveResult::kRemoved : FriendRemoveResult::kFailed;
}

bool SqlStore::areFriends(std::int32_t playerId, std::int32_t otherId) {
  // A failed read counts as not being friends, so a storage error never grants what only friends
  // may do.
  return pairExists(friendshipOf_, playerId, otherId).value_or(false);
}

// Lists the friends in the order they were added, with the gifts of the given day in both
// directions. A failure partway gives nothing rather than a shortened list.
std::optional<std::vector<FriendRow>> SqlStore::friendsOf(std::int32_t playerId, std::int32_t day) {
  std::vector<FriendRow> rows;
  SqlStatement::Run run = friendsOf_.run();
  run.bind(1, playerId).bind(2, day);
  while (run.next()) {
    FriendRow row{readProfile(run)};
    // The subquery gives 1 or NULL, so the presence of a value is the answer.
    row.sentToday = !run.isNull(4);
    // The query yields 1 for a stored collected of 0 and 2 for 1, so the numbers of GiftState must
    // match these. NULL means no gift from the friend that day, and the row keeps its initial
    // state.
    if (!run.isNull(5)) row.toCollect = static_cast<GiftState>(run.integer(5));
    rows.push_back(std::move(row));
  }
  if (run.failed()) return std::nullopt;
  return rows;
}

std::optional<std::vector<FriendProfile>> SqlStore::friendRequestsTo(std::int32_t playerId,
                                                                     std::size_t limit) {
  std::vector<FriendProfile> players;
  SqlStatement::Run run = requestsTo_.run();
  run.bind(1, playerId).bind(2, static_cast<std::int64_t>(limit));
  while (run.next()) players.push_back(readProfile(run));
  // Without this check, a read that broke off would look like a complete list.
  if (run.failed()) return std::nullopt;
  return players;
}

// Only records the gift; the gold moves when the friend collects it. That is why this method,
// unlike collectGift, does not wait for battle results.
GiftResult SqlStore::sendGift(std::int32_t from, std::int32_t to, std::int32_t day) {
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return GiftResult::kFailed;
  const std::optional<bool> friends = pairExists(friendshipOf_, from, to);
  if (!friends) return GiftResult::kFailed;
  if (!*friends) return GiftResult::kNotFriends;
  {
    SqlStatement::Run row = giftOf_.run();
    row.bind(1, from).bind(2, to).bind(3, day);
    // One gift a day in each direction: a row for that day blocks another, whether or not it has
    // been collected.
    if (row.next()) return GiftResult::kAlreadyDone;
    if (row.failed()) return GiftResult::kFailed;
  }
  if (!insertGift_.run().bind(1, from).bind(2, to).bind(3, day).exec() || !write.commit()) {
    return GiftResult::kFailed;
  }
  return GiftResult::kDone;
}

// Pays the gift that from sent to playerId on that day. The mark and the gold are committed
// together, so a gift is never paid without being marked, nor marked without being paid.
GiftResult SqlStore::collectGift(std::int32_t playerId, std::int32_t from, std::int32_t day,
                                 std::int64_t gold, std::string_view reason) {
  // The player's battle gold reaches his balance before this gift's does.
  awaitResults(playerId);
  SqlTransaction write(begin_, commit_, rollback_, db_->writeGate());
  if (!write.active()) return GiftResult::kFailed;
  const std::optional<bool> friends = pairExists(friendshipOf_, playerId, from);
  if (!friends) return GiftResult::kFailed;
  // The friendship must still stand when the gift is collected, not just when it was sent.
  if (!*friends) return GiftResult::kNotFriends;
  {
    SqlStatement::Run row = giftOf_.run();
    // The sender is bound first, the reverse of the friendship check above, since the gift row
    // runs from him to the player.
    row.bind(1, from).bind(2, playerId).bind(3, day);
    if (!row.next()) return row.failed() ? GiftResult::kFailed : GiftResult::kNothingToCollect;
    if (row.integer(0) != 0) return GiftResult::kAlreadyDone;
  }
  // The update only touches a gift not yet collected, so exactly one changed row proves that this
  // call claimed it. If the credit is then refused, for example by an overflow, the method returns
  // before the commit and the gift can still be collected.
  if (!collectGift_.run().bind(1, from).bind(2, playerId).bind(3, day).exec() || !changedOneRow() ||
      addToBalance(playerId, Currency::kGold, gold, reason) != BalanceResult::kDone ||
      !write.commit()) {
    return GiftResult::kFailed;
  }
  return GiftResult::kDone;
}

}  // namespace server
