// A slate's picture: its footprint as blocks in its element's colour with the element's
// symbol, its power cost in a round badge at the top left, a mark for its kind (建 building,
// 生 creature, 法 spell, 地 terrain) at the top right and its name along the bottom.
#pragma once

#include <SDL.h>

#include <string>

#include "assetgen/Canvas.h"
#include "assetgen/Look.h"
#include "assetgen/Pen.h"

namespace assetgen {

class PlaceholderPainter;

class SlatePainter {
 public:
  explicit SlatePainter(PlaceholderPainter* writer) : writer_(writer) {}

  void paint(Canvas* canvas, Pen& pen, const SDL_Rect& r, const Placeholder& look);

  // The word of a kind (TypeID 1 ... 4) and of an element (AttributeID 1 ... 13), "" for
  // other values; the deck book's descriptions say them too.
  static std::string kindWord(int kind);
  static std::string elementWord(int element);

 private:
  PlaceholderPainter* writer_;
};

}  // namespace assetgen
