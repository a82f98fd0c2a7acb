// The late-battle recycle: the side that moved second takes half of the free blocks out of
// play in rounds 9 and 10, and the other side marks the same blocks when they arrive.
#pragma once

#include <vector>

#include "rules/Board.h"

namespace rules {

// Shuffles the free blocks (row by row, then the game's shuffle) and returns the first half,
// rounded down: the blocks a recycle takes.
std::vector<Cell> rollRecycle(const Board& board);

// Marks every position recycled, keeping its element; positions off the board are skipped.
void applyRecycle(Board& board, const std::vector<Cell>& positions);

// rollRecycle then applyRecycle on the same board; returns the positions to send.
std::vector<Cell> recycleOwn(Board& board);

// Whether positions can be a recycle of board: half its free blocks, rounded down, distinct.
bool recycleFits(const Board& board, const std::vector<Cell>& positions);

}  // namespace rules
