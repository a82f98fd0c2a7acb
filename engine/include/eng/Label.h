// Text labels: TrueType (font file, size, colour, optional maximum line width with wrapping)
// and bitmap fonts (".fnt" files with their glyph atlas). Both keep their text readable for
// tests and automation.
//
// TrueType text is not rasterised here (the window backend renders Text commands); lines are
// laid out with estimated metrics: a wide (CJK) character is fontSize across, any other 0.55 of
// it, and a line 1.25 fontSize high. Lines wrap at maxLineWidth at spaces or next to wide
// characters, and at "\n".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "eng/Node.h"

namespace eng {

enum class TextHAlignment { LEFT, CENTER, RIGHT };

struct BMFontFace;

class Label : public Node {
 public:
  // Null when the font file cannot be found. `maxLineWidth` 0: no wrapping.
  static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                              float maxLineWidth = 0, TextHAlignment align = TextHAlignment::LEFT);
  // Null when the ".fnt" file or its page image cannot be read. Characters the font has no
  // glyph for are skipped.
  static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                 TextHAlignment align = TextHAlignment::LEFT,
                                 float maxLineWidth = 0);

  bool initTTF(const std::string& text, const std::string& fontFile, float fontSize,
               float maxLineWidth, TextHAlignment align);
  bool initBMFont(const std::string& fntFile, const std::string& text, TextHAlignment align,
                  float maxLineWidth);

  virtual void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  // Multiplied with the node's colour; its alpha with the displayed opacity.
  void setTextColor(const Color4B& c) { textColor_ = c; }
  const Color4B& getTextColor() const { return textColor_; }
  void setMaxLineWidth(float w);
  float getMaxLineWidth() const { return maxLineWidth_; }
  void setAlignment(TextHAlignment a);
  float getFontSize() const { return fontSize_; }
  float getLineHeight() const { return lineHeight_; }
  // The resolved font file (".ttf", or ".fnt" for bitmap fonts).
  const std::string& getFontFile() const { return fontFile_; }
  bool isBMFont() const { return bitmap_; }
  // Lines after wrapping, as laid out, and their widths.
  const std::vector<std::string>& getLines() const { return lines_; }
  const std::vector<float>& getLineWidths() const { return lineWidths_; }

  std::string getTypeName() const override { return "Label"; }
  std::string getDisplayText() const override { return text_; }
  void draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) override;

 private:
  // What both kinds of label set up once their font is known, then the first layout.
  void start(const std::string& fontPath, float fontSize, float lineHeight, const std::string& text,
             float maxLineWidth, TextHAlignment align);
  void layout();
  float advanceOf(char32_t codePoint) const;
  float lineStartX(size_t line) const;
  void drawGlyphs(RenderQueue& queue, const AffineTransform& toWorld, const Color4B& tint);

  std::string text_, fontFile_;
  float fontSize_ = 0, maxLineWidth_ = 0, lineHeight_ = 0;
  TextHAlignment align_ = TextHAlignment::LEFT;
  bool bitmap_ = false;
  Color4B textColor_;
  std::shared_ptr<const BMFontFace> face_;  // bitmap fonts only
  std::vector<std::string> lines_;
  std::vector<float> lineWidths_;
};

}  // namespace eng
