// The art manifest: one placeholder asset a line, read into plain entries. A line that cannot
// be read becomes a diagnostic with its line number and is left out; the rest still loads.
//
//   atlas Item/layermain                      an atlas (png + plist); frames below belong to it
//   frame NAME WxH #RRGGBB [file] role=ROLE [caption=TEXT] [symbol=NAME] [state=on|off|down]
//         [count=N] [captionbox=X,Y,WxH]
//                                             a frame of the atlas above; `file`: also written
//                                             as a stand-alone png under NAME
//   image PATH WxH #RRGGBB role=ROLE ...      a stand-alone png, with the same keys
//   inset X,Y WxH [#RRGGBB]                   parts of the frame or image line above, at a
//   text X,Y WxH WORDS                        place of its own picture (pixels, y down): a
//   symbol X,Y WxH NAME [#RRGGBB]             sunken well, words fitted to a box, a symbol,
//   checker X,Y COLSxROWS CELL #FIRST #NEXT   a checkerboard whose bottom-left cell is FIRST
//   fnt PATH SIZE #RRGGBB chars=TEXT          a text bitmap font and its glyph png
//   particle PATH texture=TEX [kind=fire|snow|spark] [duration=SECONDS] [#RRGGBB]
//   armature DIR/NAME WxH #RRGGBB frames=N dr=D loop=0|1
//                                             DIR/NAME.ExportJson + DIR/NAME0.plist + .png
//   sound PATH SECONDS                        short PCM WAV data under PATH
//   font PATH                                 the TrueType font copied to PATH
//   data PATH                                 copied from the source tree when it exists
//   cards TABLE pictures=ATLAS block=N colour=#RRGGBB elements=#W,#F,#G,#R,#A,#S
//         books=ATLAS book=W bookcolour=#RRGGBB
//                                             a frame for each picture the card table names,
//                                             in the atlas ATLAS + footprint category
//
// A value with spaces is written in double quotes (caption="音乐 开"); \n in a caption or a
// text starts a new line. Lines starting with '#' and blank lines are ignored. Paths are
// relative to the resource root, use '/' and never climb out of it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "assetgen/Look.h"

namespace assetgen {

struct FrameEntry {
  Placeholder look;
  bool alsoFile = false;
};

struct AtlasEntry {
  std::string path;  // without extension
  std::vector<FrameEntry> frames;
  int line = 0;
};

struct BitmapFontEntry {
  std::string path;  // ends in .fnt
  int size = 0;
  Colour colour;
  std::string chars;
  int line = 0;
};

enum class ParticleKind { kFire, kSnow, kSpark };

struct ParticleEntry {
  std::string path;     // the plist
  std::string texture;  // relative to the plist
  ParticleKind kind = ParticleKind::kFire;
  double duration = -1;  // -1: forever
  std::optional<Colour> colour;
  int line = 0;
};

struct ArmatureEntry {
  std::string path;  // DIR/NAME, without extension
  int width = 0, height = 0;
  Colour colour;
  int frames = 0;
  int duration = 0;  // the movement's length in frames
  bool loop = false;
  int line = 0;
};

struct SoundEntry {
  std::string path;
  double seconds = 0;
  int line = 0;
};

struct CopyEntry {
  std::string path;
  int line = 0;
};

// Slate pictures and deck-book descriptions named by the card table's rows.
struct CardTableEntry {
  std::string table;               // resource path of the table, e.g. data/blocks.csv
  std::string pictureAtlas;        // atlas path before the category number, e.g. Item/slateitem
  std::string bookAtlas;           // the same for the descriptions
  int block = 0;                   // points a footprint block measures
  Colour colour;                   // the slates' frame
  std::array<Colour, 6> elements;  // water, fire, grass, rock, all, the creatures' marks
  int bookWidth = 0;
  Colour bookColour;
  int line = 0;
};

struct Diagnostic {
  int line = 0;
  std::string message;
};

class Manifest {
 public:
  // Never fails: unreadable lines become diagnostics.
  static Manifest parse(std::string_view text);
  // Null when the file cannot be read.
  static std::optional<Manifest> load(const std::string& path);

  const std::vector<AtlasEntry>& atlases() const { return atlases_; }
  const std::vector<Placeholder>& images() const { return images_; }
  const std::vector<BitmapFontEntry>& bitmapFonts() const { return fonts_; }
  const std::vector<ParticleEntry>& particles() const { return particles_; }
  const std::vector<ArmatureEntry>& armatures() const { return armatures_; }
  const std::vector<SoundEntry>& sounds() const { return sounds_; }
  const std::vector<CopyEntry>& trueTypeFonts() const { return trueTypeFonts_; }
  const std::vector<CopyEntry>& dataFiles() const { return dataFiles_; }
  const std::vector<CardTableEntry>& cardTables() const { return cardTables_; }
  const std::vector<Diagnostic>& diagnostics() const { return diagnostics_; }

  // Every frame name and every file the manifest produces, as the game names them.
  std::set<std::string> coveredNames() const;
  // Whether a frame of that name is declared in some atlas.
  bool hasFrame(const std::string& name) const { return frameNames_.count(name) > 0; }

  // A relative resource path that stays inside the root: no empty parts, no "." or "..", no
  // backslashes, not absolute.
  static bool isSafePath(std::string_view path);

 private:
  void parseLine(std::string_view line, int number);
  void parsePart(const std::vector<std::string_view>& words, int number);
  // The frame or image of the last good picture line, which part lines add to; null when
  // the last line was another entry or a picture line that could not be read.
  Placeholder* lastPicture();
  bool claimFile(const std::string& path, int line);
  bool claimFrame(const std::string& name, int line);
  void fail(int line, std::string message);

  std::vector<AtlasEntry> atlases_;
  std::vector<Placeholder> images_;
  std::vector<BitmapFontEntry> fonts_;
  std::vector<ParticleEntry> particles_;
  std::vector<ArmatureEntry> armatures_;
  std::vector<SoundEntry> sounds_;
  std::vector<CopyEntry> trueTypeFonts_;
  std::vector<CopyEntry> dataFiles_;
  std::vector<CardTableEntry> cardTables_;
  std::vector<Diagnostic> diagnostics_;
  std::set<std::string> files_, frameNames_;
  int currentAtlas_ = -1;  // index of the atlas that frame lines add to, -1: none
  enum class Last { kNone, kFrame, kImage } last_ = Last::kNone;
};

// The last part of a manifest path ("Item/a.png" -> "a.png").
std::string baseName(const std::string& path);
// Its folder with the trailing slash ("Item/a.png" -> "Item/"; "" without a folder).
std::string directoryPart(const std::string& path);

}  // namespace assetgen
