#include "assetgen/Manifest.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

namespace assetgen {
namespace {

constexpr int kMaxSide = 4096;

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::vector<std::string_view> splitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

bool parseInt(std::string_view s, int lo, int hi, int* out) {
  int v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || ptr != s.data() + s.size() || v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool parseReal(std::string_view s, double* out) {
  double v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

bool parseSize(std::string_view s, int* w, int* h) {
  const size_t x = s.find('x');
  return x != std::string_view::npos && parseInt(s.substr(0, x), 1, kMaxSide, w) &&
         parseInt(s.substr(x + 1), 1, kMaxSide, h);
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
  std::map<std::string, std::string_view, std::less<>> named;
  std::string duplicateKey;
};

Arguments splitArguments(const std::vector<std::string_view>& words, size_t from) {
  Arguments a;
  for (size_t i = from; i < words.size(); ++i) {
    const size_t eq = words[i].find('=');
    if (eq == std::string_view::npos || words[i][0] == '#') {
      a.positional.push_back(words[i]);
      continue;
    }
    std::string key(words[i].substr(0, eq));
    if (!a.named.emplace(key, words[i].substr(eq + 1)).second) a.duplicateKey = key;
  }
  return a;
}

std::string stemOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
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
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  for (char c : path)
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

Manifest Manifest::parse(std::string_view text) {
  Manifest m;
  int number = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++number;
    m.parseLine(line, number);
    pos = end + 1;
  }
  return m;
}

std::optional<Manifest> Manifest::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str());
}

void Manifest::fail(int line, std::string message) {
  diagnostics_.push_back(Diagnostic{line, std::move(message)});
}

bool Manifest::claimFile(const std::string& path, int line) {
  if (files_.insert(path).second) return true;
  fail(line, "'" + path + "' is already produced by an earlier line");
  return false;
}

bool Manifest::claimFrame(const std::string& name, int line) {
  if (frameNames_.insert(name).second) return true;
  fail(line, "frame '" + name + "' is already declared");
  return false;
}

std::set<std::string> Manifest::coveredNames() const {
  std::set<std::string> names = files_;
  names.insert(frameNames_.begin(), frameNames_.end());
  return names;
}

void Manifest::parseLine(std::string_view line, int number) {
  if (line.empty() || line[0] == '#') return;
  const std::vector<std::string_view> words = splitWords(line);
  if (words.empty()) return;
  const std::string keyword(words[0]);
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
    if (files_.count(path + ".png") || files_.count(path + ".plist"))
      return fail(number, "atlas '" + path + "' is already declared");
    claimFile(path + ".png", number);
    claimFile(path + ".plist", number);
    currentAtlas_ = static_cast<int>(atlases_.size());
    atlases_.push_back(AtlasEntry{path, {}, number});
    return;
  }
  if (keyword == "frame") {
    if (currentAtlas_ < 0)
      return fail(number, "frame '" + path + "' has no readable atlas line above it");
    const bool alsoFile = args.positional.size() == 3 && args.positional[2] == "file";
    if (!expect(alsoFile ? 3 : 2, {}) || !needsSuffix(".png")) return;
    FrameEntry f;
    f.look.name = path;
    f.look.line = number;
    f.alsoFile = alsoFile;
    if (!sizeAt(0, &f.look.width, &f.look.height) || !colourOf(args.positional[1], &f.look.colour))
      return;
    if (frameNames_.count(path)) return fail(number, "frame '" + path + "' is already declared");
    if (alsoFile && files_.count(path))
      return fail(number, "'" + path + "' is already produced by an earlier line");
    claimFrame(path, number);
    if (alsoFile) claimFile(path, number);
    atlases_[static_cast<size_t>(currentAtlas_)].frames.push_back(std::move(f));
    return;
  }
  if (keyword == "image") {
    if (!expect(2, {}) || !needsSuffix(".png")) return;
    Placeholder p;
    p.name = path;
    p.line = number;
    if (!sizeAt(0, &p.width, &p.height) || !colourOf(args.positional[1], &p.colour)) return;
    if (claimFile(path, number)) images_.push_back(std::move(p));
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
    const std::string page = stemOf(path) + ".png";
    if (files_.count(path) || files_.count(page))
      return fail(number, "'" + path + "' or its page is already produced by an earlier line");
    claimFile(path, number);
    claimFile(page, number);
    fonts_.push_back(std::move(f));
    return;
  }
  if (keyword == "particle") {
    const bool hasColour = args.positional.size() == 1;
    if (!expect(hasColour ? 1 : 0, {"texture", "kind", "duration"}, {"texture"}) ||
        !needsSuffix(".plist"))
      return;
    ParticleEntry p;
    p.path = path;
    p.line = number;
    p.texture = std::string(args.named.find("texture")->second);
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
    if (baseName(path).find('.') != std::string::npos)
      return fail(number, "an armature is named without extension");
    int loop = 0;
    if (!sizeAt(0, &a.width, &a.height) || !colourOf(args.positional[1], &a.colour) ||
        !intKey("frames", 1, 64, &a.frames) || !intKey("dr", 1, 1000, &a.duration) ||
        !intKey("loop", 0, 1, &loop))
      return;
    a.loop = loop == 1;
    const std::string name = baseName(path);
    std::vector<std::string> files = {path + ".ExportJson", path + "0.plist", path + "0.png"};
    std::vector<std::string> frames;
    for (int i = 0; i < a.frames; ++i) frames.push_back(name + "_" + std::to_string(i) + ".png");
    for (const auto& f : files)
      if (files_.count(f))
        return fail(number, "'" + f + "' is already produced by an earlier line");
    for (const auto& f : frames)
      if (frameNames_.count(f)) return fail(number, "frame '" + f + "' is already declared");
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
    if (!claimFile(path, number)) return;
    (keyword == "font" ? trueTypeFonts_ : dataFiles_).push_back(CopyEntry{path, number});
    return;
  }
  if (keyword == "cards") {
    if (!expect(0, {"pictures", "block", "colour", "books", "book", "bookcolour"},
                {"pictures", "block", "colour", "books", "book", "bookcolour"}))
      return;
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
    cardTables_.push_back(std::move(c));
    return;
  }
  fail(number, "unknown entry '" + keyword + "'");
}

std::string baseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string directoryPart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace assetgen
