// The messages of the social side: mail (4001 … 4006), friends (5001 … 5016), replays
// (8001 … 8004), the ranking (11001, 11002), the text commands of the guilds (16001) and
// their answers (16002 … 16004).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wire/Message.h"

namespace wire::msg {

// A request about one mail: int mail id.
struct MailId {
  std::int32_t mailId = 0;

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const MailId&, const MailId&) = default;
};

// A request about one other player: int user id.
struct UserId {
  std::int32_t userId = 0;

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const UserId&, const UserId&) = default;
};

// One row of the mail list: int mail id, string title, int time sent (seconds since 1970),
// short was read (non-zero: read).
struct MailEntry {
  static constexpr std::size_t kMinSize = 4 + 2 + 4 + 2;
  std::int32_t mailId = 0;
  std::string title{};
  std::int32_t time = 0;
  std::int16_t wasRead = 0;

  void write(Writer& out) const;
  bool read(Reader& in);
  friend bool operator==(const MailEntry&, const MailEntry&) = default;
};

// One attachment of a mail: short kind (1 diamond, 2 gold, 3 JinCount, 4 YinCount,
// 5 RanCount; the client ignores any other), int amount.
struct MailAttachment {
  static constexpr std::size_t kMinSize = 2 + 4;
  std::int16_t kind = 0;
  std::int32_t amount = 0;

  void write(Writer& out) const;
  bool read(Reader& in);
  friend bool operator==(const MailAttachment&, const MailAttachment&) = default;
};

// One row of a friend list or of the waiting requests: int user id, int total experience,
// int cups, for the friend list only: short sent (1: gold sent to this friend today),
// short to collect (0 nothing, 1 gold this friend sent can be collected, 2 collected);
// string name. Written by LoadFriend, which knows the list kind.
struct FriendEntry {
  std::int32_t userId = 0;
  std::int32_t exp = 0;
  std::int32_t cups = 0;
  std::int16_t sent = 0;       // friend list only
  std::int16_t toCollect = 0;  // friend list only
  std::string name{};
  friend bool operator==(const FriendEntry&, const FriendEntry&) = default;
};

// One battle record: short replay id, short result (1 won, 0 or 2 lost), short ground count,
// int time of the battle, int own cups, int own experience, int opponent's user id,
// int opponent's cups, int opponent's experience, string opponent's name.
struct ReplayEntry {
  static constexpr std::size_t kMinSize = 3 * 2 + 6 * 4 + 2;
  std::int16_t replayId = 0;
  std::int16_t result = 0;
  std::int16_t groundCount = 0;
  std::int32_t time = 0;
  std::int32_t cups = 0;
  std::int32_t exp = 0;
  std::int32_t rightId = 0;
  std::int32_t rightCups = 0;
  std::int32_t rightExp = 0;
  std::string rightName{};

  void write(Writer& out) const;
  bool read(Reader& in);
  friend bool operator==(const ReplayEntry&, const ReplayEntry&) = default;
};

// One row of a ranking page: int user id (the client does not use it), int cups, string name.
struct RankEntry {
  static constexpr std::size_t kMinSize = 4 + 4 + 2;
  std::int32_t userId = 0;
  std::int32_t cups = 0;
  std::string name{};

  void write(Writer& out) const;
  bool read(Reader& in);
  friend bool operator==(const RankEntry&, const RankEntry&) = default;
};

// One guild of the guild list: int guild id, int level, int members, int cups (the members'
// sum), string name, short flag frame (1 … 3), short flag texture (1 … 3), short auto-accept
// (1: a join request is admitted at once).
struct ClanEntry {
  static constexpr std::size_t kMinSize = 4 * 4 + 2 + 3 * 2;
  std::int32_t guildId = 0;
  std::int32_t level = 0;
  std::int32_t members = 0;
  std::int32_t cups = 0;
  std::string name{};
  std::int16_t frame = 1;
  std::int16_t texture = 1;
  std::int16_t autoJoin = 1;

  void write(Writer& out) const;
  bool read(Reader& in);
  friend bool operator==(const ClanEntry&, const ClanEntry&) = default;
};

// One member of a guild: int user id, int total experience, int cups, short job (1 … 4, a
// smaller number is a higher job), string name.
struct ClanMember {
  static constexpr std::size_t kMinSize = 3 * 4 + 2 + 2;
  std::int32_t userId = 0;
  std::int32_t exp = 0;
  std::int32_t cups = 0;
  std::int16_t job = 4;
  std::string name{};

  void write(Writer& out) const;
  bool read(Reader& in);
  friend bool operator==(const ClanMember&, const ClanMember&) = default;
};

namespace out {

// 4001: the mail list. No fields.
using GetEmail = EmptyRequest<kGetEmail>;
// 4003: one mail's text and attachments.
using LoadMail = Numbered<MailId, kLoadMail, true>;
// 4005: claim one mail's attachments.
using MailReward = Numbered<MailId, kMailReward, true>;

// 5001: look a player up by name.
//   string name
struct FindFriend {
  static constexpr std::int32_t kNumber = kFindFriend;
  static constexpr bool kRequest = true;
  std::string name{};

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const FindFriend&, const FindFriend&) = default;
};

// 5003: ask a player to be friends.
using AddFriend = Numbered<UserId, kAddFriend, true>;

// 5005: one of the two lists, told apart by the kind.
//   short kind (1 the friend list, 2 the waiting requests), short unused (0)
struct GetFriendDatas {
  static constexpr std::int32_t kNumber = kGetFriendDatas;
  static constexpr bool kRequest = true;
  static constexpr std::int16_t kFriends = 1;
  static constexpr std::int16_t kWaiting = 2;
  std::int16_t kind = kFriends;
  std::int16_t unused = 0;

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const GetFriendDatas&, const GetFriendDatas&) = default;
};

// 5007: accept a waiting request. No answer.
using AcceptFriend = Numbered<UserId, kAcceptFriend, true>;

// 5011: send gold to a friend, or collect the gold a friend sent, told apart by the action.
//   int user id, short action (1 send, 2 collect)
struct SendGold {
  static constexpr std::int32_t kNumber = kSendGold;
  static constexpr bool kRequest = true;
  static constexpr std::int16_t kSend = 1;
  static constexpr std::int16_t kCollect = 2;
  std::int32_t userId = 0;
  std::int16_t action = kSend;

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const SendGold&, const SendGold&) = default;
};

// 5013: end a friendship.
using RemoveFriend = Numbered<UserId, kRemoveFriend, true>;
// 5015: a friend's three deck groups.
using GetFriendCard = Numbered<UserId, kGetFriendCard, true>;

// 8001: the player's battle records. No fields.
using GetReplay = EmptyRequest<kGetReplay>;

// 8003: the opponent's deck of one battle record.
//   short replay id
struct GetReplayCard {
  static constexpr std::int32_t kNumber = kGetReplayCard;
  static constexpr bool kRequest = true;
  std::int16_t replayId = 0;

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const GetReplayCard&, const GetReplayCard&) = default;
};

// 11001: one page of ten rows of the ranking.
//   short page, counted from 0
struct GetRank {
  static constexpr std::int32_t kNumber = kGetRank;
  static constexpr bool kRequest = true;
  std::int16_t page = 0;

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const GetRank&, const GetRank&) = default;
};

// 16001: one guild command: a keyword and its arguments, each after one space
// ("CreateClan 17 Name 2 1 3").
//   string command line
struct TextCommand {
  static constexpr std::int32_t kNumber = kTextCommand;
  static constexpr bool kRequest = true;
  std::string line{};

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const TextCommand&, const TextCommand&) = default;
};

}  // namespace out

namespace in {

// 4002: the mail list.
//   short code; for 0: short n, n x MailEntry
struct GetMail {
  static constexpr std::int32_t kNumber = kGetMail;
  static constexpr bool kRequest = false;
  std::int16_t code = 0;
  std::vector<MailEntry> mails{};

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const GetMail&, const GetMail&) = default;
};

// 4004: one mail.
//   short code; for 0: int mail id, short taken (non-zero: attachments already claimed),
//   short n, n x MailAttachment, string text
struct GetMailInfo {
  static constexpr std::int32_t kNumber = kGetMailInfo;
  static constexpr bool kRequest = false;
  std::int16_t code = 0;
  std::int32_t mailId = 0;
  std::int16_t taken = 0;
  std::vector<MailAttachment> attachments{};
  std::string text{};

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const GetMailInfo&, const GetMailInfo&) = default;
};

// 4006: the answer to claiming a mail's attachments (the balances follow as 2007).
using GetMailGift = StatusAnswer<kGetMailGift>;

// 5002: the player found by name.
//   short code; for 0: int user id, int total experience, int cups, string name
struct FindFriend {
  static constexpr std::int32_t kNumber = kFindFriend;
  static constexpr bool kRequest = false;
  std::int16_t code = 0;
  std::int32_t userId = 0;
  std::int32_t exp = 0;
  std::int32_t cups = 0;
  std::string name{};

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const FindFriend&, const FindFriend&) = default;
};

// 5004: the answer to a friend request.
using AddFriend = StatusAnswer<kAddFriend>;

// 5006: the friend list or the waiting requests (the kind of the 5005 asked).
//   short code; for 0: short kind, short n, short unused (0), n x FriendEntry (with the two
//   gold shorts for kind 1 only)
struct LoadFriend {
  static constexpr std::int32_t kNumber = kLoadFriend;
  static constexpr bool kRequest = false;
  std::int16_t code = 0;
  std::int16_t kind = out::GetFriendDatas::kFriends;
  std::int16_t unused = 0;
  std::vector<FriendEntry> friends{};

  // Whether the rows carry the two gold shorts.
  bool isFriendList() const { return kind == out::GetFriendDatas::kFriends; }
  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const LoadFriend&, const LoadFriend&) = default;
};

// 5010: a player asked to be friends (the friend button shows its dot). No fields.
using NewFriendPush = EmptyAnswer<kNewFriendPush>;
// 5012: the answer to sending or collecting gold (4: not a friend).
using RecvGold = StatusAnswer<kRecvGold>;
// 5014: the answer to ending a friendship.
using DeleteFriend = StatusAnswer<kDeleteFriend>;

// 5016: a friend's deck groups. The fields follow whatever the code.
//   short code, int user id, 3 x (short n, n x (short slate, short row, short column))
struct FriendPacket {
  static constexpr std::int32_t kNumber = kFriendPacket;
  static constexpr bool kRequest = false;
  std::int16_t code = 0;
  std::int32_t userId = 0;
  DeckGroups groups{};

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const FriendPacket&, const FriendPacket&) = default;
};

// 8002: the player's battle records (the player is always the left side).
//   short code; for 0: short n, n x ReplayEntry
struct GetReplay {
  static constexpr std::int32_t kNumber = kGetReplay;
  static constexpr bool kRequest = false;
  std::int16_t code = 0;
  std::vector<ReplayEntry> replays{};

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const GetReplay&, const GetReplay&) = default;
};

// 8004: the opponent's deck of one battle record.
//   short code; for 0: short n, n x (short slate, short row, short column)
struct SingleReplay {
  static constexpr std::int32_t kNumber = kSingleReplay;
  static constexpr bool kRequest = false;
  std::int16_t code = 0;
  std::vector<DeckPlace> slates{};

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const SingleReplay&, const SingleReplay&) = default;
};

// 11002: one page of the ranking.
//   short code; for 0: int own rank (0: not ranked), short total ranked players, short n,
//   n x RankEntry
struct GetRanking {
  static constexpr std::int32_t kNumber = kGetRanking;
  static constexpr bool kRequest = false;
  std::int16_t code = 0;
  std::int32_t ownRank = 0;
  std::int16_t total = 0;
  std::vector<RankEntry> rows{};

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const GetRanking&, const GetRanking&) = default;
};

// 16002: the answer to "AllClan": the guilds a player may look at, most cups first.
//   short code; for 0: short n, n x ClanEntry
struct ClanList {
  static constexpr std::int32_t kNumber = kClanList;
  static constexpr bool kRequest = false;
  std::int16_t code = 0;
  std::vector<ClanEntry> clans{};

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const ClanList&, const ClanList&) = default;
};

// 16003: the answer to every guild command but "AllClan" and "MemberCard ": the command's
// status code, then the player's guild as it stands after it, whatever the code (guild id 0:
// the player is in none, and the other fields are empty).
//   short code, int guild id, int level, int cups, string name, short flag frame,
//   short flag texture, short auto-accept, string notice, short n, n x ClanMember
struct ClanState {
  static constexpr std::int32_t kNumber = kClanState;
  static constexpr bool kRequest = false;
  // The status codes of every guild answer.
  static constexpr std::int16_t kDone = 0;
  static constexpr std::int16_t kMalformed = 1;    // not a command, or its arguments do not read
  static constexpr std::int16_t kNotAllowed = 2;   // the player's job does not allow it
  static constexpr std::int16_t kNameTaken = 3;    // another guild has that name
  static constexpr std::int16_t kBadName = 4;      // empty, too long, or text nobody may show
  static constexpr std::int16_t kBadNotice = 5;    // too long, or text nobody may show
  static constexpr std::int16_t kInAGuild = 6;     // the player is in a guild already
  static constexpr std::int16_t kNoSuchGuild = 7;  // no such guild or member, or not the player's
  static constexpr std::int16_t kFull = 8;         // the guild holds as many members as it may
  static constexpr std::int16_t kClosed = 9;       // the guild admits nobody at once
  static constexpr std::int16_t kFailed = 10;      // the server could not store it
  std::int16_t code = 0;
  std::int32_t guildId = 0;
  std::int32_t level = 0;
  std::int32_t cups = 0;
  std::string name{};
  std::int16_t frame = 1;
  std::int16_t texture = 1;
  std::int16_t autoJoin = 1;
  std::string notice{};
  std::vector<ClanMember> members{};

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const ClanState&, const ClanState&) = default;
};

// 16004: the answer to "MemberCard ": a fellow member's deck groups, laid out as 5016 (no
// groups when the code is not 0).
struct MemberCard : FriendPacket {
  static constexpr std::int32_t kNumber = kMemberCard;
};

}  // namespace in

}  // namespace wire::msg
