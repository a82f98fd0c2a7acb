/*
 * Reads the art manifest line by line into typed entries and records a diagnostic for a line it
 * refuses. parse hands each line to parseLine, which passes part lines on to parsePart and
 * otherwise splits the words into positional and key=value arguments and runs the keyword's
 * branch. The branches share files_ and frameNames_, where produced names are claimed, so a line
 * is checked before it claims anything. The order of lines matters: currentAtlas_ ties a frame to
 * the atlas above it, and last_ ties part lines to the picture above them.
 */
#include "assetgen/Manifest.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "assetgen/Symbols.h"
#include "assetgen/TextLines.h"

namespace assetgen {
namespace {

// The limit for sides and for X and Y. It also keeps the arithmetic within int: the longest
// checkerboard side is 4096 * 4096 = 16777216.
constexpr int kMaxSide = 4096;

bool endsWith(std::string_view s, std::string_view tail) {
  // The length test has to come first: for a shorter string the subtraction would wrap around and
  // substr would throw.
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Words are separated by spaces or tabs; a double-quoted run belongs to its word, spaces and
// all (an unclosed quote runs to the end of the line).
std::vector<std::string_view> splitWords(std::string_view line) {
  // The words are views into the manifest text, so whatever an entry keeps must be copied into a
  // string.
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
      // i moves on before the test, so at an opening quote it already stands behind it and find
      // returns the closing one. In a="b c"d e the jump lands on d, giving the words a="b c"d and
      // e; the quotes stay in for unquote to remove.
      if (line[i++] != '"') continue;
      const size_t close = line.find('"', i);
      i = close == std::string_view::npos ? line.size() : close + 1;
    }
    // Blanks at the end of the line leave i == start. Without this test they would yield an empty
    // word, and splitArguments reads a word's first character unchecked.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// A word with its quotes taken off and "\n" turned into a line break; null when a quote is
// left open.
std::optional<std::string> unquote(std::string_view word) {
  std::string out;
  bool quoted = false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (word[i] == '"') {
      // Quotes may open and close in the middle of a word: ab" c"d becomes ab cd.
      quoted = !quoted;
    } else if (word[i] == '\\' && i + 1 < word.size() && word[i + 1] == 'n') {
      // This works inside and outside quotes. A backslash before another character stays in the
      // text as it is.
      out += '\n';
      ++i;
    } else {
      out += word[i];
    }
  }
  if (quoted) return std::nullopt;
  return out;
}

bool parseInt(std::string_view s, int lo, int hi, int* out) {
  int v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole word has to be the number: "12px" leaves ptr short of the end, while an empty word
  // or an overflow sets ec. *out is written only on success.
  if (ec != std::errc() || ptr != s.data() + s.size() || v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool parseReal(std::string_view s, double* out) {
  double v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars also reads "inf" and "nan", and those would pass a comparison such as duration <=
  // 0, so they are refused here.
  if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

bool parseSize(std::string_view s, int* w, int* h) {
  // "64x32" gives 64 and 32; a missing side is an empty string, which parseInt refuses. *w may
  // already be set when the height fails, so a caller must drop both on false.
  const size_t x = s.find('x');
  return x != std::string_view::npos && parseInt(s.substr(0, x), 1, kMaxSide, w) &&
         parseInt(s.substr(x + 1), 1, kMaxSide, h);
}

// "X,Y" with both at least 0.
bool parsePlace(std::string_view s, int* x, int* y) {
  const size_t comma = s.find(',');
  return comma != std::string_view::npos && parseInt(s.substr(0, comma), 0, kMaxSide, x) &&
         parseInt(s.substr(comma + 1), 0, kMaxSide, y);
}

// "X,Y,WxH".
bool parseBox(std::string_view s, Box* box) {
  // The last comma parts the place from the size: "10,20,30x40" splits into "10,20" and "30x40".
  const size_t comma = s.rfind(',');
  return comma != std::string_view::npos && parsePlace(s.substr(0, comma), &box->x, &box->y) &&
         parseSize(s.substr(comma + 1), &box->width, &box->height);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool parseColour(std::string_view s, Colour* out) {
  if (s.size() != 7 || s[0] != '#') return false;
  uint8_t v[3];
  for (int i = 0; i < 3; ++i) {
    // The digit pairs start at indexes 1, 3 and 5. For "#1A0000" the first pair gives 1 * 16 + 10
    // = 26.
    const int hi = hexDigit(s[1 + 2 * i]), lo = hexDigit(s[2 + 2 * i]);
    if (hi < 0 || lo < 0) return false;
    v[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  *out = Colour{v[0], v[1], v[2]};
  return true;
}

// The words after the keyword and path: positional ones in order, key=value ones by key.
struct Arguments {
  std::vector<std::string_view> positional;
  // std::less<> lets find and count take a string_view without building a string for it.
  std::map<std::string, std::string_view, std::less<>> named;
  // Stays empty while no repeated key is seen; named keeps the value given first.
  std::string duplicateKey;
};

Arguments splitArguments(const std::vector<std::string_view>& words, size_t from) {
  Arguments a;
  for (size_t i = from; i < words.size(); ++i) {
    const size_t eq = words[i].find('=');
    // A word that starts with '#' stands for a colour and stays positional even if it holds an
    // '='.
    if (eq == std::string_view::npos || words[i][0] == '#') {
      a.positional.push_back(words[i]);
      continue;
    }
    // Only the first '=' splits the word, so chars=1=2 has the value 1=2.
    std::string key(words[i].substr(0, eq));
    if (!a.named.emplace(key, words[i].substr(eq + 1)).second) a.duplicateKey = key;
  }
  return a;
}

std::string stemOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder, so "v1.2/num" has no extension and comes back
  // whole.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

}  // namespace

bool Manifest::isSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    // Whole parts are compared: "a..b" passes, "a/../b" does not, and "a//b" fails on its empty
    // middle part.
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  // The cast matters where char is signed: the bytes of a UTF-8 name would be negative there and
  // count as control characters.
  for (char c : path)
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

Manifest Manifest::parse(std::string_view text) {
  Manifest m;
  // One manifest takes the lines in order, because currentAtlas_ and last_ carry over from line to
  // line.
  forEachLine(text, [&m](std::string_view line, int number) { m.parseLine(line, number); });
  return m;
}

std::optional<Manifest> Manifest::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Null means the file could not be opened; an empty file gives an empty manifest.
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str());
}

// Only records the message. Since it returns nothing, the parsers can write `return fail(...)` to
// report and leave at once; going on instead would still store the entry.
void Manifest::fail(int line, std::string message) {
  diagnostics_.push_back(Diagnostic{line, std::move(message)});
}

// Tests and claims in one step. A line that produces several names must test them all with count
// first, or a refusal halfway would leave some of them taken.
bool Manifest::claimFile(const std::string& path, int line) {
  if (files_.insert(path).second) return true;
  fail(line, "'" + path + "' is already produced by an earlier line");
  return false;
}

bool Manifest::claimFrame(const std::string& name, int line) {
  // The set spans all atlases and also holds the armatures' frames, so a frame name is unique in
  // the whole manifest and not just in its atlas.
  if (frameNames_.insert(name).second) return true;
  fail(line, "frame '" + name + "' is already declared");
  return false;
}

std::set<std::string> Manifest::coveredNames() const {
  // A frame that is also written as a file is in both sets; the union holds it once.
  std::set<std::string> names = files_;
  names.insert(frameNames_.begin(), frameNames_.end());
  return names;
}

Placeholder* Manifest::lastPicture() {
  // last_ says kFrame only after a frame was added to the current atlas, and an atlas line resets
  // last_ before it moves the index, so back() has an element to return. The pointer goes stale
  // once these vectors grow; use it within one line only.
  switch (last_) {
    case Last::kFrame:
      return &atlases_[static_cast<size_t>(currentAtlas_)].frames.back().look;
    case Last::kImage:
      return &images_.back();
    case Last::kNone:
      break;
  }
  return nullptr;
}

void Manifest::parsePart(const std::vector<std::string_view>& words, int number) {
  const std::string keyword(words[0]);
  Placeholder* owner = lastPicture();
  if (!owner)
    return fail(number, "'" + keyword + "' belongs to a frame or image line right above it");
  Part part;
  part.line = number;
  const bool checker = keyword == "checker";
  // These counts include the keyword itself, so the message takes one off. An inset has 3 words
  // or, with a colour, 4; one with 5 is told "takes 2 or 3 words, found 4".
  const size_t fixed = checker ? 6 : keyword == "inset" ? 3 : 4;
  const bool colourAfter = keyword == "inset" || keyword == "symbol";
  if (words.size() != fixed && !(colourAfter && words.size() == fixed + 1)) {
    return fail(number, "'" + keyword + "' takes " + std::to_string(fixed - 1) +
                            (colourAfter ? " or " + std::to_string(fixed) : std::string()) +
                            " words, found " + std::to_string(words.size() - 1));
  }
  if (!parsePlace(words[1], &part.box.x, &part.box.y))
    return fail(number, "bad place '" + std::string(words[1]) + "' (X,Y)");
  if (!parseSize(words[2], &part.box.width, &part.box.height))
    return fail(number, "bad size '" + std::string(words[2]) + "' (WxH, 1 to 4096)");
  auto colourAt = [&](size_t i, Colour* c) {
    if (parseColour(words[i], c)) return true;
    fail(number, "bad colour '" + std::string(words[i]) + "' (#RRGGBB)");
    return false;
  };
  if (keyword == "inset") {
    part.kind = Part::Kind::kInset;
  } else if (keyword == "text" || keyword == "symbol") {
    const std::optional<std::string> text = unquote(words[3]);
    // An open quote and "" are both refused, so a stored text or symbol part has words.
    if (!text || text->empty()) return fail(number, "'" + keyword + "' needs its words");
    part.kind = keyword == "text" ? Part::Kind::kText : Part::Kind::kSymbol;
    part.text = *text;
    if (part.kind == Part::Kind::kSymbol && !Symbols::known(part.text))
      return fail(number, "unknown symbol '" + part.text + "'");
  } else {
    part.kind = Part::Kind::kChecker;
    // A checker's size word counts cells, so it moves to columns and rows and the box is worked
    // out again in pixels: 8x6 cells of 20 make 160 x 120.
    part.columns = part.box.width;
    part.rows = part.box.height;
    int cell = 0;
    Colour first, next;
    if (!parseInt(words[3], 1, kMaxSide, &cell))
      return fail(number, "bad cell size '" + std::string(words[3]) + "'");
    if (!colourAt(4, &first) || !colourAt(5, &next)) return;
    part.box.width = part.columns * cell;
    part.box.height = part.rows * cell;
    part.colour = first;
    part.second = next;
  }
  // The optional colour is the word right after the fixed ones. Without it part.colour stays
  // empty.
  if (colourAfter && words.size() == fixed + 1) {
    Colour c;
    if (!colourAt(fixed, &c)) return;
    part.colour = c;
  }
  // Has to follow the checker's conversion to pixels; before it, cell counts would be held against
  // the picture's size.
  if (!Looks::inside(part.box, owner->width, owner->height))
    return fail(number, "'" + keyword + "' does not lie inside '" + owner->name + "'");
  // A refused part never gets here, and last_ is left alone either way, so the next part line
  // still finds its owner.
  owner->parts.push_back(std::move(part));
}

void Manifest::parseLine(std::string_view line, int number) {
  // Comments and blank lines leave before last_ is reset, so they may stand between a picture and
  // its parts.
  if (line.empty() || line[0] == '#') return;
  const std::vector<std::string_view> words = splitWords(line);
  if (words.empty()) return;
  const std::string keyword(words[0]);
  // Part lines branch off before the reset below, which lets several of them follow one picture.
  if (keyword == "inset" || keyword == "text" || keyword == "symbol" || keyword == "checker")
    return parsePart(words, number);
  last_ = Last::kNone;  // until a picture line proves good, part lines below have no owner
  if (words.size() < 2) return fail(number, "'" + keyword + "' needs a path");
  const std::string path(words[1]);
  if (!isSafePath(path)) return fail(number, "'" + path + "' is not a relative resource path");
  const Arguments args = splitArguments(words, 2);
  if (!args.duplicateKey.empty()) return fail(number, "'" + args.duplicateKey + "' given twice");

  // Checks that only the expected words are present.
  auto expect = [&](size_t positional, std::initializer_list<std::string_view> keys,
                    std::initializer_list<std::string_view> required = {}) {
    if (args.positional.size() != positional) {
      fail(number, "'" + keyword + "' takes " + std::to_string(positional) +
                       " plain word(s) after the path, found " +
                       std::to_string(args.positional.size()));
      return false;
    }
    for (const auto& [key, value] : args.named) {
      bool known = false;
      for (std::string_view k : keys) known = known || key == k;
      if (!known) {
        fail(number, "unknown key '" + key + "' for '" + keyword + "'");
        return false;
      }
    }
    // After this has passed, a branch may use find(key)->second for a required key without testing
    // for end().
    for (std::string_view k : required) {
      if (!args.named.count(k)) {
        fail(number, "'" + keyword + "' needs " + std::string(k) + "=");
        return false;
      }
    }
    return true;
  };
  auto sizeAt = [&](size_t i, int* w, int* h) {
    if (parseSize(args.positional[i], w, h)) return true;
    fail(number, "bad size '" + std::string(args.positional[i]) + "' (WxH, 1 to 4096)");
    return false;
  };
  auto colourOf = [&](std::string_view word, Colour* c) {
    if (parseColour(word, c)) return true;
    fail(number, "bad colour '" + std::string(word) + "' (#RRGGBB)");
    return false;
  };
  auto intKey = [&](std::string_view key, int lo, int hi, int* out) {
    // The key must be present, since the result of find is used unchecked: callers list it as
    // required or look for it first.
    if (parseInt(args.named.find(key)->second, lo, hi, out)) return true;
    fail(number, std::string(key) + "= must be a whole number from " + std::to_string(lo) + " to " +
                     std::to_string(hi));
    return false;
  };
  auto needsSuffix = [&](std::string_view suffix) {
    if (endsWith(path, suffix)) return true;
    fail(number, "'" + path + "' must end in " + std::string(suffix));
    return false;
  };

  if (keyword == "atlas") {
    currentAtlas_ = -1;  // until this line proves good, frames below have no atlas
    if (!expect(0, {})) return;
    if (endsWith(path, ".png") || endsWith(path, ".plist"))
      return fail(number, "an atlas is named without its extension");
    // Both names are tested before either is claimed. An earlier image line for Item/a.png is
    // enough to refuse the atlas Item/a.
    if (files_.count(path + ".png") || files_.count(path + ".plist"))
      return fail(number, "atlas '" + path + "' is already declared");
    claimFile(path + ".png", number);
    claimFile(path + ".plist", number);
    // Taken before push_back, so it is the new entry's index. An index stays good when the vector
    // grows, unlike a pointer.
    currentAtlas_ = static_cast<int>(atlases_.size());
    atlases_.push_back(AtlasEntry{path, {}, number});
    return;
  }
  // The look keys of a frame or image line: its role and what the role draws.
  const std::initializer_list<std::string_view> lookKeys = {"role",  "caption", "symbol",
                                                            "state", "count",   "captionbox"};
  // The caller must have filled in the picture's width and height, because captionbox= is measured
  // against them; the frame and image branches call sizeAt earlier in the same condition. It also
  // relies on expect having required role=.
  auto readLook = [&](Placeholder* p) {
    const RoleRules* rules = Looks::role(args.named.find("role")->second);
    if (!rules) {
      fail(number, "unknown role '" + std::string(args.named.find("role")->second) + "'");
      return false;
    }
    p->role = rules->role;
    auto text = [&](std::string_view key, std::string* out) {
      const auto it = args.named.find(key);
      // A missing key succeeds and leaves the string empty, while a key with an empty value is
      // refused. So from here on an empty string means that the key was not given.
      if (it == args.named.end()) return true;
      const std::optional<std::string> value = unquote(it->second);
      if (value && !value->empty()) {
        *out = *value;
        return true;
      }
      fail(number, std::string(key) + "= is empty or has an open quote");
      return false;
    };
    if (!text("caption", &p->caption) || !text("symbol", &p->symbol)) return false;
    const std::string role(rules->name);
    auto allowed = [&](RoleRules::Need need, const std::string& value, const char* what) {
      if (need == RoleRules::kNever && !value.empty()) {
        fail(number, "a " + role + " has no " + what +
                         (rules->caption == RoleRules::kNever ? " (labels are drawn on it)" : ""));
        return false;
      }
      if (need == RoleRules::kAlways && value.empty()) {
        fail(number, "a " + role + " needs " + what + "=");
        return false;
      }
      // kMaybe passes both tests, with a value or without.
      return true;
    };
    if (!allowed(rules->caption, p->caption, "caption") ||
        !allowed(rules->symbol, p->symbol, "symbol"))
      return false;
    // The role table rates caption and symbol one by one and cannot say that at least one of the
    // two is needed.
    if (p->role == Role::kButton && p->caption.empty() && p->symbol.empty()) {
      fail(number, "a button needs caption= or symbol=");
      return false;
    }
    if (!p->symbol.empty() && !Symbols::known(p->symbol)) {
      fail(number, "unknown symbol '" + p->symbol + "'");
      return false;
    }
    const auto state = args.named.find("state");
    const std::optional<Face> face =
        Looks::face(state == args.named.end() ? std::string_view() : state->second);
    // The plain face fits each role here; the others need the role's flag. A tab with state=down
    // fails because its down flag is false.
    const bool fits = face && (*face == Face::kPlain || (*face == Face::kDown && rules->down) ||
                               ((*face == Face::kOn || *face == Face::kOff) && rules->onOff));
    // !fits has to stay in front: for an unknown state it ends the test before *face reads an
    // empty optional. The switch, which has no plain face, is caught by the second half.
    if (!fits || (p->role == Role::kSwitch && *face == Face::kPlain)) {
      fail(number, "a " + role + " takes " +
                       (p->role == Role::kSwitch ? "state=on or state=off"
                        : rules->onOff           ? "state=on or state=off, or none"
                        : rules->down            ? "state=down or none"
                                                 : "no state="));
      return false;
    }
    p->face = *face;
    if (args.named.count("count")) {
      if (!rules->stars) {
        fail(number, "a " + role + " takes no count=");
        return false;
      }
      // Without the key the count stays 0, a value that cannot be written in the manifest.
      if (!intKey("count", 1, 9, &p->count)) return false;
    }
    if (const auto box = args.named.find("captionbox"); box != args.named.end()) {
      Box b;
      if (!parseBox(box->second, &b) || !Looks::inside(b, p->width, p->height)) {
        fail(number, "captionbox= must be X,Y,WxH inside the picture");
        return false;
      }
      if (p->caption.empty() && p->symbol.empty()) {
        fail(number, "captionbox= places a caption or symbol; there is none");
        return false;
      }
      p->captionBox = b;
    }
    return true;
  };

  if (keyword == "frame") {
    if (currentAtlas_ < 0)
      return fail(number, "frame '" + path + "' has no readable atlas line above it");
    // The third word counts only if it is exactly "file". With another word there, expect asks for
    // 2 plain words and reports 3.
    const bool alsoFile = args.positional.size() == 3 && args.positional[2] == "file";
    if (!expect(alsoFile ? 3 : 2, lookKeys, {"role"}) || !needsSuffix(".png")) return;
    FrameEntry f;
    f.look.name = path;
    f.look.line = number;
    f.alsoFile = alsoFile;
    if (!sizeAt(0, &f.look.width, &f.look.height) ||
        !colourOf(args.positional[1], &f.look.colour) || !readLook(&f.look))
      return;
    // Frame name and file are both tested before the claims, so a line refused for its file does
    // not keep the frame name taken.
    if (frameNames_.count(path)) return fail(number, "frame '" + path + "' is already declared");
    if (alsoFile && files_.count(path))
      return fail(number, "'" + path + "' is already produced by an earlier line");
    claimFrame(path, number);
    if (alsoFile) claimFile(path, number);
    atlases_[static_cast<size_t>(currentAtlas_)].frames.push_back(std::move(f));
    // Set only once the frame is stored, because lastPicture returns the last frame of this atlas.
    last_ = Last::kFrame;
    return;
  }
  if (keyword == "image") {
    if (!expect(2, lookKeys, {"role"}) || !needsSuffix(".png")) return;
    Placeholder p;
    p.name = path;
    p.line = number;
    if (!sizeAt(0, &p.width, &p.height) || !colourOf(args.positional[1], &p.colour) ||
        !readLook(&p))
      return;
    // Claimed after the other checks, so an unreadable image line leaves its path free for a later
    // one.
    if (!claimFile(path, number)) return;
    images_.push_back(std::move(p));
    last_ = Last::kImage;
    return;
  }
  if (keyword == "fnt") {
    if (!expect(2, {"chars"}, {"chars"}) || !needsSuffix(".fnt")) return;
    BitmapFontEntry f;
    f.path = path;
    f.line = number;
    f.chars = std::string(args.named.find("chars")->second);
    if (!parseInt(args.positional[0], 4, 256, &f.size))
      return fail(number, "bad glyph size '" + std::string(args.positional[0]) + "' (4 to 256)");
    if (!colourOf(args.positional[1], &f.colour)) return;
    if (f.chars.empty()) return fail(number, "chars= is empty");
    // The glyph picture shares the font's stem: num.fnt claims num.png too.
    const std::string page = stemOf(path) + ".png";
    if (files_.count(path) || files_.count(page))
      return fail(number, "'" + path + "' or its page is already produced by an earlier line");
    claimFile(path, number);
    claimFile(page, number);
    fonts_.push_back(std::move(f));
    return;
  }
  if (keyword == "particle") {
    // The colour is the only plain word and may be left out. With two or more words this is false,
    // and expect reports them against 0.
    const bool hasColour = args.positional.size() == 1;
    if (!expect(hasColour ? 1 : 0, {"texture", "kind", "duration"}, {"texture"}) ||
        !needsSuffix(".plist"))
      return;
    ParticleEntry p;
    p.path = path;
    p.line = number;
    p.texture = std::string(args.named.find("texture")->second);
    // The texture is named from the plist's folder: fx/a.plist with b.png is checked as fx/b.png.
    // As ".." is refused, it lies in that folder or below.
    if (!isSafePath(directoryPart(path) + p.texture))
      return fail(number, "texture '" + p.texture + "' is not a relative resource path");
    if (auto k = args.named.find("kind"); k != args.named.end()) {
      if (k->second == "fire") {
        p.kind = ParticleKind::kFire;
      } else if (k->second == "snow") {
        p.kind = ParticleKind::kSnow;
      } else if (k->second == "spark") {
        p.kind = ParticleKind::kSpark;
      } else {
        return fail(number, "kind= must be fire, snow or spark");
      }
    }
    if (auto d = args.named.find("duration"); d != args.named.end()) {
      // Zero and negative numbers other than -1 are refused; without the key the entry keeps its
      // default of -1.
      if (!parseReal(d->second, &p.duration) || (p.duration != -1 && p.duration <= 0))
        return fail(number, "duration= must be -1 (forever) or a positive number of seconds");
    }
    if (hasColour) {
      Colour c;
      if (!colourOf(args.positional[0], &c)) return;
      p.colour = c;
    }
    if (claimFile(path, number)) particles_.push_back(std::move(p));
    return;
  }
  if (keyword == "armature") {
    if (!expect(2, {"frames", "dr", "loop"}, {"frames", "dr", "loop"})) return;
    ArmatureEntry a;
    a.path = path;
    a.line = number;
    // Only the last part is tested, so a folder's name may contain dots.
    if (baseName(path).find('.') != std::string::npos)
      return fail(number, "an armature is named without extension");
    int loop = 0;
    if (!sizeAt(0, &a.width, &a.height) || !colourOf(args.positional[1], &a.colour) ||
        !intKey("frames", 1, 64, &a.frames) || !intKey("dr", 1, 1000, &a.duration) ||
        !intKey("loop", 0, 1, &loop))
      return;
    a.loop = loop == 1;
    const std::string name = baseName(path);
    // For Arm/hero with frames=2 the files are Arm/hero.ExportJson, Arm/hero0.plist and
    // Arm/hero0.png, and the frames hero_0.png and hero_1.png. Frame names leave out the folder,
    // so armatures of the same name in two folders collide.
    std::vector<std::string> files = {path + ".ExportJson", path + "0.plist", path + "0.png"};
    std::vector<std::string> frames;
    for (int i = 0; i < a.frames; ++i) frames.push_back(name + "_" + std::to_string(i) + ".png");
    for (const auto& f : files)
      if (files_.count(f))
        return fail(number, "'" + f + "' is already produced by an earlier line");
    for (const auto& f : frames)
      if (frameNames_.count(f)) return fail(number, "frame '" + f + "' is already declared");
    // Claims start only when all the names proved free, so a refused armature reserves none of
    // them.
    for (const auto& f : files) claimFile(f, number);
    for (const auto& f : frames) claimFrame(f, number);
    armatures_.push_back(std::move(a));
    return;
  }
  if (keyword == "sound") {
    if (!expect(1, {})) return;
    SoundEntry s;
    s.path = path;
    s.line = number;
    if (!parseReal(args.positional[0], &s.seconds) || s.seconds < 0.05 || s.seconds > 10)
      return fail(number, "bad length '" + std::string(args.positional[0]) + "' (0.05 to 10 s)");
    if (claimFile(path, number)) sounds_.push_back(std::move(s));
    return;
  }
  if (keyword == "font" || keyword == "data") {
    if (!expect(0, {})) return;
    // Both keywords claim from the same set of files; the keyword only picks the list that the
    // entry joins.
    if (!claimFile(path, number)) return;
    (keyword == "font" ? trueTypeFonts_ : dataFiles_).push_back(CopyEntry{path, number});
    return;
  }
  if (keyword == "cards") {
    const std::initializer_list<std::string_view> keys = {
        "pictures", "block", "colour", "elements", "books", "book", "bookcolour"};
    // The list is passed twice, as the allowed keys and as the required ones: none may be left
    // out.
    if (!expect(0, keys, keys)) return;
    CardTableEntry c;
    c.table = path;
    c.line = number;
    c.pictureAtlas = std::string(args.named.find("pictures")->second);
    c.bookAtlas = std::string(args.named.find("books")->second);
    if (!isSafePath(c.pictureAtlas) || !isSafePath(c.bookAtlas))
      return fail(number, "pictures= and books= must be atlas paths");
    if (!intKey("block", 10, 400, &c.block) || !intKey("book", 10, 2000, &c.bookWidth) ||
        !colourOf(args.named.find("colour")->second, &c.colour) ||
        !colourOf(args.named.find("bookcolour")->second, &c.bookColour))
      return;
    std::string_view list = args.named.find("elements")->second;
    for (size_t i = 0; i < c.elements.size(); ++i) {
      const size_t comma = list.find(',');
      // The comma must be missing at the sixth colour and only there. With five colours it is
      // already missing at i = 4, with seven it is still there at i = 5; both are refused.
      if ((comma == std::string_view::npos) != (i + 1 == c.elements.size()) ||
          !parseColour(list.substr(0, comma), &c.elements[i]))
        return fail(number, "elements= must be six colours #RRGGBB split by commas");
      list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    cardTables_.push_back(std::move(c));
    return;
  }
  // Reached when no branch above has returned, so a branch for a new keyword must return on each
  // of its paths.
  fail(number, "unknown entry '" + keyword + "'");
}

std::string baseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string directoryPart(const std::string& path) {
  const size_t slash = path.rfind('/');
  // The slash is kept so that a file name can be appended directly, with or without a folder.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace assetgen
