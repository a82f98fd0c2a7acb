// Paints placeholders by their role: buttons, tabs and switches with their words on them,
// icons with their symbol, panels, bars and backgrounds as plain framed fills that labels can
// be read on, fields dark for white typed text, shades hatched so that what lies under them
// shows, slates with their footprint, element, name, power and kind. Panels and backgrounds
// carry their file name in small letters in the lower right corner, for whoever debugs the art.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <optional>
#include <string>

#include "assetgen/Canvas.h"
#include "assetgen/Look.h"
#include "assetgen/Pen.h"

namespace assetgen {

class PlaceholderPainter {
 public:
  // Words on dark faces are white with a dark edge round each glyph, which keeps them readable
  // on any ground; on light faces they are dark.
  static constexpr Colour kInk{250, 250, 250};
  static constexpr Colour kDarkInk{40, 30, 20};
  static constexpr Colour kEdge{26, 22, 20};

  // Null with `error` set when the font cannot be opened.
  static std::unique_ptr<PlaceholderPainter> open(const std::string& fontPath, std::string* error);
  // A painter of its own for another thread, drawing with the same font (read once); null
  // with `error` set when the faces cannot be opened.
  std::unique_ptr<PlaceholderPainter> another(std::string* error) const;
  ~PlaceholderPainter();
  PlaceholderPainter(const PlaceholderPainter&) = delete;
  PlaceholderPainter& operator=(const PlaceholderPainter&) = delete;

  // Paints `look` on `canvas` with its top left at (x, y); nothing outside its width x height
  // changes.
  void paint(Canvas* canvas, int x, int y, const Placeholder& look);

  // Writes `text` ('\n' breaks lines) centred in `box`, as large as fits up to `maxSize` points,
  // in `ink`, with an `edge` round each glyph when given; nothing outside `clip` changes. False
  // when it does not fit even at the smallest size (nothing is written then).
  bool write(Canvas* canvas, const std::string& text, const SDL_Rect& box, Colour ink,
             std::optional<Colour> edge, int maxSize, const SDL_Rect& clip);

  // The font at `size` points, for glyph pages; stays valid until the next call.
  TTF_Font* fontAt(int size);

  // The text a placeholder's name tag shows: the name without ".png".
  static std::string labelOf(const std::string& name);

 private:
  PlaceholderPainter() = default;
  // Opens the two faces from fontBytes_; false with `error` set when they cannot be.
  bool openFaces(std::string* error);
  // The font drawing the edge round glyphs at `size`, its outline set to `outline` pixels.
  TTF_Font* rimAt(int size, int outline);
  // The largest size (6 ... maxSize) at which every line fits w x h with an edge, or 0.
  int fittingSize(const std::vector<std::string>& lines, int w, int h, bool edged, int maxSize);

  void paintRole(Canvas* canvas, Pen& pen, const SDL_Rect& r, const Placeholder& look);
  void paintParts(Canvas* canvas, Pen& pen, const SDL_Rect& r, const Placeholder& look);
  void nameTag(Canvas* canvas, const SDL_Rect& r, const Placeholder& look);
  // The caption and symbol of a control or icon laid out in `content`.
  void content(Canvas* canvas, Pen& pen, const SDL_Rect& content, const Placeholder& look,
               Colour face, Colour symbolColour, const SDL_Rect& clip);

  // The font file is read once into memory: the faces load their glyphs from there, and
  // changing a face's size reloads its glyphs. Plain glyphs and edged ones have a face each,
  // so that switching between them keeps both caches.
  std::shared_ptr<const std::string> fontBytes_;
  TTF_Font* font_ = nullptr;
  TTF_Font* rim_ = nullptr;
  int size_ = 0;
  int rimSize_ = 0, rimOutline_ = 0;
  bool started_ = false;
};

}  // namespace assetgen
