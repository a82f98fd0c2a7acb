#include "LabelLineBreaker.h"

#include <algorithm>

#include "LabelUtf8.h"

namespace eng {
namespace {

// Lets estimated widths that add up to the maximum still fit despite rounding.
constexpr float kSlack = 1e-3f;

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Punctuation that must not begin a line.
bool closesSomething(char32_t c) {
  static constexpr std::u32string_view kClosing =
      U",.!?;:)]}%\u3001\u3002\uff0c\uff0e\uff01\uff1f\uff1b\uff1a\uff09\u3011\u300d\u300f"
      U"\u300b\u3009\u201d\u2019\u2026\u30fc\uff5e";
  return kClosing.find(c) != std::u32string_view::npos;
}

// Punctuation that must not end a line.
bool opensSomething(char32_t c) {
  static constexpr std::u32string_view kOpening =
      U"([{\uff08\u3010\u300c\u300e\u300a\u3008\u201c\u2018";
  return kOpening.find(c) != std::u32string_view::npos;
}

// A run of code points [begin, end) that is laid out as a whole when it fits.
struct Unit {
  size_t begin = 0, end = 0;
  bool space = false;
  float width = 0;
};

// Spaces, words, and single wide characters; a unit that may not start a line joins the one
// before it.
std::vector<Unit> unitsOf(const std::vector<CodePoint>& cps, const std::vector<float>& widths) {
  std::vector<Unit> units;
  for (size_t i = 0; i < cps.size(); ++i) {
    const char32_t c = cps[i].value;
    const bool space = isSpace(c);
    const bool wide = isWideCodePoint(c) && !space;
    bool join = false;
    if (!units.empty() && units.back().space == space) {
      const char32_t prev = cps[i - 1].value;
      join =
          space || closesSomething(c) || opensSomething(prev) || (!wide && !isWideCodePoint(prev));
    }
    if (join) {
      units.back().end = i + 1;
      units.back().width += widths[i];
    } else {
      units.push_back({i, i + 1, space, widths[i]});
    }
  }
  return units;
}

class ParagraphBreaker {
 public:
  ParagraphBreaker(std::string_view text, const std::vector<CodePoint>& cps,
                   const std::vector<float>& widths, float maxWidth, std::vector<LaidLine>* out)
      : text_(text), cps_(cps), widths_(widths), max_(maxWidth), out_(out) {}

  void run() {
    const std::vector<Unit> units = unitsOf(cps_, widths_);
    for (size_t u = 0; u < units.size(); ++u) {
      const Unit& unit = units[u];
      // Spaces opening the paragraph are kept as an indent; others wait to see whether the
      // next word still fits, and vanish where the line breaks.
      if (unit.space && u > 0) {
        if (open_) width_ += unit.width;
        continue;
      }
      if (fits(unit.width)) {
        add(unit.begin, unit.end, unit.width);
        continue;
      }
      if (open_) emit();
      if (fits(unit.width)) {
        add(unit.begin, unit.end, unit.width);
        continue;
      }
      // Longer than a whole line: cut between code points, at least one per line.
      for (size_t i = unit.begin; i < unit.end; ++i) {
        if (open_ && !fits(widths_[i])) emit();
        add(i, i + 1, widths_[i]);
      }
    }
    if (open_ || out_->size() == firstLine_) emit();
  }

 private:
  bool fits(float w) const { return max_ <= 0 || width_ + w <= max_ + kSlack; }

  void add(size_t begin, size_t end, float w) {
    if (!open_) {
      begin_ = begin;
      width_ = 0;
      open_ = true;
    }
    width_ += w;
    end_ = end;
    contentWidth_ = width_;
  }

  void emit() {
    LaidLine line;
    if (open_) {
      const size_t from = cps_[begin_].offset;
      const size_t to = cps_[end_ - 1].offset + cps_[end_ - 1].length;
      line.text = std::string(text_.substr(from, to - from));
      line.width = contentWidth_;
    }
    out_->push_back(std::move(line));
    open_ = false;
    width_ = contentWidth_ = 0;
  }

  std::string_view text_;
  const std::vector<CodePoint>& cps_;
  const std::vector<float>& widths_;
  float max_;
  std::vector<LaidLine>* out_;
  const size_t firstLine_ = out_->size();
  bool open_ = false;
  size_t begin_ = 0, end_ = 0;
  float width_ = 0, contentWidth_ = 0;
};

}  // namespace

std::vector<LaidLine> breakLines(std::string_view text, float maxWidth,
                                 const std::function<float(char32_t)>& advance) {
  std::vector<LaidLine> lines;
  if (text.empty()) return lines;
  size_t start = 0;
  for (;;) {
    // "\r\n", "\n" and a lone "\r" each end a paragraph.
    const size_t nl = text.find_first_of("\r\n", start);
    const std::string_view paragraph =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    const std::vector<CodePoint> cps = decodeUtf8(paragraph);
    std::vector<float> widths(cps.size());
    std::transform(cps.begin(), cps.end(), widths.begin(),
                   [&](const CodePoint& c) { return std::max(0.0f, advance(c.value)); });
    ParagraphBreaker(paragraph, cps, widths, maxWidth, &lines).run();
    if (nl == std::string_view::npos) break;
    start = nl + (text.compare(nl, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

}  // namespace eng
