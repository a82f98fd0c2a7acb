// Paints placeholders: a filled rectangle of the entry's colour with a 2-pixel darker border
// and its name written on it, shrunk to fit, so a screenshot can be read.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>

#include "assetgen/Canvas.h"
#include "assetgen/Manifest.h"

namespace assetgen {

class PlaceholderPainter {
 public:
  // Null with `error` set when the font cannot be opened.
  static std::unique_ptr<PlaceholderPainter> open(const std::string& fontPath, std::string* error);
  ~PlaceholderPainter();
  PlaceholderPainter(const PlaceholderPainter&) = delete;
  PlaceholderPainter& operator=(const PlaceholderPainter&) = delete;

  // Paints on `canvas` at (x, y), w x h pixels; nothing outside that rectangle changes.
  // With `outline` only a wider border and the name are painted; the middle stays clear.
  void paint(Canvas* canvas, int x, int y, int w, int h, Colour colour, const std::string& label,
             bool outline = false);

  // The font at `size` points, for glyph pages; stays valid until the next call.
  TTF_Font* fontAt(int size);

  // The text a placeholder shows for its name: the name without ".png".
  static std::string labelOf(const std::string& name);
  static Colour darker(Colour c);

 private:
  explicit PlaceholderPainter(TTF_Font* font) : font_(font) {}
  // The largest point size (6 ... 48) at which `text` fits w x h, or 0.
  int fittingSize(const std::string& text, int w, int h);

  TTF_Font* font_;
  int size_ = 0;
};

}  // namespace assetgen
