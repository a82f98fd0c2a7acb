// Counting the blocks each side holds, and the outcome of a battle from the counts.
#pragma once

#include "rules/Board.h"

namespace rules {

struct Counts {
  int self = 0;  // blocks in kSelfHold or kSelfLife
  int oppo = 0;  // blocks in kOppoHold or kOppoLife
  friend bool operator==(const Counts&, const Counts&) = default;
};

// A side that holds this many blocks ends the battle.
inline constexpr int kEndingBlocks = 50;

Counts countBlocks(const Board& board);

// Which counts a recount changed. The game announces "OppoAdd" first, then "SelfAdd".
struct CountChange {
  bool oppo = false;
  bool self = false;
  bool any() const { return oppo || self; }
};

// The game's totalBlockNumber: recounts board into counts and says what changed.
CountChange recount(Counts& counts, const Board& board);

// The outcome code the board's owner reports.
enum class Outcome : int {
  kWin = 1,
  kLoss = 2,
  kDraw = 3,
};

// Surrender (or leaving) loses; otherwise the side holding more blocks wins.
Outcome battleOutcome(const Counts& counts, bool surrender);

}  // namespace rules
