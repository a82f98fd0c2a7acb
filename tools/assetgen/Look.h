// What a placeholder picture looks like: its role (the shape it is drawn as), its caption and
// symbol, its face (pressed, on, off) and the parts a panel carries at named places. The
// manifest fills these; the painter draws them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

struct Colour {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Colour&) const = default;
};

// A rectangle in a picture's own pixels: origin at the top left, y down.
struct Box {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Box&) const = default;
};

enum class Role {
  kButton,      // a raised face with its caption and/or symbol
  kTab,         // a tab of a tab strip; face on when selected
  kSwitch,      // an on/off switch: a track with its knob at one end, the word at the other
  kIcon,        // a symbol on a clear ground, maybe a small caption under it
  kMark,        // a symbol with its caption (one or two characters) on it
  kBanner,      // a ribbon with big words on it
  kHint,        // words only, on a clear ground
  kPanel,       // border, fill and gradient, no caption: labels are drawn on it
  kBar,         // a plain strip (menu bars, progress bars), no caption
  kBackground,  // a full-screen ground, no caption
  kField,       // a dark sunken text field; typed text is drawn on it in white
  kBlock,       // a board block tile
  kShade,       // a hatched shade: what lies under it stays visible between the stripes
  kGlow,        // rays and rings of light on a clear ground
  kFrame,       // a thick border with a clear middle (highlights, level frames)
  kOutline,     // an animation frame: a thin border only (not a manifest role)
  kSlate,       // a slate picture drawn from the card table (not a manifest role)
};

enum class Face { kPlain, kDown, kOn, kOff };

// Something drawn at a named place of a picture, after the role's own shape.
struct Part {
  enum class Kind { kInset, kText, kSymbol, kChecker };
  Kind kind = Kind::kInset;
  Box box;
  std::string text;              // the words of a text, the name of a symbol
  std::optional<Colour> colour;  // the fill of an inset, a symbol's colour; checker: first cell
  Colour second;                 // checker: the cells next to the first
  int columns = 0, rows = 0;     // checker: how many cells (box is columns x rows cells)
  int line = 0;
};

// The fields of a slate that its picture shows.
struct SlateLook {
  std::string name;
  int columns = 1, rows = 1;
  int element = 0;  // AttributeID: 1 water, 2 fire, 3 grass, 4 rock, 5 all, 6... creatures
  int kind = 0;     // TypeID: 1 building, 2 creature, 3 spell, 4 terrain
  int power = 0;
  Colour fill;  // the element's colour
};

struct Placeholder {
  std::string name;
  int width = 0, height = 0;
  Colour colour;
  int line = 0;
  Role role = Role::kPanel;
  Face face = Face::kPlain;
  std::string caption;            // UTF-8, '\n' breaks lines
  std::string symbol;             // a name Symbols knows
  int count = 0;                  // how many stars an emblem shows
  std::optional<Box> captionBox;  // where the caption and symbol go; default: the whole face
  std::vector<Part> parts;
  SlateLook slate;  // role kSlate only
};

// What a role accepts in the manifest.
struct RoleRules {
  enum Need { kNever, kMaybe, kAlways };
  std::string_view name;
  Role role;
  Need caption, symbol;
  bool down, onOff;  // which faces it has: pressed, or on and off
  bool stars;        // takes count=
};

class Looks {
 public:
  // The rules of a manifest role by its name; null for a name that is not a role.
  static const RoleRules* role(std::string_view name);
  // "on", "off", "down" (and "" for the plain face).
  static std::optional<Face> face(std::string_view name);
  // Whether `inner` lies inside a w x h picture.
  static bool inside(const Box& inner, int width, int height) {
    return inner.width > 0 && inner.height > 0 && inner.x >= 0 && inner.y >= 0 &&
           inner.x + inner.width <= width && inner.y + inner.height <= height;
  }
};

}  // namespace assetgen
