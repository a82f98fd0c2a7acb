/*
 * Converts between points and cells for two grids, the battle board and the control area. The
 * origins are the centres of cell (0, 0), so turning a point into an index first steps back half a
 * block to the cell's edge, while turning an index into a position needs no such shift.
 */
#include "rules/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "rules/Board.h"

namespace rules {
namespace {

// floor((value - start) / 100), then 0 for negatives (and NaN), then (size - 1 - extra) for
// anything above that limit.
int clampedIndex(float value, float start, int size, int extra) {
  const double limit = static_cast<double>(size - 1) - static_cast<double>(extra);
  double index = std::floor((static_cast<double>(value) - start) / kBlockSize);
  if (!(index >= 0)) index = 0;
  // The limit is applied after the zero floor, so an extra larger than size - 1 yields a negative
  // index. With size 9 and extra 2 the limit is 6.
  if (index > limit) index = limit;
  // Converting a double outside the int range is undefined, so the value is brought into range
  // before the cast.
  index = std::clamp(index, static_cast<double>(std::numeric_limits<int>::min()),
                     static_cast<double>(std::numeric_limits<int>::max()));
  return static_cast<int>(index);
}

}  // namespace

// The point's y picks the grid, then both indices are clamped into it, so a point beside the grid
// lands on its border cell. Note the order: x and extraColumns give the column, y and extraRows
// the row.
Cell getIndexByPosition(Vec2f position, int extraColumns, int extraRows) {
  const float half = kBlockSize / 2;
  if (position.y > kBoardEdgeY) {
    return {clampedIndex(position.y, kBoardOrigin.y - half, Board::kRows, extraRows),
            clampedIndex(position.x, kBoardOrigin.x - half, Board::kColumns, extraColumns)};
  }
  return {clampedIndex(position.y, kControlOrigin.y - half, kControlRows, extraRows),
          clampedIndex(position.x, kControlOrigin.x - half, kControlColumns, extraColumns)};
}

std::optional<Vec2f> getPositionByIndexInBattle(int row, int column) {
  if (!Board::contains({row, column})) return std::nullopt;
  return Vec2f{kBoardOrigin.x + kBlockSize * static_cast<float>(column),
               kBoardOrigin.y + kBlockSize * static_cast<float>(row)};
}

std::optional<Vec2f> getPositionByIndexInControl(int row, int column) {
  if (row < 0 || row >= kControlRows || column < 0 || column >= kControlColumns) {
    return std::nullopt;
  }
  return Vec2f{kControlOrigin.x + kBlockSize * static_cast<float>(column),
               kControlOrigin.y + kBlockSize * static_cast<float>(row)};
}

}  // namespace rules
