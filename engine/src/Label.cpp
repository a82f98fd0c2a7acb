/*
 * Lays out text and queues it for drawing, either with a font file and estimated widths or with a
 * bitmap font and its own glyph metrics. Both init functions end in start(), which stores the
 * settings and calls layout(); that breaks the text into lines, records their widths and sets the
 * content size. draw() works from these stored lines, so a change to the text or the line width
 * has to run layout() again.
 */
#include "eng/Label.h"

#include <algorithm>

#include "AutoreleasedInit.h"
#include "LabelBMFont.h"
#include "LabelLineBreaker.h"
#include "LabelUtf8.h"
#include "eng/Files.h"
#include "eng/Log.h"
#include "eng/RenderQueue.h"

namespace eng {
namespace {

// Estimated TrueType metrics, in units of the font size.
constexpr float kWideAdvance = 1.0f;
// At font size 20 a narrow character is taken as 11 wide and a line as 25 high.
constexpr float kNarrowAdvance = 0.55f;
constexpr float kLineHeight = 1.25f;

// Adding 127 rounds to nearest, and 255 leaves the other factor unchanged: 255 and 200 give 200,
// 128 and 128 give 64.
uint8_t multiply(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

}  // namespace

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            float maxLineWidth, TextHAlignment align) {
  return createWithInit<Label>(
      [&](Label* l) { return l->initTTF(text, fontFile, fontSize, maxLineWidth, align); });
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text,
                               TextHAlignment align, float maxLineWidth) {
  return createWithInit<Label>(
      [&](Label* l) { return l->initBMFont(fntFile, text, align, maxLineWidth); });
}

bool Label::initTTF(const std::string& text, const std::string& fontFile, float fontSize,
                    float maxLineWidth, TextHAlignment align) {
  // Written as a negation so that NaN is refused too; fontSize <= 0 would let it through.
  if (!(fontSize > 0)) {
    log("Label: font size %g of '%s' is not positive", fontSize, fontFile.c_str());
    return false;
  }
  const std::string path = Files::instance().fullPathForFilename(fontFile);
  if (path.empty()) {
    log("Label: cannot find font '%s'", fontFile.c_str());
    return false;
  }
  bitmap_ = false;
  face_.reset();
  start(path, fontSize, fontSize * kLineHeight, text, maxLineWidth, align);
  return true;
}

bool Label::initBMFont(const std::string& fntFile, const std::string& text, TextHAlignment align,
                       float maxLineWidth) {
  const std::string path = Files::instance().fullPathForFilename(fntFile);
  if (path.empty()) {
    log("Label: cannot find bitmap font '%s'", fntFile.c_str());
    return false;
  }
  // Loaded into a local first, so a failure returns before any field of the label has changed.
  std::shared_ptr<const BMFontFace> face = loadBMFont(path);
  if (!face) return false;
  // Set together with a face that is not null, which layout() and drawGlyphs() rely on when they
  // use face_ unchecked.
  bitmap_ = true;
  face_ = std::move(face);
  start(path, face_->size, face_->lineHeight, text, maxLineWidth, align);
  return true;
}

void Label::start(const std::string& fontPath, float fontSize, float lineHeight,
                  const std::string& text, float maxLineWidth, TextHAlignment align) {
  fontFile_ = fontPath;
  fontSize_ = fontSize;
  lineHeight_ = lineHeight;
  maxLineWidth_ = maxLineWidth;
  align_ = align;
  text_ = text;
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  layout();
}

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  layout();
}

void Label::setMaxLineWidth(float w) {
  maxLineWidth_ = w;
  layout();
}

// Needs no new layout: alignment affects neither line breaks nor size, and lineStartX() reads it
// at each draw.
void Label::setAlignment(TextHAlignment a) { align_ = a; }

float Label::advanceOf(char32_t codePoint) const {
  if (bitmap_) {
    const BMFontGlyph* g = face_ ? face_->glyph(codePoint) : nullptr;
    // An unknown glyph takes no width, which matches drawGlyphs(), where it is skipped without
    // moving x.
    return g ? g->xAdvance : 0;
  }
  return fontSize_ * (isWideCodePoint(codePoint) ? kWideAdvance : kNarrowAdvance);
}

void Label::layout() {
  lines_.clear();
  lineWidths_.clear();
  for (LaidLine& line :
       breakLines(text_, maxLineWidth_, [this](char32_t c) { return advanceOf(c); })) {
    lines_.push_back(std::move(line.text));
    lineWidths_.push_back(line.width);
  }
  // The content is as wide as the widest line, not as maxLineWidth_.
  float width = 0;
  for (float w : lineWidths_) width = std::max(width, w);
  setContentSize(Size(width, lineHeight_ * static_cast<float>(lines_.size())));

  if (bitmap_) {
    // Missing glyphs are gathered into one message per layout, not one per character or per draw.
    // Line breaks are left out, as they need no glyph.
    size_t unknown = 0;
    char32_t first = 0;
    for (const CodePoint& c : decodeUtf8(text_)) {
      if (c.value == '\n' || c.value == '\r' || face_->glyph(c.value)) continue;
      if (unknown++ == 0) first = c.value;
    }
    if (unknown > 0)
      log("Label: '%s' has no glyph for %zu character(s) of \"%s\" (first U+%04X); skipped",
          fontFile_.c_str(), unknown, text_.c_str(), static_cast<unsigned>(first));
  }
}

float Label::lineStartX(size_t line) const {
  // Lines align within the widest one: with widths 80 and 50, the second starts at 0, 15 or 30 for
  // left, centre or right.
  const float spare = contentSize_.width - lineWidths_[line];
  switch (align_) {
    case TextHAlignment::LEFT:
      return 0;
    case TextHAlignment::CENTER:
      return spare / 2;
    case TextHAlignment::RIGHT:
      return spare;
  }
  return 0;
}

void Label::draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) {
  // The text colour is tinted by the node's colour, and its alpha is scaled by the opacity passed
  // in.
  const Color4B tint(multiply(textColor_.r, color_.r), multiply(textColor_.g, color_.g),
                     multiply(textColor_.b, color_.b), multiply(textColor_.a, opacity));
  if (bitmap_) {
    drawGlyphs(queue, toWorld, tint);
    return;
  }
  // Lines run down from the top of the content rectangle.
  for (size_t i = 0; i < lines_.size(); ++i) {
    // An empty line draws nothing but keeps its height, since y comes from the line number.
    if (lines_[i].empty()) continue;
    // This is the bottom edge of the line: two lines of height 25 lie at y 25 and 0.
    const float y = contentSize_.height - lineHeight_ * static_cast<float>(i + 1);
    queue.addText(toWorld, Rect(lineStartX(i), y, lineWidths_[i], lineHeight_), lines_[i],
                  fontFile_, fontSize_, tint, this);
  }
}

void Label::drawGlyphs(RenderQueue& queue, const AffineTransform& toWorld, const Color4B& tint) {
  for (size_t i = 0; i < lines_.size(); ++i) {
    const float top = contentSize_.height - lineHeight_ * static_cast<float>(i);
    float x = lineStartX(i);
    for (const CodePoint& c : decodeUtf8(lines_[i])) {
      const BMFontGlyph* g = face_->glyph(c.value);
      if (!g) continue;
      const Size size = g->rect.size;
      // A glyph without an area, as a space may be, queues no image but still moves x on below.
      if (size.width > 0 && size.height > 0) {
        // yOffset counts down from the top of the line, while the image is placed by its lower
        // edge: top 50, offset 4 and height 20 put it at y 26.
        const AffineTransform at =
            toWorld * AffineTransform{1, 0, 0, 1, x + g->xOffset, top - g->yOffset - size.height};
        queue.addImage(at, size, face_->pageImage, g->rect, false, tint, this);
      }
      x += g->xAdvance;
    }
  }
}

}  // namespace eng
