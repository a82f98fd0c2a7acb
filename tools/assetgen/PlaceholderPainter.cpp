#include "assetgen/PlaceholderPainter.h"

#include <algorithm>

#include "assetgen/Surface.h"

namespace assetgen {
namespace {

constexpr int kBorder = 2;
constexpr int kMinText = 6, kMaxText = 48, kProbeSize = 32;

}  // namespace

std::unique_ptr<PlaceholderPainter> PlaceholderPainter::open(const std::string& fontPath,
                                                             std::string* error) {
  if (TTF_Init() != 0) {  // counted: every painter pairs it with one TTF_Quit
    *error = std::string("SDL_ttf cannot start: ") + TTF_GetError();
    return nullptr;
  }
  TTF_Font* font = TTF_OpenFont(fontPath.c_str(), kProbeSize);
  if (!font) {
    *error = "cannot open the font '" + fontPath + "': " + TTF_GetError();
    TTF_Quit();
    return nullptr;
  }
  std::unique_ptr<PlaceholderPainter> p(new PlaceholderPainter(font));
  p->size_ = kProbeSize;
  return p;
}

PlaceholderPainter::~PlaceholderPainter() {
  TTF_CloseFont(font_);
  TTF_Quit();
}

TTF_Font* PlaceholderPainter::fontAt(int size) {
  if (size != size_ && TTF_SetFontSize(font_, size) == 0) size_ = size;
  return font_;
}

std::string PlaceholderPainter::labelOf(const std::string& name) {
  constexpr std::string_view kPng = ".png";
  if (name.size() > kPng.size() && name.compare(name.size() - kPng.size(), kPng.size(), kPng) == 0)
    return name.substr(0, name.size() - kPng.size());
  return name;
}

Colour PlaceholderPainter::darker(Colour c) {
  auto d = [](uint8_t v) { return static_cast<uint8_t>(v * 3 / 5); };
  return Colour{d(c.r), d(c.g), d(c.b)};
}

int PlaceholderPainter::fittingSize(const std::string& text, int w, int h) {
  if (w < 4 || h < 4 || text.empty()) return 0;
  int tw = 0, th = 0;
  if (TTF_SizeUTF8(fontAt(kProbeSize), text.c_str(), &tw, &th) != 0 || tw <= 0 || th <= 0) return 0;
  const double scale = std::min(static_cast<double>(w) / tw, static_cast<double>(h) / th);
  int size = std::clamp(static_cast<int>(kProbeSize * scale), kMinText - 1, kMaxText);
  for (; size >= kMinText; --size) {
    if (TTF_SizeUTF8(fontAt(size), text.c_str(), &tw, &th) == 0 && tw <= w && th <= h) return size;
  }
  return 0;
}

void PlaceholderPainter::paint(Canvas* canvas, int x, int y, int w, int h, Colour colour,
                               const std::string& label, bool outline) {
  if (outline) {
    const int edge = std::max(kBorder, std::min(w, h) / 40);
    canvas->fill(SDL_Rect{x, y, w, edge}, colour);
    canvas->fill(SDL_Rect{x, y + h - edge, w, edge}, colour);
    canvas->fill(SDL_Rect{x, y, edge, h}, colour);
    canvas->fill(SDL_Rect{x + w - edge, y, edge, h}, colour);
  } else {
    canvas->fill(SDL_Rect{x, y, w, h}, darker(colour));
    if (w > 2 * kBorder && h > 2 * kBorder)
      canvas->fill(SDL_Rect{x + kBorder, y + kBorder, w - 2 * kBorder, h - 2 * kBorder}, colour);
  }

  const int size = fittingSize(label, w - 4 * kBorder, h - 2 * kBorder);
  if (size == 0) return;
  const int luma = (299 * colour.r + 587 * colour.g + 114 * colour.b) / 1000;
  const Colour ink = luma > 140 ? Colour{25, 25, 25} : Colour{250, 250, 250};
  canvas->index(ink);
  Surface text(
      TTF_RenderUTF8_Solid(fontAt(size), label.c_str(), SDL_Color{ink.r, ink.g, ink.b, 255}));
  if (!text) return;
  canvas->drawText(text.get(), SDL_Rect{x + (w - text->w) / 2, y + (h - text->h) / 2, 0, 0},
                   SDL_Rect{x, y, w, h});
}

}  // namespace assetgen
