/*
 * Parses texture-atlas plists into rows that the frame cache can use. The XML is walked as key
 * elements followed by their values, and geometry strings go through a small scanner that accepts
 * nothing but the expected form. Faults in the document as a whole end the parse with an error,
 * while a fault in one frame only logs and skips that row. Results are built in locals and handed
 * over on success, so a failed parse leaves the caller's output as it was.
 */
#include "SpriteFramePlist.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>
#include <utility>

#include "eng/Log.h"

namespace eng {
namespace {

// Reads the text forms of plist geometry: numbers, commas and braces, spaces anywhere.
class GeometryScanner {
 public:
  explicit GeometryScanner(std::string_view s) : s_(s) {}
  // On a mismatch only the spaces before it have been consumed.
  bool expect(char c) {
    skipSpaces();
    if (pos_ >= s_.size() || s_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  bool number(float* out) {
    skipSpaces();
    const char* begin = s_.data() + pos_;
    const char* end = s_.data() + s_.size();
    float v = 0;
    auto [ptr, ec] = std::from_chars(begin, end, v);
    // from_chars also reads inf and nan, which would slip through later range checks, so they are
    // refused here.
    if (ec != std::errc() || !std::isfinite(v)) return false;
    pos_ += static_cast<size_t>(ptr - begin);
    *out = v;
    return true;
  }
  // Stops at the first part that fails, when a may already be written; the public parsers
  // therefore scan into a local value.
  bool pair(float* a, float* b) {
    return expect('{') && number(a) && expect(',') && number(b) && expect('}');
  }
  // Lets callers refuse trailing text, such as "{1,2}x".
  bool atEnd() {
    skipSpaces();
    return pos_ == s_.size();
  }

 private:
  void skipSpaces() {
    while (pos_ < s_.size() &&
           (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
      ++pos_;
  }
  std::string_view s_;
  size_t pos_ = 0;
};

// Skips text and other non-element siblings, and gives an empty node at the end.
pugi::xml_node nextElement(pugi::xml_node n) {
  for (n = n.next_sibling(); n && n.type() != pugi::node_element; n = n.next_sibling()) {
  }
  return n;
}

// The value element following <key>name</key> in a <dict>, or an empty node.
pugi::xml_node valueOf(pugi::xml_node dict, const char* name) {
  // Looks at direct children only and takes the first match, so a repeated key has no effect.
  for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
    if (std::strcmp(k.child_value(), name) == 0) return nextElement(k);
  return {};
}

bool refuse(const char** why, const char* reason) {
  *why = reason;
  return false;
}

bool refuse(std::string* error, std::string reason) {
  *error = std::move(reason);
  return false;
}

// An empty node matches no name, so a missing value fails the same test as one of the wrong type.
bool isNamed(pugi::xml_node n, const char* name) { return n && std::strcmp(n.name(), name) == 0; }

// One row of "frames"; false with `why` set when it cannot be used.
bool readFrameRow(pugi::xml_node dict, AtlasFrameRow* row, const char** why) {
  // A key with no value of its own is followed by the next key element, which is refused here too.
  if (!isNamed(dict, "dict")) return refuse(why, "the entry is not a dict");
  pugi::xml_node frame = valueOf(dict, "frame");
  Rect upright;
  if (!isNamed(frame, "string") || !parsePlistRect(frame.child_value(), &upright))
    return refuse(why, "no readable 'frame' rectangle");
  if (upright.origin.x < 0 || upright.origin.y < 0 || !(upright.size.width > 0) ||
      !(upright.size.height > 0))
    return refuse(why, "'frame' is empty or negative");

  pugi::xml_node rotated = valueOf(dict, "rotated");
  // A missing entry means not rotated; anything present must be true or false.
  if (rotated && !isNamed(rotated, "true") && !isNamed(rotated, "false"))
    return refuse(why, "'rotated' is not a boolean");
  row->rotated = isNamed(rotated, "true");
  // The frame rectangle gives the frame's upright size; turned pixels are stored sideways.
  row->stored =
      row->rotated ? Rect(upright.origin, Size(upright.size.height, upright.size.width)) : upright;

  row->offset = Vec2();
  if (pugi::xml_node offset = valueOf(dict, "offset")) {
    if (!isNamed(offset, "string") || !parsePlistPoint(offset.child_value(), &row->offset))
      return refuse(why, "'offset' cannot be read");
  }

  // Without a sourceSize the frame counts as untrimmed.
  row->originalSize = upright.size;
  if (pugi::xml_node source = valueOf(dict, "sourceSize")) {
    Vec2 s;
    if (!isNamed(source, "string") || !parsePlistPoint(source.child_value(), &s))
      return refuse(why, "'sourceSize' cannot be read");
    // Trimming can only make a frame smaller, so a source below the upright size contradicts the
    // row. Upright sizes are compared, before any turn.
    if (s.x < upright.size.width || s.y < upright.size.height)
      return refuse(why, "'sourceSize' is smaller than the frame");
    row->originalSize = Size(s.x, s.y);
  }
  return true;
}

}  // namespace

bool parsePlistPoint(std::string_view text, Vec2* out) {
  GeometryScanner s(text);
  Vec2 p;
  if (!s.pair(&p.x, &p.y) || !s.atEnd()) return false;
  *out = p;
  return true;
}

bool parsePlistRect(std::string_view text, Rect* out) {
  GeometryScanner s(text);
  Rect r;
  // Reads the outer brace, the origin pair, a comma, the size pair and the closing brace. Signs
  // are not checked here; readFrameRow does that.
  if (!s.expect('{') || !s.pair(&r.origin.x, &r.origin.y) || !s.expect(',') ||
      !s.pair(&r.size.width, &r.size.height) || !s.expect('}') || !s.atEnd())
    return false;
  *out = r;
  return true;
}

bool parseAtlasPlist(std::string_view xml, const std::string& source, AtlasPlist* out,
                     std::string* error) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  if (!parsed) return refuse(error, std::string("not XML: ") + parsed.description());
  pugi::xml_node root = doc.child("plist").child("dict");
  if (!root) return refuse(error, "no <plist><dict>");

  AtlasPlist atlas;
  if (pugi::xml_node meta = valueOf(root, "metadata"); isNamed(meta, "dict")) {
    if (pugi::xml_node format = valueOf(meta, "format")) {
      // Text that is not there becomes -1 and is refused, but a plist with no format entry at all
      // is accepted.
      const int f = format.text().as_int(-1);
      if (f != 1 && f != 2) return refuse(error, "unsupported atlas format");
    }
    if (pugi::xml_node tex = valueOf(meta, "textureFileName"); isNamed(tex, "string"))
      atlas.textureFileName = tex.child_value();
  }

  pugi::xml_node frames = valueOf(root, "frames");
  // The metadata is optional, but this dict is not. It may be empty, which gives an atlas without
  // rows.
  if (!isNamed(frames, "dict")) return refuse(error, "no 'frames' dict");
  for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
    AtlasFrameRow row;
    row.name = k.child_value();
    const char* why = "";
    if (row.name.empty()) {
      why = "the frame has no name";
    } else if (readFrameRow(nextElement(k), &row, &why)) {
      atlas.frames.push_back(std::move(row));
      // Passes over the log line below, which only rejected rows reach.
      continue;
    }
    log("SpriteFrameCache: skipping frame '%s' of '%s': %s", row.name.c_str(), source.c_str(), why);
  }
  *out = std::move(atlas);
  return true;
}

}  // namespace eng
