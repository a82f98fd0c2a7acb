/*
 * Draws placeholder pictures from the flat shapes of Pen, the signs of Symbols and text rendered
 * by SDL_ttf. paint lays down the body for the role, then the parts over it, and last a name tag
 * on panels and backgrounds. Text goes through write, which asks fittingSize for a size that fits
 * its box. A painter owns two faces whose current size and outline are remembered between calls,
 * so it must be used by one thread at a time; another makes further painters over the same font
 * bytes, and opening and closing faces takes a lock shared by them all.
 */
#include "assetgen/PlaceholderPainter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <mutex>
#include <numbers>
#include <sstream>
#include <vector>

#include "assetgen/SlatePainter.h"
#include "assetgen/Surface.h"
#include "assetgen/Symbols.h"

namespace assetgen {
namespace {

// Below kMinText a text is left out. kProbeSize is both the size the faces are opened at and the
// size of the first measurement in fittingSize.
constexpr int kMinText = 6, kProbeSize = 32;
constexpr int kNameTagSize = 14;
constexpr Colour kSelected{255, 214, 90};  // the border of a selected tab
constexpr Colour kAccent{252, 228, 150};   // symbols on buttons and tabs
constexpr Colour kKnob{245, 245, 240};

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    // The piece after the last newline is kept even when empty: "a\n" gives "a" and "", and an
    // empty text gives one empty line. Callers can thus divide by the number of lines.
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

SDL_Rect shrink(const SDL_Rect& r, int by) {
  // The size stops at 0: a rectangle 10 wide shrunk by 6 becomes 0 wide, not -2.
  return SDL_Rect{r.x + by, r.y + by, std::max(0, r.w - 2 * by), std::max(0, r.h - 2 * by)};
}

// Light faces take dark words; dark faces white words with a dark edge.
bool lightFace(Colour c) { return lumaOf(c) > 165; }

// The pixels between the stripes of a shade stay clear.
void hatch(Pen& pen, const SDL_Rect& r, Colour c) {
  // The period follows the shorter side: 120 pixels give a period of 15 and stripes 6 wide.
  const int period = std::max(8, std::min(r.w, r.h) / 8);
  const int stripe = std::max(2, period * 2 / 5);
  for (int y = r.y; y < r.y + r.h; ++y) {
    // Each row starts one pixel further left than the one above and wraps after a period, which
    // makes the stripes diagonal. The start lies left of the rectangle, and the pen's clip cuts
    // what sticks out.
    for (int x = r.x - ((y - r.y) % period) - period; x < r.x + r.w; x += period)
      pen.rect(x, y, stripe, 1, c);
  }
}

}  // namespace

namespace {

// The font library is shared: faces are opened and closed one at a time, while each painter
// draws with its own faces on its own thread.
std::mutex& facesLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

std::unique_ptr<PlaceholderPainter> PlaceholderPainter::open(const std::string& fontPath,
                                                             std::string* error) {
  std::ifstream in(fontPath, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // A file that opens but holds nothing is refused here too, before SDL_ttf sees it.
  if (!in || bytes.str().empty()) {
    *error = "cannot read the font '" + fontPath + "'";
    return nullptr;
  }
  std::unique_ptr<PlaceholderPainter> p(new PlaceholderPainter());
  // The bytes are set before openFaces, which reads the faces straight from them, and are shared
  // by every painter made with another.
  p->fontBytes_ = std::make_shared<const std::string>(bytes.str());
  // On failure p is destroyed after openFaces has returned and let go of the lock. The destructor
  // takes that same lock, so destroying a painter while holding it would deadlock.
  if (!p->openFaces(error)) {
    *error = "cannot open the font '" + fontPath + "': " + *error;
    return nullptr;
  }
  return p;
}

std::unique_ptr<PlaceholderPainter> PlaceholderPainter::another(std::string* error) const {
  std::unique_ptr<PlaceholderPainter> p(new PlaceholderPainter());
  // Only the pointer is copied: the font file is not read again, and the bytes are const, so
  // threads can read them together.
  p->fontBytes_ = fontBytes_;
  if (!p->openFaces(error)) return nullptr;
  return p;
}

bool PlaceholderPainter::openFaces(std::string* error) {
  std::lock_guard<std::mutex> hold(facesLock());
  if (TTF_Init() != 0) {
    *error = std::string("SDL_ttf cannot start: ") + TTF_GetError();
    return false;
  }
  started_ = true;  // counted: every painter that started SDL_ttf quits it once
  auto face = [this] {
    SDL_RWops* memory =
        SDL_RWFromConstMem(fontBytes_->data(), static_cast<int>(fontBytes_->size()));
    return memory ? TTF_OpenFontRW(memory, 1, kProbeSize) : nullptr;
  };
  // There are two faces because the outline is a setting of the face: with one, each line with an
  // edge would switch it on and off again.
  font_ = face();
  rim_ = face();
  if (!font_ || !rim_) {
    *error = TTF_GetError();
    return false;  // the destructor closes what was opened and quits SDL_ttf
  }
  size_ = rimSize_ = kProbeSize;
  return true;
}

PlaceholderPainter::~PlaceholderPainter() {
  std::lock_guard<std::mutex> hold(facesLock());
  // Faces are closed before TTF_Quit, as SDL_ttf requires. The font bytes are a member and so are
  // freed only after this body has run.
  if (font_) TTF_CloseFont(font_);
  if (rim_) TTF_CloseFont(rim_);
  if (started_) TTF_Quit();
}

TTF_Font* PlaceholderPainter::fontAt(int size) {
  // Setting a size discards the face's cached glyphs, so it is done only on a change. size_ moves
  // only when the change succeeded, and a failed one is tried again on the next call. The returned
  // face is shared: a later call with another size changes it for earlier holders too.
  if (size != size_ && TTF_SetFontSize(font_, size) == 0) size_ = size;
  return font_;
}

TTF_Font* PlaceholderPainter::rimAt(int size, int outline) {
  if (size != rimSize_ && TTF_SetFontSize(rim_, size) == 0) rimSize_ = size;
  if (outline != rimOutline_) TTF_SetFontOutline(rim_, rimOutline_ = outline);
  return rim_;
}

std::string PlaceholderPainter::labelOf(const std::string& name) {
  constexpr std::string_view kPng = ".png";
  // "coin.png" becomes "coin", while a name that is just ".png" stays whole instead of turning
  // empty.
  if (name.size() > kPng.size() && name.compare(name.size() - kPng.size(), kPng.size(), kPng) == 0)
    return name.substr(0, name.size() - kPng.size());
  return name;
}

int PlaceholderPainter::fittingSize(const std::vector<std::string>& lines, int w, int h, bool edged,
                                    int maxSize) {
  // A result of 0 means no size fits, and write then draws nothing. The test for empty lines also
  // keeps lines.size() - 1 below from wrapping.
  if (w < 4 || h < 4 || lines.empty()) return 0;
  auto fits = [&](int size, double* scale) {
    TTF_Font* font = fontAt(size);
    // The edge adds its thickness on both sides: at size 32 it is 2 pixels thick and adds 4. write
    // uses the same formula, and the two must stay equal for the measured text to fit.
    const int edge = edged ? 2 * std::max(1, size / 14) : 0;
    int widest = 0;
    for (const std::string& line : lines) {
      int tw = 0, th = 0;
      if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &tw, &th) != 0) return false;
      widest = std::max(widest, tw + edge);
    }
    // The first line takes the full font height and each further line one line skip.
    const int tall =
        TTF_FontHeight(font) + edge + TTF_FontLineSkip(font) * static_cast<int>(lines.size() - 1);
    if (scale)
      *scale = std::min(static_cast<double>(w) / std::max(widest, 1),
                        static_cast<double>(h) / std::max(tall, 1));
    return widest <= w && tall <= h;
  };
  double scale = 1;
  fits(kProbeSize, &scale);
  // The probe gives a first guess close to the answer. Text 128 wide at size 32 in a box 64 wide,
  // with height to spare, has scale 0.5 and starts at 17. Rounding and hinting keep widths from
  // growing exactly in step with size, so the loop then measures and steps down until the text
  // fits. A maxSize under kMinText is raised to it.
  int size =
      std::clamp(static_cast<int>(kProbeSize * scale) + 1, kMinText, std::max(maxSize, kMinText));
  for (; size >= kMinText; --size)
    if (fits(size, nullptr)) return size;
  return 0;
}

bool PlaceholderPainter::write(Canvas* canvas, const std::string& text, const SDL_Rect& box,
                               Colour ink, std::optional<Colour> edge, int maxSize,
                               const SDL_Rect& clip) {
  const std::vector<std::string> lines = linesOf(text);
  const int size = fittingSize(lines, box.w, box.h, edge.has_value(), maxSize);
  if (size == 0) return false;
  // Measuring changes the face's size, so the chosen size is asked for again before drawing.
  TTF_Font* font = fontAt(size);
  const int o = edge ? std::max(1, size / 14) : 0;
  const int skip = TTF_FontLineSkip(font);
  const int tall = TTF_FontHeight(font) + skip * static_cast<int>(lines.size() - 1);
  int y = box.y + (box.h - tall) / 2;
  for (const std::string& line : lines) {
    if (!line.empty()) {
      int tw = 0, th = 0;
      TTF_SizeUTF8(font, line.c_str(), &tw, &th);
      const int x = box.x + (box.w - tw) / 2;
      if (edge) {
        // The outlined text is drawn first, so the letters cover its middle and only the edge
        // shows. An outline makes the picture o pixels larger on each side, hence the shift by o
        // to keep both in line.
        Surface rim(TTF_RenderUTF8_Solid(rimAt(size, o), line.c_str(),
                                         SDL_Color{edge->r, edge->g, edge->b, 255}));
        if (rim) canvas->drawText(rim.get(), SDL_Rect{x - o, y - o, 0, 0}, clip);
      }
      Surface glyphs(TTF_RenderUTF8_Solid(font, line.c_str(), SDL_Color{ink.r, ink.g, ink.b, 255}));
      if (glyphs) canvas->drawText(glyphs.get(), SDL_Rect{x, y, 0, 0}, clip);
    }
    // Blank lines draw nothing but still take up their height.
    y += skip;
  }
  return true;
}

void PlaceholderPainter::paint(Canvas* canvas, int x, int y, const Placeholder& look) {
  const SDL_Rect r{x, y, look.width, look.height};
  Pen pen(canvas, r);
  // Later steps paint over earlier ones, so the parts must follow the body and the tag must come
  // last. The pen is clipped to this picture, which keeps its shapes off neighbours on the same
  // canvas.
  paintRole(canvas, pen, r, look);
  paintParts(canvas, pen, r, look);
  if (look.role == Role::kPanel || look.role == Role::kBackground) nameTag(canvas, r, look);
}

void PlaceholderPainter::content(Canvas* canvas, Pen& pen, const SDL_Rect& box,
                                 const Placeholder& look, Colour face, Colour symbolColour,
                                 const SDL_Rect& clip) {
  const Colour ink = lightFace(face) ? kDarkInk : kInk;
  const std::optional<Colour> edge = lightFace(face) ? std::nullopt : std::optional<Colour>(kEdge);
  // Lets a sign that contains text use this painter's fonts. It captures locals by reference and
  // is valid only during this call.
  Symbols::Writer glyph = [&](const std::string& t, const SDL_Rect& b, Colour k) {
    write(canvas, t, b, k, std::nullopt, b.h, clip);
  };
  const bool words = !look.caption.empty(), sign = !look.symbol.empty();
  // A sign without words gets the whole box. With neither, write is given an empty line and draws
  // nothing.
  if (sign && !words) {
    Symbols::draw(pen, look.symbol, box, symbolColour, look.count, glyph);
    return;
  }
  SDL_Rect text = box;
  if (sign) {
    // The limit is a height of three quarters of the width. A box of 100 by 80 compares 320 with
    // 300 and stacks, the sign taking the upper 43 rows; 100 by 70 compares 280 with 300 and goes
    // side by side, with a square of 70 for the sign.
    if (box.h * 4 >= box.w * 3) {  // squarish: the symbol above its word
      const int top = box.h * 54 / 100;
      Symbols::draw(pen, look.symbol, SDL_Rect{box.x, box.y, box.w, top}, symbolColour, look.count,
                    glyph);
      text = SDL_Rect{box.x, box.y + top, box.w, box.h - top};
    } else {  // wide: the symbol left of its word
      const int side = box.h;
      Symbols::draw(pen, look.symbol, SDL_Rect{box.x, box.y, side, side}, symbolColour, look.count,
                    glyph);
      text = SDL_Rect{box.x + side, box.y, box.w - side, box.h};
    }
  }
  const int lines = static_cast<int>(linesOf(look.caption).size());
  // The lines share 70 percent of the height: two lines in 100 rows are limited to size 35.
  // fittingSize may still choose less to fit the width.
  write(canvas, look.caption, text, ink, edge, std::max(kMinText, text.h * 7 / 10 / lines), clip);
}

void PlaceholderPainter::paintRole(Canvas* canvas, Pen& pen, const SDL_Rect& r,
                                   const Placeholder& look) {
  const Colour c = look.colour;
  const int small = std::min(r.w, r.h);
  auto captionArea = [&](const SDL_Rect& inner) {
    // A caption box given by the entry is relative to the picture and replaces the area worked out
    // by the role.
    if (!look.captionBox) return inner;
    const Box& b = *look.captionBox;
    return SDL_Rect{r.x + b.x, r.y + b.y, b.width, b.height};
  };
  switch (look.role) {
    case Role::kButton: {
      const bool down = look.face == Face::kDown;
      // The lip is the dark strip left below the face. With a shorter side of 100 the rim is 3 and
      // the lip 6 when up; pressed, the lip shrinks to 3 and the face reaches further down.
      const int rim = std::max(2, small / 28), lip = down ? rim : 2 * rim;
      const double radius = std::min(28.0, small * 0.2);
      pen.roundRect(r.x, r.y, r.w, r.h, radius, darker(c, 0.5));
      // The gradient starts light on a raised button and dark on a pressed one, so the top edge
      // looks lit or shaded.
      pen.roundRect(r.x + rim, r.y + rim, r.w - 2 * rim, r.h - rim - lip, radius - rim,
                    down ? darker(c, 0.2) : lighter(c, 0.28), down ? c : darker(c, 0.08), 4);
      const int pad = std::max(3, small / 14);
      // A pressed button's content moves down by one rim along with its face.
      SDL_Rect inner{r.x + rim + pad, r.y + rim + pad + (down ? rim : 0), r.w - 2 * (rim + pad),
                     r.h - rim - lip - 2 * pad};
      content(canvas, pen, captionArea(inner), look, c, kAccent, r);
      return;
    }
    case Role::kTab: {
      const bool on = look.face == Face::kOn;
      const Colour face = on ? lighter(c, 0.2) : c;
      const int rim = on ? std::max(3, small / 22) : std::max(2, small / 32);
      const double radius = std::min(24.0, small * 0.22);
      pen.roundRect(r.x, r.y, r.w, r.h, radius, on ? kSelected : darker(c, 0.5));
      // Covers the two lower rounded corners, so the tab's outer shape is round only at the top.
      pen.rect(r.x, r.y + r.h - radius, r.w, radius, on ? kSelected : darker(c, 0.5));
      pen.roundRect(r.x + rim, r.y + rim, r.w - 2 * rim, r.h - 2 * rim, radius - rim,
                    lighter(face, 0.25), darker(face, 0.1), 4);
      const int pad = std::max(3, small / 14);
      content(canvas, pen, captionArea(shrink(r, rim + pad)), look, face, on ? kSelected : kAccent,
              r);
      return;
    }
    case Role::kSwitch: {
      const bool on = look.face == Face::kOn;
      // A radius of half the height makes the ends half circles, and the knob is centred on the
      // same point as its end.
      const double radius = r.h / 2.0;
      pen.roundRect(r.x, r.y, r.w, r.h, radius, darker(c, 0.45));
      const int rim = std::max(2, r.h / 20);
      pen.roundRect(r.x + rim, r.y + rim, r.w - 2 * rim, r.h - 2 * rim, radius - rim,
                    lighter(c, 0.2), darker(c, 0.1));
      const double knob = r.h / 2.0 - 2 * rim;
      const double knobX = on ? r.x + r.w - radius : r.x + radius;
      // The circle one pixel larger, drawn first, leaves a dark outline round the knob.
      pen.circle({knobX, r.y + r.h / 2.0}, knob + 1, darker(c, 0.5));
      pen.circle({knobX, r.y + r.h / 2.0}, knob, kKnob);
      const int side = r.h;
      // The words take the side the knob is not on: left of it when on, right of it when off.
      const SDL_Rect words = on ? SDL_Rect{r.x + rim * 2, r.y, r.w - side - rim * 2, r.h}
                                : SDL_Rect{r.x + side, r.y, r.w - side - rim * 2, r.h};
      write(canvas, look.caption, shrink(captionArea(words), rim), lightFace(c) ? kDarkInk : kInk,
            lightFace(c) ? std::nullopt : std::optional<Colour>(kEdge), r.h * 6 / 10, r);
      return;
    }
    case Role::kIcon: {
      const SDL_Rect box = captionArea(shrink(r, std::max(1, small / 30)));
      // Without a caption the sign gets the whole box through content, which also gives it a
      // writer for text. With one, the upper 72 percent hold the sign and the rest the words.
      if (look.caption.empty()) {
        content(canvas, pen, box, look, c, c, r);
        return;
      }
      const int top = box.h * 72 / 100;
      Symbols::draw(pen, look.symbol, SDL_Rect{box.x, box.y, box.w, top}, c, look.count, nullptr);
      write(canvas, look.caption, SDL_Rect{box.x, box.y + top, box.w, box.h - top}, kInk, kEdge,
            box.h - top, r);
      return;
    }
    case Role::kMark: {
      const SDL_Rect box = captionArea(shrink(r, std::max(1, small / 30)));
      Symbols::draw(pen, look.symbol, box, c, 0, nullptr);
      if (!look.caption.empty()) {
        const int side = std::min(box.w, box.h);
        // The caption lies over the sign in a centred square three fifths of the shorter side: 50
        // pixels give a square of 30.
        const SDL_Rect middle{box.x + (box.w - side * 3 / 5) / 2,
                              box.y + (box.h - side * 3 / 5) / 2, side * 3 / 5, side * 3 / 5};
        write(canvas, look.caption, middle, kInk, kEdge, middle.h, r);
      }
      return;
    }
    case Role::kBanner: {
      // The depth of the cut in each end depends on both sides, so a short banner is not eaten up
      // by its notches: 400 by 100 gives min(30, 32) = 30.
      const double notch = std::min(r.h * 0.3, r.w * 0.08);
      const double rim = std::max(3.0, small / 24.0);
      const double x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h, my = r.y + r.h / 2.0;
      pen.polygon({{x0, y0}, {x1, y0}, {x1 - notch, my}, {x1, y1}, {x0, y1}, {x0 + notch, my}},
                  darker(c, 0.5));
      // The same six corners moved inwards, so the darker shape below shows as a rim that follows
      // the notches.
      pen.polygon({{x0 + rim * 2, y0 + rim},
                   {x1 - rim * 2, y0 + rim},
                   {x1 - notch - rim, my},
                   {x1 - rim * 2, y1 - rim},
                   {x0 + rim * 2, y1 - rim},
                   {x0 + notch + rim, my}},
                  c);
      // The light strip starts inside the notches, where a plain rectangle stays within the
      // ribbon, and covers the upper 30 percent.
      pen.rect(x0 + notch + rim, y0 + rim, r.w - 2 * (notch + rim), r.h * 0.3, lighter(c, 0.15));
      const int pad = static_cast<int>(notch + rim * 2);
      const SDL_Rect inner{r.x + pad, r.y + static_cast<int>(rim * 2), r.w - 2 * pad,
                           r.h - static_cast<int>(rim * 4)};
      content(canvas, pen, captionArea(inner), look, c, kAccent, r);
      return;
    }
    case Role::kHint:
      write(canvas, look.caption, captionArea(shrink(r, 2)), c, kEdge, r.h, r);
      return;
    case Role::kPanel: {
      const double radius = std::min(24.0, small / 10.0);
      // The rim stays between 2 and 6 pixels whatever the size: a panel of 600 and one of 360 both
      // get 6. nameTag repeats this formula to stay clear of it.
      const int rim = std::clamp(small / 60, 2, 6);
      pen.roundRect(r.x, r.y, r.w, r.h, radius, darker(c, 0.5));
      pen.roundRect(r.x + rim, r.y + rim, r.w - 2 * rim, r.h - 2 * rim, radius - rim,
                    lighter(c, 0.08), darker(c, 0.1), 8);
      pen.roundBorder(r.x + rim, r.y + rim, r.w - 2 * rim, r.h - 2 * rim, radius - rim,
                      std::max(1, rim / 2), lighter(c, 0.3));
      return;
    }
    case Role::kBar: {
      const int rim = std::clamp(small / 12, 1, 3);
      pen.rect(r.x, r.y, r.w, r.h, darker(c, 0.45));
      // The radius is 0; roundRect is used here for its gradient, which rect does not have.
      pen.roundRect(r.x + rim, r.y + rim, r.w - 2 * rim, r.h - 2 * rim, 0, lighter(c, 0.18),
                    darker(c, 0.15));
      return;
    }
    case Role::kBackground:
      // One band for each 40 rows, so a height of 1080 gets 27. roundRect raises small counts to 2
      // and stops at 64.
      pen.roundRect(r.x, r.y, r.w, r.h, 0, lighter(c, 0.1), darker(c, 0.3), r.h / 40);
      return;
    case Role::kField: {
      const double radius = std::min(r.h * 0.25, 16.0);
      const int rim = std::max(2, r.h / 24);
      pen.roundRect(r.x, r.y, r.w, r.h, radius, lighter(c, 0.5));
      // Light outside and darkest at the top is the reverse of a button, which makes the field
      // look sunken.
      pen.roundRect(r.x + rim, r.y + rim, r.w - 2 * rim, r.h - 2 * rim, radius - rim,
                    darker(c, 0.35), c);
      return;
    }
    case Role::kBlock: {
      const int bevel = std::max(1, small / 25);
      // The order makes the bevel: the dark base stays visible at the right and bottom, the light
      // layer at the left and top, and the plain face covers the middle.
      pen.rect(r.x, r.y, r.w, r.h, darker(c, 0.2));
      pen.rect(r.x, r.y, r.w - bevel, r.h - bevel, lighter(c, 0.15));
      pen.rect(r.x + bevel, r.y + bevel, r.w - 2 * bevel, r.h - 2 * bevel, c);
      return;
    }
    case Role::kShade: {
      hatch(pen, r, c);
      const int rim = std::max(2, small / 30);
      // The border goes over the stripes, so the shade has a closed edge although its inside is
      // partly clear.
      pen.roundBorder(r.x, r.y, r.w, r.h, 0, rim, c);
      if (!look.symbol.empty())
        Symbols::draw(pen, look.symbol, shrink(r, small / 4), lighter(c, 0.55), 0, nullptr);
      return;
    }
    case Role::kGlow: {
      const Point centre{r.x + r.w / 2.0, r.y + r.h / 2.0};
      const double reach = small / 2.0;
      for (int i = 0; i < 12; ++i) {
        // Twelve rays, 30 degrees apart and 0.09 radians wide at the tip. Each is a triangle that
        // starts at a quarter of the reach and widens outwards.
        const double a = i * std::numbers::pi / 6, b = a + 0.09;
        pen.polygon({{centre.x + reach * 0.25 * std::cos(a), centre.y + reach * 0.25 * std::sin(a)},
                     {centre.x + reach * std::cos(a), centre.y + reach * std::sin(a)},
                     {centre.x + reach * std::cos(b), centre.y + reach * std::sin(b)}},
                    lighter(c, 0.2));
      }
      // Rings at 0.55, 0.40 and 0.25 of the reach, lighter towards the middle.
      for (int i = 0; i < 3; ++i)
        pen.ring(centre, reach * (0.55 - i * 0.15), std::max(2.0, reach * 0.04),
                 lighter(c, 0.15 * i));
      return;
    }
    case Role::kFrame: {
      // A big frame (round a whole list) keeps a thin rim, so it hides little of what it frames.
      const int rim = std::clamp(small / 12, 4, 24);
      const double radius = std::min(20.0, small / 8.0);
      pen.roundBorder(r.x, r.y, r.w, r.h, radius, rim, c);
      // The second, thin border lies directly inside the first. Where the rim is wider than the
      // radius, roundBorder raises the negative radius to 0 and the corners are square.
      pen.roundBorder(r.x + rim, r.y + rim, r.w - 2 * rim, r.h - 2 * rim, radius - rim,
                      std::max(1, rim / 4), lighter(c, 0.45));
      if (!look.symbol.empty()) {
        // The sign sits in the upper right corner, inside the rim.
        const int side = std::max(16, small / 3);
        Symbols::draw(pen, look.symbol, SDL_Rect{r.x + r.w - side - rim, r.y + rim, side, side}, c,
                      0, nullptr);
      }
      return;
    }
    case Role::kOutline: {
      // Sparkles round the edge of the effect's area, elsewhere in every frame: the effect
      // shows that it plays and covers nothing in the middle of what it decorates.
      uint32_t seed = 2166136261u;
      // The places depend on the name alone, so a picture comes out the same on every run while
      // differently named frames differ. Overflow of the unsigned seed is well defined and
      // intended to wrap.
      for (unsigned char ch : look.name) seed = (seed ^ ch) * 16777619u;
      const int side = std::clamp(small / 8, 8, 40);
      // Larger areas get more sparkles, within 4 to 16: 200 by 100 gives a side of 12 and 300 / 24
      // = 12 of them.
      const int count = std::clamp((r.w + r.h) / (side * 2), 4, 16);
      const double rx = (r.w - side) / 2.0, ry = (r.h - side) / 2.0;
      for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits of the seed give a fraction from 0 up to but not including 1, so
        // sparkle i stays in its own slice of the circle and they cannot all gather on one side.
        const double a = (i + (seed >> 8) / 16777216.0) * 2 * std::numbers::pi / count;
        // rx was taken from the width less one side, so x runs from the left edge to one side
        // short of the right edge and the whole sparkle stays inside.
        const int x = r.x + static_cast<int>(rx + rx * std::cos(a));
        const int y = r.y + static_cast<int>(ry + ry * std::sin(a));
        Symbols::draw(pen, "sparkle", SDL_Rect{x, y, side, side}, c, 0, nullptr);
      }
      return;
    }
    case Role::kSlate:
      SlatePainter(this).paint(canvas, pen, r, look);
      return;
  }
}

void PlaceholderPainter::paintParts(Canvas* canvas, Pen& pen, const SDL_Rect& r,
                                    const Placeholder& look) {
  // Part boxes are relative to the picture. Parts are painted in the order listed, so a later one
  // covers an earlier one.
  for (const Part& part : look.parts) {
    const SDL_Rect box{r.x + part.box.x, r.y + part.box.y, part.box.width, part.box.height};
    switch (part.kind) {
      case Part::Kind::kInset: {
        // A sunken well: a light rim, a shadow along its top, a flat fill.
        const Colour fill = part.colour.value_or(darker(look.colour, 0.55));
        const double radius = std::min(box.h * 0.25, 14.0);
        const int rim = std::max(2, std::min(box.w, box.h) / 24);
        pen.roundRect(box.x, box.y, box.w, box.h, radius, lighter(look.colour, 0.35));
        pen.roundRect(box.x + rim, box.y + rim, box.w - 2 * rim, box.h - 2 * rim, radius - rim,
                      darker(fill, 0.3));
        // The fill starts one rim lower than the shadow but ends on the same row, which leaves the
        // shadow visible only along the top.
        pen.roundRect(box.x + rim, box.y + 2 * rim, box.w - 2 * rim, box.h - 3 * rim, radius - rim,
                      fill);
        break;
      }
      case Part::Kind::kText:
        write(canvas, part.text, box, kInk, kEdge, box.h, r);
        break;
      case Part::Kind::kSymbol: {
        Symbols::Writer glyph = [&](const std::string& t, const SDL_Rect& b, Colour k) {
          write(canvas, t, b, k, std::nullopt, b.h, r);
        };
        Symbols::draw(pen, part.text, box, part.colour.value_or(look.colour), 0, glyph);
        break;
      }
      case Part::Kind::kChecker: {
        // Needs columns above zero and a colour that is set. Cells are square and whole pixels: a
        // width of 100 with 8 columns gives cells of 12, and the last 4 pixels keep what was
        // painted before.
        const int cell = part.box.width / part.columns;
        for (int row = 0; row < part.rows; ++row)
          for (int column = 0; column < part.columns; ++column) {
            // Counting from the bottom gives the bottom-left cell part.colour whatever the number
            // of rows.
            const int fromBottom = part.rows - 1 - row;  // the first cell is the bottom-left one
            pen.rect(box.x + column * cell, box.y + row * cell, cell, cell,
                     (fromBottom + column) % 2 == 0 ? *part.colour : part.second);
          }
        break;
      }
    }
  }
}

void PlaceholderPainter::nameTag(Canvas* canvas, const SDL_Rect& r, const Placeholder& look) {
  // Small pictures get no tag, and below a label wider than half the picture is left out instead
  // of being shrunk.
  if (r.w < 160 || r.h < 80) return;
  // The panel's rim width plus 8 pixels of air: a shorter side of 300 gives 5 + 8 = 13.
  const int inset = std::clamp(std::min(r.w, r.h) / 60, 2, 6) + 8;
  const std::string label = labelOf(look.name);
  TTF_Font* font = fontAt(kNameTagSize);
  int tw = 0, th = 0;
  if (TTF_SizeUTF8(font, label.c_str(), &tw, &th) != 0 || tw > r.w / 2) return;
  // The box is exactly the measured text, set against the lower right corner, so centring inside
  // write does not move it.
  const SDL_Rect box{r.x + r.w - inset - tw, r.y + r.h - inset - th, tw, th};
  write(canvas, label, box, lighter(look.colour, 0.35), std::nullopt, kNameTagSize, r);
}

}  // namespace assetgen
