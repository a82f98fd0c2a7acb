// The messages of matchmaking and the running battle (6001 … 6015).
#pragma once

#include <cstdint>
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
  GridCell anchor;
  std::vector<GridCell> claims;
  std::vector<std::int16_t> recycledIds;

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const BattleMove&, const BattleMove&) = default;
};

namespace out {

// 6007: the local player laid a slate.
struct SendBattle : BattleMove {
  static constexpr std::int32_t kNumber = kSendBattle;
  static constexpr bool kRequest = true;
};

}  // namespace out

namespace in {

// 6008: the opponent laid a slate: the opponent's 6007 as it was sent, its player id first.
//   int mover id, then the BattleMove body
struct Battle {
  static constexpr std::int32_t kNumber = kBattle;
  static constexpr bool kRequest = false;
  std::int32_t moverId = 0;
  BattleMove move;

  void writeBody(Writer& out) const;
  bool readBody(Reader& in);
  friend bool operator==(const Battle&, const Battle&) = default;
};

}  // namespace in

}  // namespace wire::msg
