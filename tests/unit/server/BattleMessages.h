// The honest side of a battle for the server's tests: the messages a client sends for a move
// or a turn end on its own board, and the packets the server delivered read back.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "BattlePlayer.h"
#include "BattleRoom.h"
#include "RecordingOutlet.h"
#include "rules/Placement.h"
#include "rules/Score.h"
#include "wire/Message.h"

namespace battletest {

namespace out = wire::msg::out;
namespace in = wire::msg::in;

using servertest::numberOf;
using servertest::read;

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
