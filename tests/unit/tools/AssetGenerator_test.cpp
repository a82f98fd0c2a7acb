/*
 * Runs the asset generator on small manifests in a private temporary folder and inspects the files
 * it writes. Each test hands a manifest to run(), which stores it under res, starts the generator
 * and collects its messages; the output is then read back with independent PNG, plist and JSON
 * readers and compared with what the manifest asked for. The output folder lives through repeated
 * runs within one test, which the tests on reproducible output and on removed files depend on. Bad
 * manifest lines are expected to cost just themselves, while a missing font, a missing manifest or
 * an overfull atlas fails the run.
 */
#include "assetgen/AssetGenerator.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <json/json.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "assetgen/PlaceholderPainter.h"

namespace assetgen {
namespace {
namespace fs = std::filesystem;

// Reads in binary mode so that line ends and image bytes arrive unchanged. A file that cannot be
// opened gives an empty string.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // generator looks for it.
  std::ofstream(p, std::ios::binary) << text;
}

// Width and height from a PNG's header; {0, 0} when it is not a PNG.
std::pair<int, int> pngSize(const fs::path& p) {
  const std::string b = readFile(p);
  // Byte 0 of a PNG is not a letter, so the name is looked for at bytes 1 to 3. 24 bytes are
  // needed to reach the end of the height.
  if (b.size() < 24 || b.compare(1, 3, "PNG") != 0) return {0, 0};
  // Joins four bytes, highest first: 0, 0, 1, 44 gives 256 + 44 = 300. The casts matter where char
  // is signed, as a byte above 127 would otherwise turn negative and spoil the upper bits.
  auto be = [&](size_t at) {
    return (static_cast<unsigned char>(b[at]) << 24) |
           (static_cast<unsigned char>(b[at + 1]) << 16) |
           (static_cast<unsigned char>(b[at + 2]) << 8) | static_cast<unsigned char>(b[at + 3]);
  };
  return {be(16), be(20)};
}

// A plist dict has no nesting of key and value: each value is the sibling right after its key. An
// unknown key gives an empty node, on which further lookups give empty nodes and text, so calls
// can be chained without checks.
pugi::xml_node valueOf(pugi::xml_node dict, const char* key) {
  for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
    if (std::strcmp(k.child_value(), key) == 0) return k.next_sibling();
  return {};
}

struct Rect {
  int x, y, w, h;
};

// Frame name -> rectangle, and the page size, of an atlas plist.
std::map<std::string, Rect> readAtlas(const fs::path& plist, int* pageW, int* pageH) {
  std::map<std::string, Rect> frames;
  pugi::xml_document doc;
  // A file that does not load gives an empty map and leaves the page size as the caller had it.
  if (!doc.load_file(plist.c_str())) return frames;
  pugi::xml_node root = doc.child("plist").child("dict");
  // The size is stored as text such as {512,256}.
  std::sscanf(valueOf(valueOf(root, "metadata"), "size").child_value(), "{%d,%d}", pageW, pageH);
  pugi::xml_node list = valueOf(root, "frames");
  // Here the keys are the frame names, and the dict after each one holds that frame's data.
  for (pugi::xml_node k = list.child("key"); k; k = k.next_sibling("key")) {
    // Starts at zero, so a frame whose text does not match the pattern has no size instead of
    // random numbers.
    Rect r{};
    std::sscanf(valueOf(k.next_sibling(), "frame").child_value(), "{{%d,%d},{%d,%d}}", &r.x, &r.y,
                &r.w, &r.h);
    frames[k.child_value()] = r;
  }
  return frames;
}

// The point must lie inside the surface; nothing checks it here. Rows are stepped by pitch, which
// counts bytes and may be more than width times pixel size.
SDL_Color pixelAt(SDL_Surface* s, int x, int y) {
  SDL_Color c{};
  Uint32 v = 0;
  const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
  // Copies just the bytes of one pixel, which works at any alignment and does not read past the
  // last pixel of the surface.
  std::memcpy(&v, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
  SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

// Wants full opacity and an exact match, so the blended pixels at the edge of a letter do not
// count.
bool sameColour(SDL_Color c, Colour want) {
  return c.a == 255 && c.r == want.r && c.g == want.g && c.b == want.b;
}

class AssetGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without the font the test is skipped, not failed. TearDown still runs then, with root_
    // empty, hence its check.
    if (!fs::exists(KORVEL_FONT_FILE)) GTEST_SKIP() << "no font " KORVEL_FONT_FILE;
    // Process id and test name together keep tests that run at the same time out of each other's
    // folders.
    root_ = fs::temp_directory_path() /
            ("korvel_assetgen_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "res");
  }
  void TearDown() override {
    if (!root_.empty()) fs::remove_all(root_);
  }

  // Gives the generator's exit code, 0 for success. The messages are cleared first and so belong
  // to the latest run, while the out folder is kept from one run to the next.
  int run(const std::string& manifest, const std::string& font = KORVEL_FONT_FILE) {
    writeFile(root_ / "res/art.manifest", manifest);
    messages_.str("");
    GeneratorOptions o;
    o.manifestPath = (root_ / "res/art.manifest").string();
    o.outDir = (root_ / "out").string();
    o.fontPath = font;
    return AssetGenerator(o, messages_).run();
  }
  fs::path out(const std::string& p) const { return root_ / "out" / p; }

  fs::path root_;
  std::ostringstream messages_;
};

TEST_F(AssetGeneratorTest, WritesEveryKindOfAsset) {
  // Data paths in the manifest are relative to the manifest's folder, so the inputs go under res.
  // The lone carriage return would show any change of line ends during copying.
  writeFile(root_ / "res/data/text.txt", "hello\r");
  // Card 1 covers 2 columns and 3 rows, card 2 covers 4 and 2. These footprints decide which atlas
  // each picture goes to.
  writeFile(root_ / "res/data/blocks.csv",
            "1,a,1,1,50,2,0,0,0,1,2,3,slate_1.png,3,book_1.png,1\n"
            "2,b,1,1,50,2,0,0,0,1,4,2,slate_2.png,3,book_2.png,2\n");
  // Frames belong to the atlas line above them, and an inset to the frame above it. The numbered
  // slate and book atlases have no frames of their own; the cards line at the end fills them.
  ASSERT_EQ(run("atlas Item/a\n"
                "frame button.png 180x120 #3a6ea5 role=button caption=确定\n"
                "frame back.png 300x200 #208040 file role=panel\n"
                "inset 20,20 100x40 #102030\n"
                "atlas Item/slateitem9\n"
                "atlas Item/slateitem10\n"
                "atlas Item/bookitem9\n"
                "image splash.png 64x32 #203040 role=background\n"
                "fnt numbers/n.fnt 30 #ffffff chars=0123456789\n"
                "particle effect/fire/fire.plist texture=particle.png kind=fire duration=2\n"
                "image effect/fire/particle.png 32x32 #ff8000 role=icon symbol=dot\n"
                "armature effect/boom/boom 50x40 #c0b090 frames=3 dr=12 loop=0\n"
                "sound audio/hit.mp3 0.25\n"
                "font fonts/TYCYJ.ttf\n"
                "data data/text.txt\n"
                "data data/day.csv\n"
                "cards data/blocks.csv pictures=Item/slateitem block=100 colour=#8a6a3a "
                "elements=#2f7fd5,#e0502b,#3faa3a,#9a8a70,#d8a820,#8a4ab0 "
                "books=Item/bookitem book=320 bookcolour=#3c5a78\n"),
            0)
      << messages_.str();

  // The atlas page matches its plist, and each frame is painted where the plist says.
  int w = 0, h = 0;
  const std::map<std::string, Rect> frames = readAtlas(out("Item/a.plist"), &w, &h);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(pngSize(out("Item/a.png")), std::make_pair(w, h));
  // Read back as RGBA: the page is indexed and its transparent entry may come back as a key.
  SDL_Surface* loaded = IMG_Load(out("Item/a.png").c_str());
  ASSERT_TRUE(loaded) << IMG_GetError();
  SDL_Surface* page = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_TRUE(page) << SDL_GetError();
  for (const char* name : {"button.png", "back.png"}) {
    ASSERT_TRUE(frames.count(name)) << name;
    const Rect r = frames.at(name);
    EXPECT_LE(r.x + r.w, w);
    EXPECT_LE(r.y + r.h, h);
    // The middle of a frame must be opaque. A plist that disagreed with the page would likely
    // point at padding or at the neighbour.
    EXPECT_EQ(pixelAt(page, r.x + r.w / 2, r.y + r.h / 2).a, 255) << name;
    EXPECT_EQ(pixelAt(page, r.x - 1, r.y + r.h / 2).a, 0) << name;  // the padding beside it
  }
  // The button says what it does; the panel's inset lies where its line puts it.
  const Rect button = frames.at("button.png");
  // Counts pixels in the exact ink colour over the whole button. Of its 180 x 120 = 21600 pixels
  // more than 50 must be ink, which an unlabelled button would not reach.
  int ink = 0;
  for (int y = button.y; y < button.y + button.h; ++y)
    for (int x = button.x; x < button.x + button.w; ++x)
      ink += sameColour(pixelAt(page, x, y), PlaceholderPainter::kInk) ? 1 : 0;
  EXPECT_GT(ink, 50);
  const Rect back = frames.at("back.png");
  // The inset covers x 20 to 119 and y 20 to 59 of the panel, so (70, 50) is inside it. Adding the
  // frame's corner turns that into a place on the page.
  EXPECT_TRUE(sameColour(pixelAt(page, back.x + 70, back.y + 50), Colour{0x10, 0x20, 0x30}));
  // The panel's own file holds the same pixels as its frame of the page.
  SDL_Surface* backFile = IMG_Load(out("back.png").c_str());
  ASSERT_TRUE(backFile);
  SDL_Surface* backPixels = SDL_ConvertSurfaceFormat(backFile, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(backFile);
  ASSERT_TRUE(backPixels);
  // Every seventh pixel in both directions is enough to notice a shift or a different drawing, and
  // keeps the loop short.
  for (int y = 0; y < back.h; y += 7)
    for (int x = 0; x < back.w; x += 7) {
      const SDL_Color a = pixelAt(backPixels, x, y), b = pixelAt(page, back.x + x, back.y + y);
      ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a) << x << "," << y;
    }
  SDL_FreeSurface(backPixels);
  EXPECT_EQ(pixelAt(page, 0, 0).a, 0);  // the padding stays transparent
  SDL_FreeSurface(page);

  EXPECT_EQ(pngSize(out("back.png")), std::make_pair(300, 200));
  EXPECT_EQ(pngSize(out("splash.png")), std::make_pair(64, 32));
  // Its line lacks the word file, so the button exists just as a part of the atlas page.
  EXPECT_FALSE(fs::exists(out("button.png")));
  EXPECT_GT(pngSize(out("numbers/n.png")).first, 0);
  // The page is named without its folder, as the font description lies next to it.
  EXPECT_NE(readFile(out("numbers/n.fnt")).find("page id=0 file=\"n.png\""), std::string::npos);

  pugi::xml_document particle;
  ASSERT_TRUE(particle.load_file(out("effect/fire/fire.plist").c_str()));
  EXPECT_STREQ(valueOf(particle.child("plist").child("dict"), "textureFileName").child_value(),
               "particle.png");
  EXPECT_TRUE(fs::exists(out("effect/fire/particle.png")));

  // The armature's movement names exactly the frames of its own atlas.
  Json::Value armature;
  std::istringstream json(readFile(out("effect/boom/boom.ExportJson")));
  ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), json, &armature, nullptr));
  // The name is the last part of the manifest's path, and the atlas adds a 0 to it.
  EXPECT_EQ(armature["armature_data"][0]["name"].asString(), "boom");
  EXPECT_EQ(armature["config_file_path"][0].asString(), "boom0.plist");
  const Json::Value& movement = armature["animation_data"][0]["mov_data"][0];
  EXPECT_EQ(movement["dr"].asInt(), 12);
  EXPECT_FALSE(movement["lp"].asBool());
  const std::map<std::string, Rect> boom = readAtlas(out("effect/boom/boom0.plist"), &w, &h);
  ASSERT_EQ(movement["frames"].size(), 3u);
  for (const Json::Value& f : movement["frames"]) {
    ASSERT_TRUE(boom.count(f.asString())) << f.asString();
    // The manifest asks for frames of 50x40; the atlas must give them at full width.
    EXPECT_EQ(boom.at(f.asString()).w, 50);
  }
  // w and h hold the size from the latest readAtlas call, here that of boom0.plist.
  EXPECT_EQ(pngSize(out("effect/boom/boom0.png")), std::make_pair(w, h));
  // Animation frames leave their middle clear: an effect over the screen must not hide what
  // it decorates.
  SDL_Surface* boomFile = IMG_Load(out("effect/boom/boom0.png").c_str());
  ASSERT_NE(boomFile, nullptr);
  // Palette PNGs load with a colour key; as RGBA the key becomes alpha 0.
  SDL_Surface* boomPage = SDL_ConvertSurfaceFormat(boomFile, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(boomFile);
  ASSERT_NE(boomPage, nullptr);
  const Rect first = boom.at(movement["frames"][0].asString());
  EXPECT_EQ(pixelAt(boomPage, first.x + first.w / 2, first.y + first.h / 2).a, 0);
  int drawn = 0;
  for (int y = first.y; y < first.y + first.h; ++y)
    for (int x = first.x; x < first.x + first.w; ++x) drawn += pixelAt(boomPage, x, y).a ? 1 : 0;
  EXPECT_GT(drawn, 0);
  // A frame has 50 x 40 = 2000 pixels, so fewer than 666 may be drawn. The lower bound above keeps
  // an empty frame from passing.
  EXPECT_LT(drawn, first.w * first.h / 3);
  SDL_FreeSurface(boomPage);

  // RIFF is how a WAV file begins: the generator writes that format even under a name ending in
  // mp3.
  EXPECT_EQ(readFile(out("audio/hit.mp3")).substr(0, 4), "RIFF");
  EXPECT_EQ(fs::file_size(out("fonts/TYCYJ.ttf")), fs::file_size(KORVEL_FONT_FILE));
  EXPECT_EQ(readFile(out("data/text.txt")), "hello\r");
  EXPECT_FALSE(fs::exists(out("data/day.csv")));  // not written yet: skipped, not fatal

  // Slate pictures by footprint (2 x 3 is category 9; four columns wide is 10); the
  // description is as tall as the category's deck-book cell.
  const std::map<std::string, Rect> slates9 = readAtlas(out("Item/slateitem9.plist"), &w, &h);
  ASSERT_TRUE(slates9.count("slate_1.png"));
  // Two columns and three rows at block=100 give 200 x 300.
  EXPECT_EQ(slates9.at("slate_1.png").w, 200);
  EXPECT_EQ(slates9.at("slate_1.png").h, 300);
  const std::map<std::string, Rect> slates10 = readAtlas(out("Item/slateitem10.plist"), &w, &h);
  ASSERT_TRUE(slates10.count("slate_2.png"));
  EXPECT_EQ(slates10.at("slate_2.png").w, 400);
  const std::map<std::string, Rect> books9 = readAtlas(out("Item/bookitem9.plist"), &w, &h);
  ASSERT_TRUE(books9.count("book_1.png"));
  // The width is the manifest's book=320; the height of 350 belongs to the category.
  EXPECT_EQ(books9.at("book_1.png").w, 320);
  EXPECT_EQ(books9.at("book_1.png").h, 350);
  // book_2's atlas (bookitem10) is not in this manifest: reported, the rest goes on.
  EXPECT_NE(messages_.str().find("blocks.csv:2:"), std::string::npos) << messages_.str();

  // The stamp lists each output on a line of its own. Searching with a line break on both sides
  // keeps "back.png" from matching the end of a longer path.
  const std::string stamp = readFile(out(".assetgen-stamp"));
  for (const char* f : {"Item/a.png", "Item/a.plist", "back.png", "audio/hit.mp3", "data/text.txt"})
    EXPECT_NE(stamp.find(std::string("\n") + f + "\n"), std::string::npos) << f;
}

TEST_F(AssetGeneratorTest, BadLinesAreReportedAndTheRestIsWritten) {
  ASSERT_EQ(run("atlas Item/a\n"
                "frame broken.png 10 #000000 role=panel\n"
                "frame nameless.png 20x20 #000000 role=button\n"
                "frame fine.png 20x20 #000000 role=panel\n"),
            0);
  // One line each, naming the line and why it was left out.
  const std::string said = messages_.str();
  EXPECT_NE(said.find("art.manifest:2: bad size '10'"), std::string::npos) << said;
  EXPECT_NE(said.find("art.manifest:3: a button needs caption= or symbol= (line skipped)"),
            std::string::npos)
      << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 3) << said;  // and the summary
  int w = 0, h = 0;
  const std::map<std::string, Rect> frames = readAtlas(out("Item/a.plist"), &w, &h);
  // Neither rejected frame may leave an entry in the atlas.
  EXPECT_EQ(frames.size(), 1u);
  EXPECT_TRUE(frames.count("fine.png"));
}

TEST_F(AssetGeneratorTest, RunningAgainGivesTheSameFiles) {
  // A footprint of 2 x 1 belongs to category 2, so the manifest below declares slateitem2 and
  // bookitem2.
  writeFile(root_ / "res/data/blocks.csv", "1,清泉井,1,1,100,1,0,0,0,0,2,1,1s.png,1,d1.png,1\n");
  const std::string manifest =
      "atlas Item/a\n"
      "frame f.png 200x100 #123456 role=button caption=\"退出 登录\" symbol=door state=down\n"
      "frame g.png 160x80 #3f8f4f role=switch caption=开 state=on\n"
      "frame h.png 300x300 #5a4632 role=panel\n"
      "text 10,10 280x60 \"音乐\\n音效\"\n"
      "symbol 10,100 80x80 trophy #e0b040\n"
      "atlas Item/slateitem2\n"
      "atlas Item/bookitem2\n"
      "image i.png 50x50 #654321 role=icon symbol=emblem count=3\n"
      "checker 0,0 5x5 10 #000000 #ffffff\n"
      "fnt n.fnt 20 #ffffff chars=12\nsound s.mp3 0.1\n"
      "cards data/blocks.csv pictures=Item/slateitem block=100 colour=#3a3026 "
      "elements=#2f7fd5,#e0502b,#3faa3a,#9a8a70,#d8a820,#8a4ab0 books=Item/bookitem book=320 "
      "bookcolour=#3c5a78\n";
  ASSERT_EQ(run(manifest), 0);
  // Maps each path to its complete contents. The second run writes over the same folder, so a
  // changed byte, a missing file and an extra file all make the maps differ.
  std::map<std::string, std::string> first;
  for (const auto& e : fs::recursive_directory_iterator(root_ / "out"))
    if (e.is_regular_file()) first[e.path().string()] = readFile(e.path());
  ASSERT_EQ(run(manifest), 0);
  std::map<std::string, std::string> second;
  for (const auto& e : fs::recursive_directory_iterator(root_ / "out"))
    if (e.is_regular_file()) second[e.path().string()] = readFile(e.path());
  // Three atlases (2 each), the image, the font and its page, the sound, the stamp.
  EXPECT_EQ(first.size(), 11u);
  // Compared inside EXPECT_TRUE, so a failure does not print the images and sounds byte by byte.
  EXPECT_TRUE(first == second);
}

TEST_F(AssetGeneratorTest, FilesDroppedFromTheManifestAreRemoved) {
  ASSERT_EQ(run("image keep.png 10x10 #000000 role=panel\n"
                "image drop.png 10x10 #000000 role=panel\n"),
            0);
  // Put there between the two runs, so the first run's stamp cannot name it.
  writeFile(out("mine.txt"), "not the generator's");
  ASSERT_TRUE(fs::exists(out("drop.png")));
  // The second run knows drop.png as its own from the stamp of the first, and removes it because
  // the manifest no longer names it.
  ASSERT_EQ(run("image keep.png 10x10 #000000 role=panel\n"), 0);
  EXPECT_TRUE(fs::exists(out("keep.png")));
  EXPECT_FALSE(fs::exists(out("drop.png")));
  EXPECT_TRUE(fs::exists(out("mine.txt")));  // never listed in a stamp: left alone
}

TEST_F(AssetGeneratorTest, FailsWhenNothingSensibleCanBeMade) {
  EXPECT_EQ(run("image a.png 10x10 #000000 role=panel\n", (root_ / "no-font.ttf").string()), 1);

  // Set up by hand because run() would create the manifest that has to be missing here.
  GeneratorOptions o;
  o.manifestPath = (root_ / "missing.manifest").string();
  o.outDir = (root_ / "out").string();
  o.fontPath = KORVEL_FONT_FILE;
  std::ostringstream messages;
  EXPECT_EQ(AssetGenerator(o, messages).run(), 1);

  // An atlas that cannot fit one page: the run fails and leaves no stamp, so the build
  // tries again once the manifest is fixed.
  EXPECT_EQ(run("atlas Item/big\nframe a.png 3000x3000 #000000 role=panel\n"
                "frame b.png 3000x3000 #000000 role=panel\n"),
            1);
  EXPECT_NE(messages_.str().find("Item/big"), std::string::npos) << messages_.str();
  // The three runs share one out folder, so this holds for the earlier failures as well: none of
  // them may have left a stamp.
  EXPECT_FALSE(fs::exists(out(".assetgen-stamp")));
}

}  // namespace
}  // namespace assetgen
