// Rolling a slate's claim pattern (the game's getRandPos) and the ready-made claims that a
// move carries. Every roll draws from the process-wide drand48 generator in the order the
// game rolls, so a seeded generator gives the same claims on every run.
#pragma once

#include <vector>

#include "rules/Board.h"
#include "rules/Types.h"

namespace rules {

// One previewed roll: the target (which may lie off the board) and whether its chance is
// 1000 (certain).
struct ClaimMark {
  Cell cell;
  bool certain = false;
  friend bool operator==(const ClaimMark&, const ClaimMark&) = default;
};

struct ClaimRoll {
  std::vector<ClaimMark> preview;  // every roll of a fixed pattern, on the board or not
  std::vector<Cell> positions;     // the rolls that succeeded on the board, in roll order

  void clear() {
    preview.clear();
    positions.clear();
  }
};

// One roll with chance (thousandths) aimed at (row, column): draws once; on success a target
// on the board joins positions; the target joins preview in every case.
void rollTarget(ClaimRoll& roll, int chance, int row, int column);

// One roll aimed at the neighbour of (row, column) in the named direction: top is row + 1,
// bottom row - 1, left column - 1, right column + 1, and the corners combine them.
void topPercent(ClaimRoll& roll, int chance, int row, int column);
void bottomPercent(ClaimRoll& roll, int chance, int row, int column);
void leftPercent(ClaimRoll& roll, int chance, int row, int column);
void rightPercent(ClaimRoll& roll, int chance, int row, int column);
void toprightPercent(ClaimRoll& roll, int chance, int row, int column);
void bottomleftPercent(ClaimRoll& roll, int chance, int row, int column);
void topleftPercent(ClaimRoll& roll, int chance, int row, int column);
void bottomrightPercent(ClaimRoll& roll, int chance, int row, int column);

// Rolls hold type holdType for a slate anchored at anchor, replacing what roll held:
// 1..69 roll their pattern; 70..77 shuffle the board's free blocks and claim the first 3, 8
// or 12 (fewer if fewer are free; no preview); any other hold type shuffles the free blocks
// too but claims nothing.
void rollClaims(ClaimRoll& roll, int holdType, Cell anchor, const Board& board);
ClaimRoll rollClaims(int holdType, Cell anchor, const Board& board);

// Drops, keeping the order of the rest, every position whose block is held by the opponent
// without an element (the opponent's bare footprint is never claimed) or lies off the board.
void dropUnclaimable(std::vector<Cell>& positions, const Board& board);

// Applies the claims of the board owner's own slate (before that, dropUnclaimable) with the
// claim rule, as camp kSelf while the owner acts.
void applyOwnClaims(Board& board, Attribute attribute, const std::vector<Cell>& positions);

// Applies claims that arrived ready-made with a move, each through setHoldByPercent at 1000
// for the acting side; positions off the board are skipped.
void applyArrivedClaims(Board& board, Attribute attribute, const std::vector<Cell>& positions,
                        Side acting);

// What an honest roll of a fixed pattern leaves to chance: how many claimable targets it rolls
// at (board as it stood after the footprint was laid) and the chance of each in thousandths.
// No trials for a pattern that cannot miss, nor for scattered claims (their number is fixed).
struct ClaimOdds {
  int trials = 0;
  int chance = 0;
  // The probability that one roll succeeds: chance >= a draw of 0 … 999.
  double hitProbability() const;
  friend bool operator==(const ClaimOdds&, const ClaimOdds&) = default;
};
ClaimOdds claimOdds(int holdType, Cell anchor, const Board& board);
// Every target of a fixed pattern a roll could claim there, in roll order (empty for the
// others): the most an honest roll can claim.
std::vector<Cell> claimableTargets(int holdType, Cell anchor, const Board& board);

// Whether claims can be what the owner of board rolled for a slate of holdType at anchor,
// with board as it stood after the footprint was laid (and before the claims): for 1..69 the
// claimable targets in roll order, all of them when the pattern is certain, a subsequence
// otherwise; for 70..77 distinct free blocks, as many as the roll takes; nothing otherwise.
bool claimsFitRoll(int holdType, Cell anchor, const Board& board, const std::vector<Cell>& claims);

}  // namespace rules
