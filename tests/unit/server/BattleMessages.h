// The honest side of a battle for the server's tests: the messages a client sends for a move
// or a turn end on its own board, and the packets the server delivered read back.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "BattlePlayer.h"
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
  rules::Move move{card.slateId, anchor, {}, {}};
  return testsupport::moveMessage(laid ? laid->move : move, opponentId);
}

using testsupport::turnEndMessage;

}  // namespace battletest
