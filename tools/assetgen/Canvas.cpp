/*
 * Paints with 16-bit colour ids and turns them into an 8-bit indexed picture at the end. fill()
 * and drawText() get their ids from idOf(), which records each new colour in colours_ and ids_;
 * the SDL view shares the pixel buffer, so both ways of drawing land in the same place. release()
 * counts the use of each colour, merges until 255 are left, builds the palette and translates the
 * pixels. After a successful release the canvas is empty.
 */
#include "assetgen/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace assetgen {
namespace {

constexpr size_t kEntries = 255;  // entry 0 is clear
constexpr uint16_t kClear = 0;

// Squared, so that comparing needs no root; (0,0,0) and (3,4,0) are 25 apart.
int distance2(Colour a, Colour b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

}  // namespace

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<uint16_t*>(
          std::calloc(static_cast<size_t>(width) * height, sizeof(uint16_t)))) {}

std::unique_ptr<Canvas> Canvas::create(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  std::unique_ptr<Canvas> c(new Canvas(width, height));
  if (!c->pixels_) return nullptr;
  // Fills write the raw 16-bit id whatever the format says.
  c->view_.reset(SDL_CreateRGBSurfaceWithFormatFrom(c->pixels_.get(), width, height, 16, width * 2,
                                                    SDL_PIXELFORMAT_RGB565));
  if (!c->view_) return nullptr;
  return c;
}

// Ids follow first use and start at 1, because colours_ begins with the clear entry. The key packs
// the channels, so (255,128,0) becomes 0xff8000.
uint16_t Canvas::idOf(Colour c) {
  const uint32_t key = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
  const auto [it, added] = ids_.emplace(key, static_cast<uint16_t>(colours_.size()));
  if (added) {
    // Id 65536 would wrap to 0 and paint clear, so the new key is taken out again and the last
    // colour stands in.
    if (colours_.size() > std::numeric_limits<uint16_t>::max()) {  // never with our pictures
      ids_.erase(it);
      return static_cast<uint16_t>(colours_.size() - 1);
    }
    colours_.push_back(c);
  }
  return it->second;
}

std::unique_ptr<Canvas> Canvas::crop(const SDL_Rect& rect) const {
  std::unique_ptr<Canvas> piece = create(rect.w, rect.h);
  // A rectangle reaching outside is refused, not clipped as in fill().
  if (!piece || rect.x < 0 || rect.y < 0 || rect.x + rect.w > width_ || rect.y + rect.h > height_)
    return nullptr;
  for (int y = 0; y < rect.h; ++y)
    std::memcpy(piece->row(y), row(rect.y + y) + rect.x,
                static_cast<size_t>(rect.w) * sizeof(uint16_t));
  // The copied ids need the whole colour table to keep their meaning. Colours the piece does not
  // show cover no pixels, so merging them costs nothing and they go first.
  piece->colours_ = colours_;
  piece->ids_ = ids_;
  return piece;
}

void Canvas::fill(const SDL_Rect& rect, Colour c) {
  // Right and bottom edges are exclusive: x = -3 with a width of 5 fills columns 0 and 1. An empty
  // result returns before idOf(), so it uses up no colour.
  const int x0 = std::max(rect.x, 0), x1 = std::min(rect.x + rect.w, width_);
  const int y0 = std::max(rect.y, 0), y1 = std::min(rect.y + rect.h, height_);
  if (x1 <= x0 || y1 <= y0) return;
  const uint16_t id = idOf(c);
  const SDL_Rect clipped{x0, y0, x1 - x0, y1 - y0};
  SDL_FillRect(view_.get(), &clipped, id);
}

void Canvas::drawText(SDL_Surface* text, SDL_Rect at, SDL_Rect clip) {
  if (!text || text->format->BytesPerPixel != 1 || !text->format->palette) return;
  const SDL_Color ink = text->format->palette->colors[1];
  const uint16_t id = idOf(Colour{ink.r, ink.g, ink.b});
  // The size comes from the text surface; only the position of `at` counts.
  const int x0 = std::max({at.x, clip.x, 0});
  const int x1 = std::min({at.x + text->w, clip.x + clip.w, width_});
  const int y0 = std::max({at.y, clip.y, 0});
  const int y1 = std::min({at.y + text->h, clip.y + clip.h, height_});
  for (int y = y0; y < y1; ++y) {
    const auto* source = static_cast<const uint8_t*>(text->pixels) + (y - at.y) * text->pitch;
    uint16_t* to = row(y);
    for (int x = x0; x < x1; ++x)
      if (source[x - at.x] != 0) to[x] = id;
  }
}

std::optional<Colour> Canvas::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return std::nullopt;
  const uint16_t id = row(y)[x];
  if (id == kClear) return std::nullopt;
  return colours_[id];
}

// If the picture cannot be allocated, the painted pixels stay as they were.
Surface Canvas::release() {
  // How many pixels each colour covers, counted by runs.
  const size_t n = colours_.size();
  std::vector<uint64_t> covered(n, 0);
  for (int y = 0; y < height_; ++y) {
    const uint16_t* from = row(y);
    const uint16_t* const end = from + width_;
    while (from != end) {
      const uint16_t* run = from + 1;
      while (run != end && *run == *from) ++run;
      covered[*from] += static_cast<uint64_t>(run - from);
      from = run;
    }
  }
  // While too many colours are left, the one whose merge into its nearest costs least (pixels
  // times squared distance) is drawn with that one: near twins go first, rare far colours stay.
  std::vector<size_t> into(n), nearest(n, 0);
  for (size_t i = 0; i < n; ++i) into[i] = i;
  // Looks only at colours still standing and starts at 1, so nothing is merged into clear. On a
  // tie the lower id wins.
  auto findNearest = [&](size_t i) {
    int best = std::numeric_limits<int>::max();
    for (size_t k = 1; k < n; ++k) {
      if (k == i || into[k] != k) continue;
      const int d = distance2(colours_[i], colours_[k]);
      if (d < best) best = d, nearest[i] = k;
    }
  };
  size_t left = n - 1;
  if (left > kEntries)
    for (size_t i = 1; i < n; ++i) findNearest(i);
  while (left > kEntries) {
    size_t cheapest = 1;
    double cost = std::numeric_limits<double>::max();
    for (size_t i = 1; i < n; ++i) {
      if (into[i] != i) continue;
      // Ten pixels at squared distance 12 cost 120, two pixels at 75 cost 150: the ten are merged
      // first.
      const double c =
          static_cast<double>(covered[i]) * distance2(colours_[i], colours_[nearest[i]]);
      if (c < cost) cost = c, cheapest = i;
    }
    const size_t target = nearest[cheapest];
    into[cheapest] = target;
    // The target takes over the pixels, which makes it dearer to merge later.
    covered[target] += covered[cheapest];
    --left;
    // Only colours that pointed at the one just merged need a new search; for the others the
    // nearest is still standing.
    for (size_t i = 1; i < n; ++i)
      if (into[i] == i && nearest[i] == cheapest) findNearest(i);
  }
  // Entries in the order the colours were first used, so the same painting gives the same file.
  std::vector<uint8_t> entry(n, 0);
  std::vector<SDL_Color> palette(kEntries + 1, SDL_Color{0, 0, 0, 0});
  uint8_t next = 1;
  for (size_t i = 1; i < n; ++i) {
    if (into[i] != i) continue;
    palette[next] = SDL_Color{colours_[i].r, colours_[i].g, colours_[i].b, 255};
    // With 255 colours `next` wraps to 0 after the last one, when it is no longer used.
    entry[i] = next++;
  }
  worstMiss_ = 0;
  for (size_t i = 1; i < n; ++i) {
    // A target may itself have been merged later, so the chain is followed to the colour that was
    // kept.
    size_t kept = i;
    while (into[kept] != kept) kept = into[kept];
    entry[i] = entry[kept];
    worstMiss_ =
        std::max(worstMiss_,
                 static_cast<int>(std::lround(std::sqrt(distance2(colours_[i], colours_[kept])))));
  }

  Surface s(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 8, SDL_PIXELFORMAT_INDEX8));
  if (!s) return s;
  SDL_SetPaletteColors(s->format->palette, palette.data(), 0, static_cast<int>(palette.size()));
  for (int y = 0; y < height_; ++y) {
    uint8_t* to = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
    const uint16_t* from = row(y);
    const uint16_t* const end = from + width_;
    while (from != end) {  // a run of one colour at a time
      const uint16_t* run = from + 1;
      while (run != end && *run == *from) ++run;
      std::memset(to, entry[*from], static_cast<size_t>(run - from));
      to += run - from;
      from = run;
    }
  }
  // The view points into the pixels, so it goes first. With both sizes at 0, later fills and
  // lookups find nothing to touch.
  view_.reset();
  pixels_.reset();
  width_ = height_ = 0;
  return s;
}

}  // namespace assetgen
