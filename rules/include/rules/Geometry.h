// Design-space geometry of the two battle grids. One block is 100 x 100 points; the board
// (13 x 10) has block (0, 0) centred at (90, 540), the control grid that holds the hand
// (4 x 9) has it at (140, 88). Points above y 450 belong to the board.
#pragma once

#include <optional>

#include "rules/Types.h"

namespace rules {

inline constexpr float kBlockSize = 100;
inline constexpr Vec2f kBoardOrigin{90, 540};
inline constexpr Vec2f kControlOrigin{140, 88};
inline constexpr int kControlRows = 4;
inline constexpr int kControlColumns = 9;
// A point with y above this lies over the board, at or below it over the control grid.
inline constexpr float kBoardEdgeY = 450;

// The block under a point, clamped so that a slate reaching extraColumns to the right and
// extraRows upward still fits on that grid; on the board when position.y > 450, else on the
// control grid. A point left of or below the grid gives column or row 0. (A slate wider or
// taller than the grid clamps below 0; placement refuses such a footprint.)
Cell getIndexByPosition(Vec2f position, int extraColumns, int extraRows);

// Centre of board block (row, column); nothing off the board.
std::optional<Vec2f> getPositionByIndexInBattle(int row, int column);

// Centre of control-grid block (row, column); nothing off the 4 x 9 grid.
std::optional<Vec2f> getPositionByIndexInControl(int row, int column);

}  // namespace rules
