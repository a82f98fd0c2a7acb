// Simple drawn symbols that say what an icon stands for: a gold coin with its square hole, a
// diamond, a star, a mail envelope, a gear, a shield, a trophy, the elements' drop, flame,
// leaf and rock, and so on. Each is drawn in the largest square centred in its box, in the
// colour it is given (with lighter and darker tones of it).
#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "assetgen/Look.h"
#include "assetgen/Pen.h"

namespace assetgen {

class Symbols {
 public:
  // Writes a few characters into a box (page pixels) in `ink`; symbols that show a character
  // ("?", "!") use it.
  using Writer = std::function<void(const std::string& text, const SDL_Rect& box, Colour ink)>;

  static bool known(std::string_view name);
  static std::vector<std::string_view> names();
  // `count`: the stars of an emblem, the rank of a podium; 0 where it means nothing.
  static void draw(Pen& pen, std::string_view name, const SDL_Rect& box, Colour colour, int count,
                   const Writer& write);
};

}  // namespace assetgen
