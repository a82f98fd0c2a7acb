// An 8-bit indexed picture that placeholders are painted on. Entry 0 of its palette is
// transparent; colours get entries as they are first used, and once all 256 are taken a new
// colour is drawn with the nearest one.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>

#include "assetgen/Manifest.h"
#include "assetgen/Surface.h"

namespace assetgen {

class Canvas {
 public:
  // Null when SDL cannot allocate the picture.
  static std::unique_ptr<Canvas> create(int width, int height);

  SDL_Surface* surface() const { return surface_.get(); }
  // Hands the picture over (to be written); the canvas is empty afterwards.
  Surface release() { return std::move(surface_); }
  uint8_t index(Colour c);
  void fill(const SDL_Rect& rect, Colour c);
  // Copies the ink of an 8-bit text surface (its colour key transparent) at `at`, clipped to
  // `clip`; the ink colour must have been given an index first.
  void drawText(SDL_Surface* text, SDL_Rect at, SDL_Rect clip);
  // Whether some colour had to be drawn with a neighbour.
  bool approximated() const { return approximated_; }

 private:
  explicit Canvas(Surface s) : surface_(std::move(s)) {}

  Surface surface_;
  std::map<uint32_t, uint8_t> indices_;
  int used_ = 1;
  bool approximated_ = false;
};

}  // namespace assetgen
