/*
 * Paints a slate from back to front: a rim filling the whole rectangle, one tile per footprint
 * cell with the element's symbol, then the cost badge, kind mark and name band on top. Nearly
 * every size comes from the edge of one block, so the layout scales with the rectangle. Kind and
 * element ids count from 1 into fixed tables; an id outside its table yields an empty word or
 * leaves that mark out. Shapes go through the pen, text through writer_ onto the canvas.
 */
#include "assetgen/SlatePainter.h"

#include <algorithm>
#include <string_view>

#include "assetgen/PlaceholderPainter.h"
#include "assetgen/Symbols.h"

namespace assetgen {
namespace {

struct Kind {
  std::string_view word, mark;
  Colour colour;
};
constexpr Kind kKinds[] = {{"建筑", "建", {120, 88, 60}},
                           {"生物", "生", {52, 132, 64}},
                           {"法术", "法", {128, 64, 170}},
                           {"地形", "地", {176, 128, 40}}};

// By AttributeID 1 ... 13: the word and the symbol a slate of that element shows (the special
// creatures' marks are their first character on a badge).
struct Element {
  std::string_view word, symbol;
};
// The symbol must be a name Symbols knows, since Symbols::draw silently skips others. The bound 13
// is repeated in elementWord and paint, so change it together with the rows.
constexpr Element kElements[] = {{"水", "drop"},  {"火", "flame"}, {"草", "leaf"},  {"石", "rock"},
                                 {"全", "all"},   {"鸡", "badge"}, {"鸡", "badge"}, {"鹰", "badge"},
                                 {"狐", "badge"}, {"猫", "badge"}, {"猫", "badge"}, {"蝶", "badge"},
                                 {"鹿", "badge"}};

constexpr Colour kBadge{36, 30, 46}, kBadgeRing{240, 200, 80};

}  // namespace

std::string SlatePainter::kindWord(int kind) {
  return kind >= 1 && kind <= 4 ? std::string(kKinds[kind - 1].word) : std::string();
}

std::string SlatePainter::elementWord(int element) {
  return element >= 1 && element <= 13 ? std::string(kElements[element - 1].word) : std::string();
}

void SlatePainter::paint(Canvas* canvas, Pen& pen, const SDL_Rect& r, const Placeholder& look) {
  const SlateLook& s = look.slate;
  // The largest square that fits both ways: 310 x 200 with 3 columns and 2 rows gives min(103,
  // 100) = 100. The 10 pixels left over stay rim colour at the right.
  const int block = std::max(1, std::min(r.w / std::max(1, s.columns), r.h / std::max(1, s.rows)));
  const Colour fill = s.fill;
  pen.roundRect(r.x, r.y, r.w, r.h, block * 0.12, look.colour);

  // The footprint: one tile a block, the rim showing between them.
  const int gap = std::max(3, block / 25);
  const Element* element = s.element >= 1 && s.element <= 13 ? &kElements[s.element - 1] : nullptr;
  for (int row = 0; row < s.rows; ++row)
    for (int column = 0; column < s.columns; ++column) {
      const int x = r.x + column * block, y = r.y + row * block;
      // Each tile is inset on all sides, so a block of 100 has gap 4, a tile of 92 and seams of 8.
      pen.roundRect(x + gap, y + gap, block - 2 * gap, block - 2 * gap, block * 0.1,
                    lighter(fill, 0.22), darker(fill, 0.12));
      if (!element) continue;
      const int side = block * 2 / 5;
      const SDL_Rect at{x + (block - side) / 2, y + (block - side) / 2, side, side};
      // No writer is passed because the badge symbol draws only its disc; its character is written
      // over it below.
      Symbols::draw(pen, element->symbol, at, lighter(fill, 0.3), 0, nullptr);
      if (element->symbol == "badge")
        writer_->write(canvas, std::string(element->word), at, PlaceholderPainter::kInk,
                       PlaceholderPainter::kEdge, side, r);
    }

  // A block of 100 gives 34; blocks of 130 and more stay at 44.
  const int badge = std::clamp(block * 34 / 100, 24, 44);
  const int edge = gap + 1;
  // Power cost, top left.
  const Point centre{r.x + edge + badge / 2.0, r.y + edge + badge / 2.0};
  pen.circle(centre, badge / 2.0, kBadgeRing);
  pen.circle(centre, badge / 2.0 - std::max(2, badge / 12), kBadge);
  // A square of 0.7 of the diameter just fits inside the badge's circle, whose inscribed square is
  // about 0.707.
  const int inner = badge * 7 / 10;
  writer_->write(
      canvas, std::to_string(s.power),
      SDL_Rect{r.x + edge + (badge - inner) / 2, r.y + edge + (badge - inner) / 2, inner, inner},
      PlaceholderPainter::kInk, std::nullopt, inner, r);
  // Kind, top right.
  if (s.kind >= 1 && s.kind <= 4) {
    const Kind& k = kKinds[s.kind - 1];
    const SDL_Rect at{r.x + r.w - edge - badge, r.y + edge, badge, badge};
    pen.roundRect(at.x, at.y, at.w, at.h, badge * 0.2, darker(k.colour, 0.45));
    pen.roundRect(at.x + 2, at.y + 2, at.w - 4, at.h - 4, badge * 0.16, k.colour);
    writer_->write(canvas, std::string(k.mark), SDL_Rect{at.x + 3, at.y + 3, at.w - 6, at.h - 6},
                   PlaceholderPainter::kInk, PlaceholderPainter::kEdge, badge, r);
  }
  // Name, along the bottom.
  const int band = std::clamp(block * 27 / 100, 20, 40);
  const SDL_Rect name{r.x + gap, r.y + r.h - gap - band, r.w - 2 * gap, band};
  pen.roundRect(name.x, name.y, name.w, name.h, band * 0.25, darker(fill, 0.55));
  writer_->write(canvas, s.name, SDL_Rect{name.x + 2, name.y + 1, name.w - 4, name.h - 2},
                 PlaceholderPainter::kInk, PlaceholderPainter::kEdge, band, r);
}

}  // namespace assetgen
