// The art manifest the repo ships: it reads cleanly, covers every name the game uses, lists
// the atlases the loading screens load, and each atlas fits its page.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assetgen/AssetGenerator.h"
#include "assetgen/Manifest.h"
#include "assetgen/ShelfPacker.h"

namespace assetgen {
namespace {

class ShippedManifest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    manifest_ = new std::optional<Manifest>(Manifest::load(KORVEL_SOURCE_DIR "/res/art.manifest"));
  }
  static void TearDownTestSuite() {
    delete manifest_;
    manifest_ = nullptr;
  }
  const Manifest& manifest() { return manifest_->value(); }
  static std::optional<Manifest>* manifest_;
};
std::optional<Manifest>* ShippedManifest::manifest_ = nullptr;

TEST_F(ShippedManifest, ReadsWithoutSkippedLines) {
  ASSERT_TRUE(manifest_->has_value());
  for (const Diagnostic& d : manifest().diagnostics())
    ADD_FAILURE() << "art.manifest:" << d.line << ": " << d.message;
}

// The slate pictures the tutorial points at come from the card table, the rest from the
// manifest itself.
TEST_F(ShippedManifest, CoversEveryNameTheGameUses) {
  ASSERT_TRUE(manifest_->has_value());
  std::ifstream names(KORVEL_SOURCE_DIR "/res/asset-names.txt");
  ASSERT_TRUE(names) << "res/asset-names.txt is missing";
  std::set<std::string> covered = manifest().coveredNames();
  std::ostringstream messages;
  int problems = 0;
  for (const AtlasFrames& a :
       AssetGenerator::atlasFrames(manifest(), KORVEL_SOURCE_DIR "/res", messages, &problems))
    for (const Placeholder& f : a.frames) covered.insert(f.name);
  std::string line;
  int listed = 0;
  while (std::getline(names, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    ++listed;
    EXPECT_TRUE(covered.count(line)) << "'" << line << "' is not in res/art.manifest";
  }
  EXPECT_GT(listed, 0);
}

TEST_F(ShippedManifest, ListsTheAtlasesTheLoadingScreensLoad) {
  ASSERT_TRUE(manifest_->has_value());
  std::vector<std::string> wanted = {"layerfriend",   "layermain",  "layerdraw",
                                     "layerrecharge", "layerbook1", "layerbook2"};
  for (int i = 1; i <= 11; ++i) {
    wanted.push_back("slateitem" + std::to_string(i));
    wanted.push_back("bookitem" + std::to_string(i));
  }
  for (const std::string& name : wanted) {
    bool found = false;
    for (const AtlasEntry& a : manifest().atlases()) found = found || a.path == "Item/" + name;
    EXPECT_TRUE(found) << "Item/" << name;
  }
}

// With the slate pictures of res/data/blocks.csv, once it exists, added to their atlases.
TEST_F(ShippedManifest, EveryAtlasFitsOnePage) {
  ASSERT_TRUE(manifest_->has_value());
  std::ostringstream messages;
  int problems = 0;
  const std::vector<AtlasFrames> atlases =
      AssetGenerator::atlasFrames(manifest(), KORVEL_SOURCE_DIR "/res", messages, &problems);
  EXPECT_EQ(problems, 0) << messages.str();
  const ShelfPacker packer(AssetGenerator::kAtlasPadding, AssetGenerator::kMaxAtlasSide);
  for (const AtlasFrames& a : atlases) {
    std::vector<PackedRect> sizes;
    for (const Placeholder& f : a.frames) sizes.push_back({0, 0, f.width, f.height});
    EXPECT_TRUE(packer.pack(sizes).has_value()) << a.path << " overflows its page";
  }
}

}  // namespace
}  // namespace assetgen
