// The picture placeholders are painted on: opaque colours or clear, each pixel holding the id
// of its colour while it is painted, handed over as an 8-bit indexed picture (entry 0 of its
// palette clear), which keeps big flat pictures cheap to encode. When more than 255 colours
// were used, near twins covering few pixels share an entry first, so that colours far from
// all others keep their own.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "assetgen/Look.h"
#include "assetgen/Surface.h"

namespace assetgen {

class Canvas {
 public:
  // Null when the sizes are not positive.
  static std::unique_ptr<Canvas> create(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  // The pixels of `rect` as a canvas of their own.
  std::unique_ptr<Canvas> crop(const SDL_Rect& rect) const;
  void fill(const SDL_Rect& rect, Colour c);
  // Copies the ink of a text surface rendered solid (8 bits, entry 0 clear, its ink entry 1)
  // at `at`, clipped to `clip`.
  void drawText(SDL_Surface* text, SDL_Rect at, SDL_Rect clip);
  // The colour at a pixel, or nothing when it is clear.
  std::optional<Colour> at(int x, int y) const;

  // The indexed picture (null when SDL cannot allocate it).
  Surface release();
  // After release: how far (in RGB steps) the colour drawn furthest from its own was; 0 when
  // every colour had an entry.
  int worstMiss() const { return worstMiss_; }

 private:
  Canvas(int width, int height);
  uint16_t* row(int y) const { return pixels_.get() + static_cast<size_t>(y) * width_; }
  // The id of a colour, given one on first use (0 is clear).
  uint16_t idOf(Colour c);

  struct Free {
    void operator()(uint16_t* p) const { std::free(p); }
  };
  int width_, height_;
  // Each pixel holds the id of its colour; zeroed by calloc, so all clear at no cost.
  std::unique_ptr<uint16_t[], Free> pixels_;
  Surface view_;                                // the pixels as an SDL surface, for fast fills
  std::vector<Colour> colours_{Colour{}};       // by id; id 0 is clear
  std::unordered_map<uint32_t, uint16_t> ids_;  // RGB -> id
  int worstMiss_ = 0;
};

}  // namespace assetgen
