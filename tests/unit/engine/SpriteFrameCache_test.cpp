/*
 * Checks how sprite frames get from a plist atlas into the shared frame cache. Small helpers
 * assemble the plist text, the fixture writes it with a real PNG into a scratch folder, and the
 * cache loads it from there through the search path. A bad row costs just that row, while a bad
 * file or image refuses the whole atlas; both must leave a log line with the name at fault. The
 * geometry parser and the frame factory are also tested directly, without the cache.
 */
#include <string>

#include "SpriteAssetsFixture.h"
#include "SpriteFramePlist.h"
#include "eng/SpriteFrame.h"

namespace {

using eng::Rect;
using eng::Size;
using eng::SpriteFrame;
using eng::SpriteFrameCache;
using eng::Vec2;

// An empty body still yields a well-formed row, with a dict that holds no fields.
std::string frameEntry(const std::string& name, const std::string& body) {
  return "<key>" + name + "</key><dict>" + body + "</dict>\n";
}

// The sourceColorRect is the same 1x1 rectangle whatever the frame, so the sizes the tests expect
// have to come from the frame and sourceSize fields.
std::string frameBody(const std::string& rect, bool rotated, const std::string& offset,
                      const std::string& sourceSize) {
  return "<key>frame</key><string>" + rect + "</string><key>offset</key><string>" + offset +
         "</string><key>rotated</key>" + (rotated ? "<true/>" : "<false/>") +
         "<key>sourceColorRect</key><string>{{0,0},{1,1}}</string>"
         "<key>sourceSize</key><string>" +
         sourceSize + "</string>";
}

std::string atlas(const std::string& frames, const std::string& metadata) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
         "<key>frames</key><dict>\n" +
         frames + "</dict>\n<key>metadata</key><dict>" + metadata + "</dict>\n</dict></plist>\n";
}

// Has no textureFileName, so an atlas with this metadata alone makes the cache work out the image
// from the plist's own name.
const std::string kMeta2 = "<key>format</key><integer>2</integer>";

std::string metaWithTexture(const std::string& png) {
  return kMeta2 + "<key>textureFileName</key><string>" + png + "</string>";
}

TEST(PlistGeometry, ParsesPointsAndRectangles) {
  Rect r;
  EXPECT_TRUE(eng::parsePlistRect("{{2,3},{120,160}}", &r));
  EXPECT_EQ(r, Rect(2, 3, 120, 160));
  EXPECT_TRUE(eng::parsePlistRect(" { { 1.5 , -2 } , { 3 , 4 } } ", &r));
  EXPECT_EQ(r, Rect(1.5f, -2, 3, 4));
  Vec2 p;
  EXPECT_TRUE(eng::parsePlistPoint("{-4,2.25}", &p));
  EXPECT_EQ(p, Vec2(-4, 2.25f));

  // One broken rule per text: nothing at all, a point in place of a rectangle, a missing number,
  // letters, a missing brace, trailing text, a wrong separator, not-a-number, and a value too
  // large for a float.
  const char* badRects[] = {"",
                            "{1,2}",
                            "{{1,2},{3}}",
                            "{{a,b},{c,d}}",
                            "{{1,2},{3,4}",
                            "{{1,2},{3,4}}x",
                            "{{1,2};{3,4}}",
                            "{{nan,0},{1,1}}",
                            "{{1e99,0},{1,1}}"};
  for (const char* text : badRects) {
    // A recognisable value is put back before each parse, so a parser that writes its output
    // before it has seen the whole text is caught.
    r = Rect(9, 9, 9, 9);
    EXPECT_FALSE(eng::parsePlistRect(text, &r)) << text;
    EXPECT_EQ(r, Rect(9, 9, 9, 9)) << "left alone on failure: " << text;
  }
  for (const char* text : {"{1}", "{1,2,3}", "1,2", "{1,2}}"})
    EXPECT_FALSE(eng::parsePlistPoint(text, &p)) << text;
}

using SpriteFrameCacheTest = SpriteAssetsFixture;

TEST_F(SpriteFrameCacheTest, LoadsAtlasSkippingRowsItCannotUse) {
  writePng("ui/sheet.png", 256, 128);
  // Two rows are usable as they stand and a third is trimmed; the rest fail for different reasons.
  // "garbled" lacks a height, "outside" ends at 200 + 60 = 260 and 100 + 60 = 160 in a 256x128
  // image, "emptyrow" has no fields, and "stray" is a string where a dict belongs.
  const std::string frames =
      frameEntry("upright.png", frameBody("{{2,2},{120,100}}", false, "{0,0}", "{120,100}")) +
      frameEntry("turned.png", frameBody("{{130,0},{50,80}}", true, "{0,0}", "{50,80}")) +
      frameEntry("garbled.png", frameBody("{{2,2},{120}}", false, "{0,0}", "{120,100}")) +
      frameEntry("outside.png", frameBody("{{200,100},{60,60}}", false, "{0,0}", "{60,60}")) +
      frameEntry("trimmed.png", frameBody("{{0,110},{10,10}}", false, "{-3,2}", "{20,16}")) +
      frameEntry("emptyrow.png", "") + "<key>stray.png</key><string>x</string>\n";
  writeText("ui/sheet.plist", atlas(frames, metaWithTexture("sheet.png")));

  SpriteFrameCache& cache = SpriteFrameCache::getInstance();
  // Loading succeeds although rows are skipped; the count below shows that the three usable ones
  // got in.
  ASSERT_TRUE(cache.addSpriteFramesWithFile("ui/sheet.plist"));
  EXPECT_TRUE(cache.isSpriteFramesWithFileLoaded("ui/sheet.plist"));
  EXPECT_EQ(cache.size(), 3u);
  for (const char* skipped : {"garbled.png", "outside.png", "emptyrow.png", "stray.png"}) {
    EXPECT_EQ(cache.getSpriteFrameByName(skipped), nullptr) << skipped;
    EXPECT_TRUE(logged(skipped)) << skipped;
  }
  EXPECT_EQ(cache.getSpriteFrameByName("nothing.png"), nullptr);

  SpriteFrame* upright = cache.getSpriteFrameByName("upright.png");
  ASSERT_NE(upright, nullptr);
  EXPECT_EQ(upright->getName(), "upright.png");
  EXPECT_EQ(upright->getImagePath(), path("ui/sheet.png"));
  EXPECT_EQ(upright->getRect(), Rect(2, 2, 120, 100));
  EXPECT_FALSE(upright->isRotated());
  EXPECT_EQ(upright->getOriginalSize(), Size(120, 100));

  // The plist gives a turned frame's upright size; the pixels lie sideways in the sheet.
  SpriteFrame* turned = cache.getSpriteFrameByName("turned.png");
  ASSERT_NE(turned, nullptr);
  EXPECT_TRUE(turned->isRotated());
  // getRect is the area in the sheet, so the plist's 50x80 becomes 80x50 there, and getTrimmedSize
  // swaps it back. The row fits the sheet in this form: 130 + 80 = 210 of 256 across.
  EXPECT_EQ(turned->getRect(), Rect(130, 0, 80, 50));
  EXPECT_EQ(turned->getTrimmedSize(), Size(50, 80));
  EXPECT_EQ(turned->getOriginalSize(), Size(50, 80));

  SpriteFrame* trimmed = cache.getSpriteFrameByName("trimmed.png");
  ASSERT_NE(trimmed, nullptr);
  EXPECT_EQ(trimmed->getOffset(), Vec2(-3, 2));
  EXPECT_EQ(trimmed->getOriginalSize(), Size(20, 16));
}

TEST_F(SpriteFrameCacheTest, ImageDefaultsToThePlistNameBesideIt) {
  writePng("cards/deck.png", 64, 64);
  writeText(
      "cards/deck.plist",
      atlas(frameEntry("c.png", frameBody("{{0,0},{32,32}}", false, "{0,0}", "{32,32}")), kMeta2));
  ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("cards/deck.plist"));
  SpriteFrame* f = SpriteFrameCache::getInstance().getSpriteFrameByName("c.png");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->getImagePath(), path("cards/deck.png"));
}

// The image named in the metadata is not written, so the load can succeed only if the argument
// wins.
TEST_F(SpriteFrameCacheTest, ExplicitImageOverridesTheMetadata) {
  writePng("alt.png", 64, 64);
  writeText("sheet.plist",
            atlas(frameEntry("c.png", frameBody("{{0,0},{32,32}}", false, "{0,0}", "{32,32}")),
                  metaWithTexture("absent.png")));
  ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheet.plist", "alt.png"));
  EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameByName("c.png")->getImagePath(),
            path("alt.png"));
}

TEST_F(SpriteFrameCacheTest, RefusesFilesThatAreNotAtlases) {
  writePng("sheet.png", 64, 64);
  const std::string row =
      frameEntry("c.png", frameBody("{{0,0},{32,32}}", false, "{0,0}", "{32,32}"));
  struct Case {
    const char* name;
    std::string text;
  };
  // Apart from the first, second and fourth, the cases carry a good frame row, so the fault lies
  // elsewhere: in the cut, the format number or the image. The cut after 120 characters falls
  // inside the first frame's entry, leaving its elements unclosed.
  const Case cases[] = {
      {"empty.plist", ""},
      {"notxml.plist", "frames = { c.png = 1 }"},
      {"cut.plist", atlas(row, metaWithTexture("sheet.png")).substr(0, 120)},
      {"noframes.plist", "<plist version=\"1.0\"><dict><key>metadata</key><dict/></dict></plist>"},
      {"format3.plist", atlas(row,
                              "<key>format</key><integer>3</integer>"
                              "<key>textureFileName</key><string>sheet.png</string>")},
      {"noimage.plist", atlas(row, metaWithTexture("missing.png"))},
      {"textimage.plist", atlas(row, metaWithTexture("textimage.txt"))},
  };
  // Has to exist before the loop, so that "textimage.plist" fails on the content of its image and
  // not on a missing file.
  writeText("textimage.txt", "not a png");
  SpriteFrameCache& cache = SpriteFrameCache::getInstance();
  for (const Case& c : cases) {
    writeText(c.name, c.text);
    // Without this, a log line from an earlier case could satisfy the check below.
    eng::LogCapture::clear();
    EXPECT_FALSE(cache.addSpriteFramesWithFile(c.name)) << c.name;
    EXPECT_TRUE(logged(c.name)) << c.name;
    EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded(c.name)) << c.name;
  }
  EXPECT_FALSE(cache.addSpriteFramesWithFile("never-written.plist"));
  // Frames must not be left behind by a refused atlas, even where its row was valid.
  EXPECT_EQ(cache.size(), 0u);
}

// The file list has to be cleared along with the frames. A name left in it would claim that an
// atlas is loaded whose frames are gone; loading the same plist again shows that both start
// afresh.
TEST_F(SpriteFrameCacheTest, RemoveSpriteFramesForgetsFramesAndFiles) {
  writePng("s.png", 64, 64);
  writeText(
      "s.plist",
      atlas(frameEntry("c.png", frameBody("{{0,0},{32,32}}", false, "{0,0}", "{32,32}")), kMeta2));
  SpriteFrameCache& cache = SpriteFrameCache::getInstance();
  ASSERT_TRUE(cache.addSpriteFramesWithFile("s.plist"));
  cache.removeSpriteFrames();
  EXPECT_EQ(cache.getSpriteFrameByName("c.png"), nullptr);
  EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded("s.plist"));
  ASSERT_TRUE(cache.addSpriteFramesWithFile("s.plist"));
  EXPECT_NE(cache.getSpriteFrameByName("c.png"), nullptr);
}

// An empty path, a zero width and a negative origin are each refused with null. With no original
// size given, a rotated frame takes its stored size turned upright: 30x10 gives 10x30.
TEST(SpriteFrame, RefusesEmptyRectanglesAndDefaultsTheOriginalSize) {
  EXPECT_EQ(SpriteFrame::create("", Rect(0, 0, 4, 4)), nullptr);
  EXPECT_EQ(SpriteFrame::create("a.png", Rect(0, 0, 0, 4)), nullptr);
  EXPECT_EQ(SpriteFrame::create("a.png", Rect(-1, 0, 4, 4)), nullptr);
  SpriteFrame* f = SpriteFrame::create("a.png", Rect(0, 0, 30, 10), true);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->getOriginalSize(), Size(10, 30));
  // This test runs without the fixture, whose TearDown would otherwise drain the pool, so it
  // releases its own frame; f must not be used after this.
  eng::AutoreleasePool::instance().drain();
}

}  // namespace
