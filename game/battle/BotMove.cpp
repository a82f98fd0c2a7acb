#include "battle/BotMove.h"

#include <algorithm>
#include <cstddef>

#include "rules/Random.h"

namespace battle {
namespace {

int blocksOf(const DataSlate& card) { return card.getRow() * card.getColumn(); }

std::size_t drawCard(const std::vector<DataSlate>& cards) {
  std::size_t drawn = rules::drawBelow(cards.size());
  const bool wholeDeck = cards.size() == kBotDeckLayout.size();
  const bool smallOneLeft = std::any_of(cards.begin(), cards.end(), [](const DataSlate& c) {
    return blocksOf(c) <= kBotFirstSlateBlocks;
  });
  // The bot opens with a small slate, so the player's first turn still finds room.
  while (wholeDeck && smallOneLeft && blocksOf(cards[drawn]) > kBotFirstSlateBlocks) {
    drawn = rules::drawBelow(cards.size());
  }
  return drawn;
}

}  // namespace

bool botFits(const rules::Board& board, rules::Cell anchor, int rows, int columns) {
  if (rows < 1 || columns < 1) return false;
  // The bot leaves the top row and the rightmost column to the player.
  if (anchor.row + rows > rules::Board::kRows - 1) return false;
  if (anchor.column + columns > rules::Board::kColumns - 1) return false;
  for (int r = anchor.row; r < anchor.row + rows; ++r) {
    for (int c = anchor.column; c < anchor.column + columns; ++c) {
      const rules::Block* block = board.find({r, c});
      if (!block || block->state != rules::BlockState::kFree) return false;
    }
  }
  return true;
}

std::optional<rules::Move> botMove(const rules::BattleView& playerView,
                                   const rules::SlateCard& card, rules::Cell anchor) {
  // The bot keeps no power of its own: it always has what the slate costs.
  rules::BattleView own = rules::mirrored(playerView, rules::placementCost(card));
  std::optional<rules::MoveResult> laid = rules::placeOwn(own, card, anchor);
  if (!laid) return std::nullopt;
  return laid->move;
}

BotTurn takeBotTurn(const rules::Board& board, std::vector<DataSlate>& cards) {
  std::vector<rules::Cell> free = board.freeCells();
  rules::shuffleInPlace(free);
  BotTurn turn;
  if (cards.empty()) return turn;
  const std::size_t drawn = drawCard(cards);
  turn.card = cards[drawn];
  cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(drawn));
  const int rows = turn.card->getRow();
  const int columns = turn.card->getColumn();
  auto fit = std::find_if(free.begin(), free.end(), [&](rules::Cell anchor) {
    return botFits(board, anchor, rows, columns);
  });
  if (fit != free.end()) turn.anchor = *fit;
  return turn;
}

}  // namespace battle
