/*
 * Decides which blocks a laid slate claims, applies such claims to a board, and tests whether a
 * given list of claims could have come from a roll. rollClaims makes the random choice,
 * dropUnclaimable cuts it down to the claims worth sending, and applyOwnClaims or
 * applyArrivedClaims sets them on the mover's or the other player's board. claimsFitRoll draws
 * nothing: it works out from the board what a roll could give. Rolling and checking must see the
 * same board, with the footprint laid and no claim applied yet.
 */
#include "rules/ClaimRoll.h"

#include <algorithm>
#include <cstddef>

#include "rules/Block.h"
#include "rules/ClaimPatterns.h"
#include "rules/Log.h"
#include "rules/Random.h"

namespace rules {
namespace {

// Draws run from 0 to 999 and succeed when the chance is at least the draw, so this chance cannot
// miss.
constexpr int kCertain = 1000;

bool isBareOppoBlock(const Block& block) {
  // An opponent block with an element on it, or one in kOppoLife, is not bare and so passes
  // isClaimable.
  return block.state == BlockState::kOppoHold && block.attribute == kAttrNone;
}

bool isClaimable(const Board& board, Cell cell) {
  const Block* block = board.find(cell);
  return block != nullptr && !isBareOppoBlock(*block);
}

// The claimable board targets of a fixed pattern at anchor, in roll order.
std::vector<Cell> claimableTargets(const ClaimPattern& pattern, Cell anchor, const Board& board) {
  std::vector<Cell> out;
  for (const Offset& offset : pattern.targets) {
    const Cell cell{anchor.row + offset.dr, anchor.column + offset.dc};
    if (isClaimable(board, cell)) out.push_back(cell);
  }
  return out;
}

bool isSubsequence(const std::vector<Cell>& part, const std::vector<Cell>& whole) {
  // at counts the cells of part matched so far. Against A, B, C, D the part B, D ends at 2 and
  // fits; D, B ends at 1 and does not.
  std::size_t at = 0;
  for (const Cell& cell : whole) {
    if (at < part.size() && part[at] == cell) ++at;
  }
  return at == part.size();
}

}  // namespace

void rollTarget(ClaimRoll& roll, int chance, int row, int column) {
  const Cell cell{row, column};
  // The draw comes before the board test, so a target off the board uses one too. Swapping the two
  // would shift the later rolls of a seeded battle.
  if (rollPerMille(chance) && Board::contains(cell)) roll.positions.push_back(cell);
  // The preview lists the target even when it missed or lies off the board.
  roll.preview.push_back({cell, chance == kCertain});
}

// The eight direction helpers shift the target by one block and cost one draw each. Row 0 is at
// the bottom, so "top" adds to the row.
void topPercent(ClaimRoll& roll, int chance, int row, int column) {
  rollTarget(roll, chance, row + 1, column);
}

void bottomPercent(ClaimRoll& roll, int chance, int row, int column) {
  rollTarget(roll, chance, row - 1, column);
}

void leftPercent(ClaimRoll& roll, int chance, int row, int column) {
  rollTarget(roll, chance, row, column - 1);
}

void rightPercent(ClaimRoll& roll, int chance, int row, int column) {
  rollTarget(roll, chance, row, column + 1);
}

void toprightPercent(ClaimRoll& roll, int chance, int row, int column) {
  rollTarget(roll, chance, row + 1, column + 1);
}

void bottomleftPercent(ClaimRoll& roll, int chance, int row, int column) {
  rollTarget(roll, chance, row - 1, column - 1);
}

void topleftPercent(ClaimRoll& roll, int chance, int row, int column) {
  rollTarget(roll, chance, row + 1, column - 1);
}

void bottomrightPercent(ClaimRoll& roll, int chance, int row, int column) {
  rollTarget(roll, chance, row - 1, column + 1);
}

void rollClaims(ClaimRoll& roll, int holdType, Cell anchor, const Board& board) {
  // A reused roll must not keep positions or previews of an earlier slate.
  roll.clear();
  if (const ClaimPattern* pattern = findClaimPattern(holdType)) {
    for (const Offset& offset : pattern->targets) {
      rollTarget(roll, pattern->chance, anchor.row + offset.dr, anchor.column + offset.dc);
    }
    return;
  }
  // Scattered claims, and the hold types that claim nothing, shuffle the free blocks alike.
  std::vector<Cell> freeBlocks = board.freeCells();
  // For n free blocks the shuffle takes n - 1 draws, even when the hold type then claims nothing,
  // so skipping it would change the rolls that follow.
  shuffleInPlace(freeBlocks);
  // With 3 free blocks left, a count of 5 claims 3. Scattered claims get no preview.
  const std::size_t count =
      std::min(freeBlocks.size(), static_cast<std::size_t>(scatteredClaimCount(holdType)));
  roll.positions.assign(freeBlocks.begin(), freeBlocks.begin() + static_cast<long>(count));
}

ClaimRoll rollClaims(int holdType, Cell anchor, const Board& board) {
  ClaimRoll roll;
  rollClaims(roll, holdType, anchor, board);
  return roll;
}

void dropUnclaimable(std::vector<Cell>& positions, const Board& board) {
  // rollTarget tests only the board's edge, so bare opponent blocks are still in the list. The
  // order is kept, which claimsFitRoll relies on.
  std::erase_if(positions, [&board](Cell cell) { return !isClaimable(board, cell); });
}

void applyOwnClaims(Board& board, Attribute attribute, const std::vector<Cell>& positions) {
  for (const Cell& cell : positions) {
    if (Block* block = board.find(cell)) setHold(*block, attribute, Camp::kSelf, Side::kSelf);
  }
}

void applyArrivedClaims(Board& board, Attribute attribute, const std::vector<Cell>& positions,
                        Side acting) {
  for (const Cell& cell : positions) {
    Block* block = board.find(cell);
    if (block == nullptr) {
      logLine("arrived claim off the board skipped");
      continue;
    }
    // The chance was already spent when the mover rolled, so each arrived claim is applied with
    // kCertain.
    setHoldByPercent(*block, attribute, kCertain, acting);
  }
}

double ClaimOdds::hitProbability() const {
  // A chance of 499 succeeds on the draws 0 to 499, which is 500 / 1000 = 0.5. The clamp keeps a
  // chance of 1000 at 1 and a negative one at 0.
  return static_cast<double>(std::clamp(chance + 1, 0, kCertain)) / kCertain;
}

std::vector<Cell> claimableTargets(int holdType, Cell anchor, const Board& board) {
  const ClaimPattern* pattern = findClaimPattern(holdType);
  return pattern == nullptr ? std::vector<Cell>{} : claimableTargets(*pattern, anchor, board);
}

ClaimOdds claimOdds(int holdType, Cell anchor, const Board& board) {
  const ClaimPattern* pattern = findClaimPattern(holdType);
  // Default odds for a pattern that cannot miss, and also for scattered or claimless hold types,
  // which have no fixed targets.
  if (pattern == nullptr || pattern->chance >= kCertain - 1) return {};
  return {static_cast<int>(claimableTargets(*pattern, anchor, board).size()), pattern->chance};
}

bool claimsFitRoll(int holdType, Cell anchor, const Board& board, const std::vector<Cell>& claims) {
  if (const ClaimPattern* pattern = findClaimPattern(holdType)) {
    const std::vector<Cell> targets = claimableTargets(*pattern, anchor, board);
    // 999 and above cannot miss: every draw is below 1000.
    if (pattern->chance >= kCertain - 1) return claims == targets;
    // Each target may have missed, so any selection fits as long as it keeps the roll order; an
    // empty list fits too.
    return isSubsequence(claims, targets);
  }
  const int wanted = scatteredClaimCount(holdType);
  const std::vector<Cell> freeBlocks = board.freeCells();
  const std::size_t expected = std::min(freeBlocks.size(), static_cast<std::size_t>(wanted));
  // A scattered roll takes exactly this many blocks. For a hold type that claims nothing, claims
  // must be empty.
  if (claims.size() != expected) return false;
  for (std::size_t i = 0; i < claims.size(); ++i) {
    const Block* block = board.find(claims[i]);
    if (block == nullptr || block->state != BlockState::kFree) return false;
    // Searches the claims before this one; finding the same cell there means a duplicate. The
    // order of scattered claims is free, as a shuffle can give any.
    if (std::find(claims.begin(), claims.begin() + static_cast<long>(i), claims[i]) !=
        claims.begin() + static_cast<long>(i)) {
      return false;
    }
  }
  return true;
}

}  // namespace rules
