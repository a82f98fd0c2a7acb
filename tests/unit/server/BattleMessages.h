// The honest side of a battle for the server's tests: the messages a client sends for a move
// or a turn end on its own board, and the packets the server delivered read back.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "BattleRoom.h"
#include "rules/Placement.h"
#include "rules/Score.h"
#include "wire/Message.h"

namespace battletest {

namespace out = wire::msg::out;
namespace in = wire::msg::in;

// A delivered packet (length word first) read as M; nothing for another message.
template <typename M>
std::optional<M> read(std::span<const std::uint8_t> packet) {
  if (packet.size() < 4) return std::nullopt;
  return wire::msg::decode<M>(packet.subspan(4));
}

inline std::int32_t numberOf(std::span<const std::uint8_t> packet) {
  if (packet.size() < 8) return 0;
  return static_cast<std::int32_t>(packet[4] | packet[5] << 8 | packet[6] << 16 |
                                   static_cast<std::uint32_t>(packet[7]) << 24);
}

// The 6007 a client sends after laying card at anchor on its own view (a copy: the view
// stays as it was).
inline out::SendBattle legalMove(const rules::BattleView& view, const rules::SlateCard& card,
                                 rules::Cell anchor, std::int32_t opponentId) {
  rules::BattleView copy = view;
  std::optional<rules::MoveResult> laid = rules::placeOwn(copy, card, anchor);
  out::SendBattle message;
  message.opponentId = opponentId;
  message.slateId = static_cast<std::int16_t>(card.slateId);
  message.anchor = {static_cast<std::int16_t>(anchor.row),
                    static_cast<std::int16_t>(anchor.column)};
  if (!laid) return message;
  for (const rules::Cell& cell : laid->move.claims) {
    message.claims.push_back(
        {static_cast<std::int16_t>(cell.row), static_cast<std::int16_t>(cell.column)});
  }
  for (int id : laid->move.recycledIds)
    message.recycledIds.push_back(static_cast<std::int16_t>(id));
  return message;
}

// The 6009 a client sends at the end of its turn in round, with the counts of its view.
inline out::TurnOver honestTurnEnd(const rules::BattleView& view, std::int32_t self,
                                   std::int32_t opponent, std::int32_t room, int round,
                                   std::string_view word) {
  const rules::Counts counts = rules::countBlocks(view.board);
  out::TurnOver message;
  message.opponentId = opponent;
  message.room = room;
  message.groundPower = static_cast<std::int16_t>(view.groundPower);
  message.selfBlocks = static_cast<std::int16_t>(counts.self);
  message.oppoBlocks = static_cast<std::int16_t>(counts.oppo);
  message.digest = message.expectedDigest(self, static_cast<std::int16_t>(round), word);
  return message;
}

}  // namespace battletest
