// What an exported skeletal animation holds for our player: per armature, its movements, each
// a run of display frames shown evenly over the movement's length.
#pragma once

#include <string>
#include <vector>

namespace eng {

struct MovementData {
  std::string name;
  int durationFrames = 1;           // length in animation frames ("dr")
  bool loop = false;                // loops unless the caller says otherwise ("lp")
  std::vector<std::string> frames;  // sprite-frame names
};

struct ArmatureData {
  std::string name;
  float frameRate = 60;  // animation frames per second
  std::vector<MovementData> movements;
};

}  // namespace eng
