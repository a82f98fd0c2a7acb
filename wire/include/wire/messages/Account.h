// The messages of the login, the nickname and the player's record: currencies, experience,
// owned slates and deck groups (1007 … 1012, 2002 … 2011, 3001 … 3004).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wire/Message.h"

namespace wire::msg {

namespace out {

// 1007: the nickname a new player chose.
//   string nickname
struct CommitNickName {
  static constexpr std::int32_t kNumber = kCommitNickName;
  static constexpr bool kRequest = true;
  std::string nickname{};

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const CommitNickName&, const CommitNickName&) = default;
};

// 1009: log in with the session id the platform handed out. The only request without a player
// id: the number, then
//   string sid ("NAME.MAC", wire/Sid.h)
struct SendToken {
  static constexpr std::int32_t kNumber = kSendToken;
  static constexpr bool kRequest = false;
  std::string sid{};

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const SendToken&, const SendToken&) = default;
};

// 1011: the first packet on a new connection after a reconnect: bind it to the account again,
// and take up the battle the client is in. Silent when it works; in::ResumeRefused when it
// does not, or when the battle it names is no longer on the server.
//   string sid, as for 1009; int room of the client's battle (0 outside a battle)
struct ResumeSession {
  static constexpr std::int32_t kNumber = kResumeSession;
  static constexpr bool kRequest = true;
  std::string sid{};
  std::int32_t room = 0;

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const ResumeSession&, const ResumeSession&) = default;
};

// 2009: the tutorial is done. No fields, no answer.
using Guide = EmptyRequest<kGuide>;

// 3001: save a deck group.
//   short group 1..3, short n, n x (short slate, short row, short column),
//   MD5 text of the group-save digest text (wire/DigestText.h)
struct SendGroupSlate {
  static constexpr std::int32_t kNumber = kSendGroupSlate;
  static constexpr bool kRequest = true;
  std::int16_t group = 0;
  std::vector<DeckPlace> slates{};
  std::string digest{};

  // The digest these values give when sent by playerId.
  std::string expectedDigest(std::int32_t playerId) const;
  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const SendGroupSlate&, const SendGroupSlate&) = default;
};

// 3003: make another group the current one.
//   short group 1..3
struct ChangeGroup {
  static constexpr std::int32_t kNumber = kChangeGroup;
  static constexpr bool kRequest = true;
  std::int16_t group = 0;

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const ChangeGroup&, const ChangeGroup&) = default;
};

}  // namespace out

namespace in {

// 1008: the answer to a nickname, 0 when it was taken on.
using NewPlayer = StatusAnswer<kNewPlayer>;

// 1010: the answer to the token login.
//   short code; for 0 (a known player) and 3 (a new one, who chooses a nickname next):
//   int player id, string account id
struct TokenLogin {
  static constexpr std::int32_t kNumber = kTokenLogin;
  static constexpr bool kRequest = false;
  static constexpr std::int16_t kKnownPlayer = 0;
  static constexpr std::int16_t kNewAccount = 3;
  std::int16_t code = 0;
  std::int32_t playerId = 0;
  std::string accountId{};

  // Whether the player id and account id follow the code.
  bool loggedIn() const { return code == kKnownPlayer || code == kNewAccount; }
  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const TokenLogin&, const TokenLogin&) = default;
};

// 1012: a resume (1011) was refused (the connection stays unbound), or it named a battle the
// server no longer has (the connection is bound; the client leaves that battle).
using ResumeRefused = StatusAnswer<kResumeRefused>;

// 2002: the player's record, sent unasked after a login or a chosen nickname.
//   short code; for 0: int diamond, int gold, int cups, int RanCount, int YinCount,
//   int JinCount, int mofen, int total experience, int MatchTime, int tutorial done (0 or 1),
//   string nickname
struct UserInfo {
  static constexpr std::int32_t kNumber = kUserInfo;
  static constexpr bool kRequest = false;
  std::int16_t code = 0;
  std::int32_t diamond = 0;
  std::int32_t gold = 0;
  std::int32_t cups = 0;
  std::int32_t ranCount = 0;  // random draw tickets
  std::int32_t yinCount = 0;  // silver draw tickets
  std::int32_t jinCount = 0;  // gold draw tickets
  std::int32_t mofen = 0;
  std::int32_t exp = 0;  // the total, not what is left to the next level
  std::int32_t matchTime = 0;
  std::int32_t tutorialDone = 0;
  std::string nickname{};

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const UserInfo&, const UserInfo&) = default;
};

// 2004: the owned slates, sent unasked after 2002.
//   short code; for 0: int n, n x short slate id
struct AllCard {
  static constexpr std::int32_t kNumber = kAllCard;
  static constexpr bool kRequest = false;
  std::int16_t code = 0;
  std::vector<std::int16_t> slateIds{};  // an int count on the wire

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const AllCard&, const AllCard&) = default;
};

// 2006: the deck groups, sent unasked after 2004.
//   short code; for 0: short current group,
//   3 x (short n, n x (short slate, short row, short column))
struct CardPacket {
  static constexpr std::int32_t kNumber = kCardPacket;
  static constexpr bool kRequest = false;
  std::int16_t code = 0;
  std::int16_t currentGroup = 0;
  DeckGroups groups{};

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const CardPacket&, const CardPacket&) = default;
};

// 2007: balances changed, sent unasked.
//   short code; for 0: int diamond, int gold, int JinCount, int YinCount, int RanCount,
//   int mofen (note the order: not 2002's)
struct MoneyRefresh {
  static constexpr std::int32_t kNumber = kMoneyRefresh;
  static constexpr bool kRequest = false;
  std::int16_t code = 0;
  std::int32_t diamond = 0;
  std::int32_t gold = 0;
  std::int32_t jinCount = 0;
  std::int32_t yinCount = 0;
  std::int32_t ranCount = 0;
  std::int32_t mofen = 0;

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const MoneyRefresh&, const MoneyRefresh&) = default;
};

// 2008: cups, gold and experience changed. No status code.
//   short unused (0), int cups, int gold, int total experience
struct ExpRefresh {
  static constexpr std::int32_t kNumber = kExpRefresh;
  static constexpr bool kRequest = false;
  std::int16_t unused = 0;
  std::int32_t cups = 0;
  std::int32_t gold = 0;
  std::int32_t exp = 0;

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const ExpRefresh&, const ExpRefresh&) = default;
};

// 2010: a slate was granted, sent unasked.
//   short code; for 0: short slate id
struct AddNewCard {
  static constexpr std::int32_t kNumber = kAddNewCard;
  static constexpr bool kRequest = false;
  std::int16_t code = 0;
  std::int16_t slateId = 0;

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const AddNewCard&, const AddNewCard&) = default;
};

// 2011: a mail arrived (the menu shows its red dot). No fields.
using MailDotOnMenu = EmptyAnswer<kMailDotOnMenu>;
// 3002: the answer to a group save.
using SendGroupSlate = StatusAnswer<kSendGroupSlate>;
// 3004: the answer to a change of the current group.
using ActivePacket = StatusAnswer<kActivePacket>;

}  // namespace in

}  // namespace wire::msg
