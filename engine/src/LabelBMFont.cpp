/*
 * Turns the text of a bitmap font description into a face of glyph rectangles and checks them
 * against the page image. loadBMFont passes the file's text to parseBMFont, which makes a Record
 * of each line and copies the fields it knows into the face. Records only hold views into that
 * text, so it must outlive them, while the face keeps its own copies. The glyph bounds are checked
 * last, because the page size is known only once the texture is loaded.
 */
#include "LabelBMFont.h"

#include <charconv>
#include <optional>
#include <utility>
#include <vector>

#include "eng/Files.h"
#include "eng/Log.h"
#include "eng/Texture.h"

namespace eng {
namespace {

constexpr long kMaxCodePoint = 0x10FFFF;

// One record: its name and its key=value pairs (values may be quoted and hold spaces).
struct Record {
  std::string_view name;
  std::vector<std::pair<std::string_view, std::string_view>> fields;

  // When a key is repeated, the first one counts.
  std::optional<std::string_view> text(std::string_view key) const {
    for (const auto& [k, v] : fields)
      if (k == key) return v;
    return std::nullopt;
  }
  // The whole value must be a decimal integer that fits a long: "12" gives 12, while "12px",
  // "1.5", "+3" and an empty value give nullopt, just as a missing key does.
  std::optional<long> number(std::string_view key) const {
    const auto v = text(key);
    if (!v) return std::nullopt;
    long n = 0;
    auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
    if (ec != std::errc() || ptr != v->data() + v->size()) return std::nullopt;
    return n;
  }
};

// Counting '\r' as a blank keeps it out of names and unquoted values when lines end in "\r\n".
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Has no failure result: a blank line gives an empty name, which parseBMFont matches to nothing.
// The line `page id=0 file="a b.png"` gives the name page and the fields id = 0 and file = a
// b.png, without the quotes.
Record parseRecord(std::string_view line) {
  Record r;
  size_t i = 0;
  const auto skipBlanks = [&] {
    while (i < line.size() && isBlank(line[i])) ++i;
  };
  skipBlanks();
  const size_t nameStart = i;
  while (i < line.size() && !isBlank(line[i])) ++i;
  r.name = line.substr(nameStart, i - nameStart);
  // Each pass consumes at least one character, as even a leading '=' is taken as an empty key, so
  // malformed text cannot stall the loop.
  for (;;) {
    skipBlanks();
    if (i >= line.size()) break;
    const size_t keyStart = i;
    while (i < line.size() && line[i] != '=' && !isBlank(line[i])) ++i;
    const std::string_view key = line.substr(keyStart, i - keyStart);
    if (i >= line.size() || line[i] != '=') continue;  // a bare word: ignored
    ++i;
    std::string_view value;
    if (i < line.size() && line[i] == '"') {
      const size_t close = line.find('"', i + 1);
      const size_t end = close == std::string_view::npos ? line.size() : close;
      // An unclosed quote takes the rest of the line. If the opening quote is the last character,
      // the value is empty, since substr accepts a start equal to the size.
      value = line.substr(i + 1, end - i - 1);
      i = close == std::string_view::npos ? line.size() : close + 1;
    } else {
      const size_t valueStart = i;
      while (i < line.size() && !isBlank(line[i])) ++i;
      value = line.substr(valueStart, i - valueStart);
    }
    r.fields.emplace_back(key, value);
  }
  return r;
}

// A "char" record; false with `why` set when it cannot be used.
bool readGlyph(const Record& r, char32_t* id, BMFontGlyph* g, const char** why) {
  const auto cid = r.number("id"), x = r.number("x"), y = r.number("y"), w = r.number("width"),
             h = r.number("height"), adv = r.number("xadvance");
  if (!cid || !x || !y || !w || !h || !adv) {
    *why = "a required number is missing or unreadable";
    return false;
  }
  // Zero width and height pass, and a negative xadvance is allowed. The far edges are left to
  // loadBMFont.
  if (*cid < 0 || *cid > kMaxCodePoint || *x < 0 || *y < 0 || *w < 0 || *h < 0) {
    *why = "a value is out of range";
    return false;
  }
  // A char without a readable page number counts as being on page 0.
  if (r.number("page").value_or(0) != 0) {
    *why = "only page 0 is supported";
    return false;
  }
  *id = static_cast<char32_t>(*cid);
  g->rect = Rect(static_cast<float>(*x), static_cast<float>(*y), static_cast<float>(*w),
                 static_cast<float>(*h));
  g->xOffset = static_cast<float>(r.number("xoffset").value_or(0));
  g->yOffset = static_cast<float>(r.number("yoffset").value_or(0));
  g->xAdvance = static_cast<float>(*adv);
  return true;
}

bool refuse(std::string* error, const char* reason) {
  *error = reason;
  return false;
}

}  // namespace

bool parseBMFont(std::string_view text, const std::string& source, BMFontFace* out,
                 std::string* error) {
  BMFontFace face;
  bool haveCommon = false;
  size_t lineNo = 0;
  for (size_t start = 0; start < text.size();) {
    // A last line without '\n' ends at the text's end; start then lies beyond the size and the
    // loop stops.
    size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) nl = text.size();
    const std::string_view line = text.substr(start, nl - start);
    start = nl + 1;
    ++lineNo;
    const Record r = parseRecord(line);
    if (r.name == "info") {
      face.size = static_cast<float>(r.number("size").value_or(0));
    } else if (r.name == "common") {
      const auto height = r.number("lineHeight");
      if (!height || *height <= 0) return refuse(error, "'common' has no positive lineHeight");
      face.lineHeight = static_cast<float>(*height);
      face.base = static_cast<float>(r.number("base").value_or(*height));
      haveCommon = true;
    } else if (r.name == "page") {
      const auto file = r.text("file");
      // Unlike a char's page, a missing id here does not count as 0, so such a line names no page.
      if (r.number("id").value_or(-1) == 0 && file && !file->empty())
        face.pageFile = std::string(*file);
    } else if (r.name == "char") {
      // A later char line with the same id replaces the earlier glyph; a rejected line leaves it
      // in place.
      char32_t id = 0;
      BMFontGlyph g;
      const char* why = "";
      if (readGlyph(r, &id, &g, &why))
        face.glyphs[id] = g;
      else
        log("Label: skipping line %zu of '%s': %s", lineNo, source.c_str(), why);
    }
  }
  if (!haveCommon) return refuse(error, "no 'common' line");
  if (face.pageFile.empty()) return refuse(error, "no page 0 file");
  if (face.glyphs.empty()) return refuse(error, "no glyphs");
  // Done after the loop so that "info" and "common" may come in either order.
  if (face.size <= 0) face.size = face.lineHeight;
  *out = std::move(face);
  return true;
}

std::shared_ptr<const BMFontFace> loadBMFont(const std::string& fntPath) {
  auto face = std::make_shared<BMFontFace>();
  std::string error;
  if (!parseBMFont(Files::instance().getStringFromFile(fntPath), fntPath, face.get(), &error)) {
    log("Label: cannot read bitmap font '%s': %s", fntPath.c_str(), error.c_str());
    return nullptr;
  }
  // The parse has ensured that pageFile is not empty. An unresolved path skips the texture cache
  // and ends in the same failure as an image that does not load.
  face->pageImage =
      Files::instance().fullPathForFilename(Files::directoryOf(fntPath) + face->pageFile);
  Texture2D* page =
      face->pageImage.empty() ? nullptr : TextureCache::getInstance().addImage(face->pageImage);
  if (!page) {
    log("Label: bitmap font '%s' has no readable page '%s'", fntPath.c_str(),
        face->pageFile.c_str());
    return nullptr;
  }
  const Size& pixels = page->getContentSize();
  for (auto it = face->glyphs.begin(); it != face->glyphs.end();) {
    const Rect& r = it->second.rect;
    // Touching the edge is allowed: on a page 256 wide, a glyph at x 250 may be 6 wide but not 7.
    if (r.getMaxX() > pixels.width || r.getMaxY() > pixels.height) {
      log("Label: glyph %u of '%s' reaches outside its page", static_cast<unsigned>(it->first),
          fntPath.c_str());
      it = face->glyphs.erase(it);
    } else {
      ++it;
    }
  }
  return face;
}

}  // namespace eng
