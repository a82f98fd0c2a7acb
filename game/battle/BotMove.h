// The bot's deck layout and its choice of a move: which of its slates it lays and where.
// Every draw comes from the process-wide drand48 generator in the order the bot rolls, so a
// seeded generator replays the same bot.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "app/DataSlate.h"
#include "rules/BattleView.h"
#include "rules/Board.h"
#include "rules/Placement.h"
#include "rules/Slate.h"

namespace battle {

// One slate of the bot's deck: where it lies on the 4 x 9 deck grid and its footprint.
struct BotFootprint {
  int posRow = 0;
  int posColumn = 0;
  int rows = 0;
  int columns = 0;
};

// The 14 footprints of the bot's deck, in building order; together they tile the deck grid.
inline constexpr std::array<BotFootprint, 14> kBotDeckLayout{{
    {1, 8, 3, 1},
    {0, 0, 1, 2},
    {0, 2, 1, 3},
    {0, 8, 1, 1},
    {0, 5, 2, 2},
    {0, 7, 2, 1},
    {3, 0, 1, 1},
    {1, 1, 2, 2},
    {1, 3, 3, 2},
    {2, 5, 2, 1},
    {2, 0, 1, 1},
    {2, 6, 2, 2},
    {3, 1, 1, 2},
    {1, 0, 1, 1},
}};

// The bot's first slate of a battle covers at most this many blocks.
inline constexpr int kBotFirstSlateBlocks = 4;

// A bot turn: the slate drawn from the bot's cards (taken out of them, whether or not it
// fits) and the anchor of the first place it fits, if any.
struct BotTurn {
  std::optional<DataSlate> card;
  std::optional<rules::Cell> anchor;
};

// Shuffles the board's free blocks, draws one of cards (redrawing a slate of more than four
// blocks while the whole deck is still there) and scans the shuffled blocks for the first
// anchor where its footprint is free, never covering the top row or the rightmost column.
// With no cards left the blocks are still shuffled and the turn carries no card.
BotTurn takeBotTurn(const rules::Board& board, std::vector<DataSlate>& cards);

// Whether a footprint of rows x columns at anchor lies on free blocks, below the top row and
// left of the rightmost column.
bool botFits(const rules::Board& board, rules::Cell anchor, int rows, int columns);

// The bot lays card at anchor as a player's client lays its own slate, on its own side of the
// battle (the player's view mirrored: its blocks its own, the player's the opponent's): the
// footprint, then the claim pattern rolled there, without the player's bare blocks. The move
// as it then arrives on the player's board; nothing when the rules refuse the placement.
std::optional<rules::Move> botMove(const rules::BattleView& playerView,
                                   const rules::SlateCard& card, rules::Cell anchor);

}  // namespace battle
