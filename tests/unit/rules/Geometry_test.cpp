/*
 * Checks the conversion between positions and cells for two grids: a board of 13 rows by 10
 * columns above y 450, and a control grid of 4 by 9 from there down. Positions outside a grid are
 * clamped to it, while indexes outside it give no position. The last test ties both directions
 * together.
 */
#include "rules/Geometry.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace rules {
namespace {

TEST(GeometryTest, IndexByPosition) {
  struct Case {
    const char* name;
    Vec2f position;
    int extraColumns;
    int extraRows;
    Cell expected;
  };
  // Extra columns and rows are what a slate covers beyond its anchor, so they lower the upper
  // limit: two extra columns make 9 - 2 = 7 the last anchor column. This limit wins over the lower
  // one, so 12 extra columns give 9 - 12 = -3, not 0.
  const std::vector<Case> cases = {
      {"board block (0, 0) centre", {90, 540}, 0, 0, {0, 0}},
      {"board block edges belong to the upper block", {140, 590}, 0, 0, {1, 1}},
      {"y 450 is the control grid", {140, 450}, 0, 0, {3, 0}},
      {"y 450.01 is the board", {140, 450.01f}, 0, 0, {0, 1}},
      {"board bottom edge at y 480", {90, 480}, 0, 0, {0, 0}},
      {"far right with two extra columns", {5000, 650}, 2, 0, {1, 7}},
      {"far up with two extra rows", {90, 9000}, 0, 2, {10, 0}},
      {"negative x on the board", {-300, 650}, 0, 0, {1, 0}},
      {"negative y is the control grid's row 0", {300, -500}, 0, 0, {0, 2}},
      {"control block (0, 0) centre", {140, 88}, 0, 0, {0, 0}},
      {"control grid far right", {5000, 300}, 0, 0, {2, 8}},
      {"control grid clamped by the slate size", {5000, 440}, 3, 1, {2, 5}},
      {"not a number", {std::numeric_limits<float>::quiet_NaN(), 650}, 0, 0, {1, 0}},
      {"infinitely far right", {std::numeric_limits<float>::infinity(), 650}, 0, 0, {1, 9}},
      {"a slate wider than the board", {500, 650}, 12, 0, {1, -3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(getIndexByPosition(c.position, c.extraColumns, c.extraRows), c.expected);
  }
}

TEST(GeometryTest, BlockCentres) {
  // Centres lie 100 apart, so board column 9 is at 90 + 9 * 100 = 990 and row 12 at 540 + 12 * 100
  // = 1740.
  EXPECT_EQ(getPositionByIndexInBattle(0, 0), (Vec2f{90, 540}));
  EXPECT_EQ(getPositionByIndexInBattle(12, 9), (Vec2f{990, 1740}));
  EXPECT_EQ(getPositionByIndexInControl(0, 0), (Vec2f{140, 88}));
  EXPECT_EQ(getPositionByIndexInControl(3, 8), (Vec2f{940, 388}));
  EXPECT_FALSE(getPositionByIndexInBattle(13, 0).has_value());
  EXPECT_FALSE(getPositionByIndexInBattle(0, -1).has_value());
  EXPECT_FALSE(getPositionByIndexInControl(4, 0).has_value());
  EXPECT_FALSE(getPositionByIndexInControl(0, 9).has_value());
}

TEST(GeometryTest, EveryBlockCentreMapsBackToItsBlock) {
  for (int row = 0; row < 13; ++row) {
    for (int column = 0; column < 10; ++column) {
      EXPECT_EQ(getIndexByPosition(*getPositionByIndexInBattle(row, column), 0, 0),
                (Cell{row, column}));
    }
  }
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 9; ++column) {
      EXPECT_EQ(getIndexByPosition(*getPositionByIndexInControl(row, column), 0, 0),
                (Cell{row, column}));
    }
  }
}

}  // namespace
}  // namespace rules
