// The messages of matchmaking and the running battle (6001 … 6015).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "wire/Message.h"

namespace wire::msg {

// A laid slate as it travels between the players: the mover sends it as 6007, the server
// passes it on to the other player as 6008.
//   int opponent id, short slate, short row, short column (the footprint's bottom-left block),
//   short n, n x (short row, short column) claimed in the order they are applied,
//   short m, m x short id of the receiver's slates the footprint covered
struct BattleMove {
  std::int32_t opponentId = 0;
  std::int16_t slateId = 0;
  GridCell anchor{};
  std::vector<GridCell> claims{};
  std::vector<std::int16_t> recycledIds{};

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const BattleMove&, const BattleMove&) = default;
};

// Free blocks recycled late in the battle (rounds 9 and 10): the side that moved second sends
// them as 6011, the server passes them on to the other player as 6012.
//   int opponent id, int room, short n, n x (short row, short column)
struct BlockRecycle {
  std::int32_t opponentId = 0;
  std::int32_t room = 0;
  std::vector<GridCell> blocks{};

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const BlockRecycle&, const BlockRecycle&) = default;
};

namespace out {

// 6001: look for an opponent. No fields.
using SearchBattle = EmptyRequest<kSearchBattle>;
// 6005: stop looking. No fields.
using CancelBattle = EmptyRequest<kCancelBattle>;
// 6007: the local player laid a slate.
using SendBattle = Numbered<BattleMove, kSendBattle, true>;

// 6009: the local player's turn is over.
//   int opponent id, int room, short ground power, short own blocks, short opponent's blocks,
//   MD5 text of the turn-end digest text (wire/DigestText.h)
struct TurnOver {
  static constexpr std::int32_t kNumber = kTurnOver;
  static constexpr bool kRequest = true;
  std::int32_t opponentId = 0;
  std::int32_t room = 0;
  std::int16_t groundPower = 0;
  std::int16_t selfBlocks = 0;
  std::int16_t oppoBlocks = 0;
  std::string digest{};

  // The digest these values give when sent by selfId in that round, with the shared word.
  std::string expectedDigest(std::int32_t selfId, std::int16_t round, std::string_view word) const;
  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const TurnOver&, const TurnOver&) = default;
};

// 6011: free blocks the local side recycled.
using Recovery = Numbered<BlockRecycle, kRecovery, true>;

// 6013: the battle is over as the local side sees it.
//   int opponent id, int room, short outcome (1 win, 2 loss, 3 draw)
struct BattleLose {
  static constexpr std::int32_t kNumber = kBattleLose;
  static constexpr bool kRequest = true;
  std::int32_t opponentId = 0;
  std::int32_t room = 0;
  std::int16_t outcome = 0;

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const BattleLose&, const BattleLose&) = default;
};

// 6015: after a battle against the bot, the deck the bot played. No answer.
//   int room, short round, short n, n x (short slate, short row, short column)
struct BotCardPacket {
  static constexpr std::int32_t kNumber = kBotCardPacket;
  static constexpr bool kRequest = true;
  std::int32_t room = 0;
  std::int16_t round = 0;
  std::vector<DeckPlace> slates{};

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const BotCardPacket&, const BotCardPacket&) = default;
};

}  // namespace out

namespace in {

// 6002: the search found an opponent.
//   short code; code 0 (a player): int opponent id, int room, int opponent's cups,
//   short first (1: the receiver moves first), short starting ground power, string name;
//   code 3 (the bot): int room, int cups, string name; any other code: nothing more
struct Searching {
  static constexpr std::int32_t kNumber = kSearching;
  static constexpr bool kRequest = false;
  static constexpr std::int16_t kPlayer = 0;
  static constexpr std::int16_t kBot = 3;
  std::int16_t code = 0;
  std::int32_t opponentId = 0;  // code 0 only
  std::int32_t room = 0;
  std::int32_t cups = 0;
  std::int16_t first = 0;        // code 0 only
  std::int16_t groundPower = 0;  // code 0 only
  std::string name{};

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const Searching&, const Searching&) = default;
};

// 6006: the search was cancelled (code 0) or there was none.
using CancelSearching = StatusAnswer<kCancelSearching>;

// 6008: the opponent laid a slate: the opponent's 6007 as it was sent, its player id first.
//   int mover id, then the BattleMove body
struct Battle {
  static constexpr std::int32_t kNumber = kBattle;
  static constexpr bool kRequest = false;
  std::int32_t moverId = 0;
  BattleMove move{};

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const Battle&, const Battle&) = default;
};

// 6010: the receiver's turn starts.
//   short code, short ground power of the turn that starts
struct ChangeTurn {
  static constexpr std::int32_t kNumber = kChangeTurn;
  static constexpr bool kRequest = false;
  std::int16_t code = 0;
  std::int16_t groundPower = 0;

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const ChangeTurn&, const ChangeTurn&) = default;
};

// 6012: the opponent recycled free blocks: the opponent's 6011 as it was sent, its player id
// first.
//   int mover id, then the BlockRecycle body
struct Recycle {
  static constexpr std::int32_t kNumber = kRecycle;
  static constexpr bool kRequest = false;
  std::int32_t moverId = 0;
  BlockRecycle recycle{};

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const Recycle&, const Recycle&) = default;
};

// 6014: what the battle earned.
//   short code, int cups, int experience, int gold, short outcome (1 win, 2 loss)
struct BattleResults {
  static constexpr std::int32_t kNumber = kBattleResults;
  static constexpr bool kRequest = false;
  std::int16_t code = 0;
  std::int32_t cups = 0;
  std::int32_t exp = 0;
  std::int32_t gold = 0;
  std::int16_t outcome = 0;

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const BattleResults&, const BattleResults&) = default;
};

}  // namespace in

}  // namespace wire::msg
