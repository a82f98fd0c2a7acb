// The deck the opponent played in one battle, on a small 4 x 9 board over the scene. The
// slates only show: none of them can be lifted.
#pragma once

#include <string>

#include "app/DataReplay.h"
#include "eng/Scene.h"
#include "eng/Types.h"

class GroupReplay : public eng::Layer {
 public:
  static constexpr int kRows = 4;
  static constexpr int kColumns = 9;

  // Null when the viewer's art is missing.
  static GroupReplay* createGroup(const DataReplay& replay);
  bool initGroup(const DataReplay& replay);

  // The centre of block (row, column) of the viewer's board.
  static eng::Vec2 blockCentre(int row, int column);
  std::string getTypeName() const override { return "GroupReplay"; }

 private:
  bool initBoard();
  void loadSlates(const DataReplay& replay);
};
