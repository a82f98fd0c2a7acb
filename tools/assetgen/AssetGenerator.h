// Turns the art manifest into the placeholder asset tree: atlases (png + plist), stand-alone
// images, bitmap fonts, particle plists, armatures, sounds, the TrueType font and the data
// tables. Lines that cannot be used are reported and left out; the run fails only when
// nothing sensible can be produced (no manifest, no font, an atlas that does not fit).
#pragma once

#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "assetgen/Manifest.h"
#include "assetgen/OutputTree.h"
#include "assetgen/PaintPool.h"
#include "assetgen/PlaceholderPainter.h"

namespace assetgen {

struct GeneratorOptions {
  std::string manifestPath;
  std::string outDir;
  std::string fontPath;   // the TrueType font names are drawn with and copied from
  std::string sourceDir;  // data files and card tables are read here; "": the manifest's folder
  std::string stampPath;  // "": OUT/.assetgen-stamp
};

struct AtlasFrames {
  std::string path;  // without extension
  std::vector<Placeholder> frames;
};

class AssetGenerator {
 public:
  static constexpr int kMaxAtlasSide = 4096;
  static constexpr int kAtlasPadding = 2;
  // A page with more colours than its palette holds draws the rest with the nearest entry;
  // up to this many RGB steps away nobody sees it.
  static constexpr int kVisibleMiss = 24;

  // The frames of every atlas: the manifest's, then the pictures the card tables under
  // `sourceDir` name. Problems go to `messages`, and each one counts in `problems`.
  static std::vector<AtlasFrames> atlasFrames(const Manifest& manifest,
                                              const std::string& sourceDir, std::ostream& messages,
                                              int* problems);

  // Problems and the closing summary go to `messages`.
  AssetGenerator(GeneratorOptions options, std::ostream& messages);

  // 0 when the tree was written; 1 when it could not be.
  int run();

 private:
  // Each paints with `painter` and reports to `log`: they run on the paint pool's threads.
  // Frames named in `alsoFiles` are written as pictures of their own as well.
  bool writeAtlas(PlaceholderPainter& painter, PaintPool::Log& log, const std::string& path,
                  const std::vector<Placeholder>& frames,
                  const std::set<std::string>& alsoFiles = {});
  bool writeImage(PlaceholderPainter& painter, PaintPool::Log& log, const Placeholder& image);
  bool writeArmature(PlaceholderPainter& painter, PaintPool::Log& log, const ArmatureEntry& entry);
  void writeBitmapFont(const BitmapFontEntry& entry);
  void report(const std::string& where, int line, const std::string& message);
  bool check(bool ok, const std::string& error);

  GeneratorOptions options_;
  std::ostream& messages_;
  std::unique_ptr<PlaceholderPainter> painter_;
  std::unique_ptr<OutputTree> out_;
  int problems_ = 0;
};

}  // namespace assetgen
