/*
 * Checks how PNG files become shared textures, both at once and through a worker thread.
 * Synchronous loads are looked up by name or full path and must give the same object. Asynchronous
 * ones deliver their result, null on failure, from a later Director step, so tests have to step
 * frames before they can expect a callback. The callbacks write to local variables by reference,
 * so a test must see them run, or destroy the cache, before it returns.
 */
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "SpriteAssetsFixture.h"
#include "eng/Director.h"
#include "eng/Texture.h"

namespace {

using eng::Director;
using eng::Size;
using eng::Texture2D;
using eng::TextureCache;

class TextureCacheTest : public SpriteAssetsFixture {
 protected:
  // Steps frames until `done` holds, giving the worker thread time between them; false when it
  // never does.
  template <class Pred>
  bool stepUntil(Pred done) {
    // The limit of 5000 rounds turns a load that does not finish into a failed test instead of a
    // hang. Stepping is what delivers the results; sleeping alone would not be enough.
    for (int i = 0; i < 5000 && !done(); ++i) {
      Director::getInstance()->step(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
};

// Header bytes of a PNG: signature, IHDR length and type, width, height.
std::string pngHead(uint32_t w, uint32_t h, const std::string& type = "IHDR") {
  std::string s = "\x89PNG\r\n\x1a\n";
  // The explicit length keeps the zero bytes, at the first of which a plain C string would end.
  // 0x0d is 13, the size of the IHDR data.
  s += std::string("\0\0\0\x0d", 4) + type;
  // PNG stores numbers with the high byte first, so a width of 300 is written as 00 00 01 2c.
  for (uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
  // Five more bytes complete the 13 of IHDR after the two sizes; checksum and pixels are left out.
  return s + std::string(5, '\0');
}

TEST_F(TextureCacheTest, ReadPngSizeAcceptsOnlyPngHeaders) {
  writePng("real.png", 7, 3);
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
    Size size;
  };
  // The cut at 20 bytes keeps signature, length, type and width (8 + 4 + 4 + 4) but loses the
  // height. The last case is 2^31 itself, one more than PNG permits.
  const Case cases[] = {
      {"header only", pngHead(300, 20), true, Size(300, 20)},
      {"cut short", pngHead(300, 20).substr(0, 20), false, {}},
      {"empty", "", false, {}},
      {"jpeg", "\xff\xd8\xff\xe0" + std::string(30, '\0'), false, {}},
      {"first chunk not IHDR", pngHead(4, 4, "IDAT"), false, {}},
      {"zero width", pngHead(0, 4), false, {}},
      {"beyond 2^31", pngHead(0x80000000u, 4), false, {}},
  };
  for (const Case& c : cases) {
    writeText(c.name, c.bytes);
    Size s(-1, -1);
    EXPECT_EQ(eng::readPngSize(path(c.name), &s), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(s, c.size) << c.name;
    }
  }
  Size s;
  ASSERT_TRUE(eng::readPngSize(path("real.png"), &s));
  EXPECT_EQ(s, Size(7, 3));
  EXPECT_FALSE(eng::readPngSize(path("absent.png"), &s));
}

TEST_F(TextureCacheTest, AddImageResolvesAndSharesTextures) {
  writePng("ui/button.png", 40, 20);
  TextureCache& cache = TextureCache::getInstance();
  Texture2D* byName = cache.addImage("ui/button.png");
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName->getPath(), path("ui/button.png"));
  EXPECT_EQ(byName->getContentSize(), Size(40, 20));
  // The relative name and the full path must lead to one texture, or the same image would be
  // loaded twice.
  EXPECT_EQ(cache.addImage(path("ui/button.png")), byName);
  EXPECT_EQ(cache.getTextureForKey("ui/button.png"), byName);
  EXPECT_EQ(cache.getTextureForKey(path("ui/button.png")), byName);

  cache.removeAllTextures();
  EXPECT_EQ(cache.getTextureForKey("ui/button.png"), nullptr);
}

TEST_F(TextureCacheTest, AddImageRefusesMissingAndNonPngFiles) {
  writeText("notes.png", "plain text, not an image");
  TextureCache& cache = TextureCache::getInstance();
  EXPECT_EQ(cache.addImage("missing.png"), nullptr);
  EXPECT_TRUE(logged("missing.png"));
  EXPECT_EQ(cache.addImage("notes.png"), nullptr);
  EXPECT_TRUE(logged("notes.png"));
  EXPECT_EQ(cache.getTextureForKey("notes.png"), nullptr);
}

TEST_F(TextureCacheTest, AsyncLoadsCompleteOnLaterFramesInFinishOrder) {
  for (const char* name : {"a.png", "b.png", "c.png"}) writePng(name, 8, 8);
  writeText("bad.png", "not a png");
  TextureCache& cache = TextureCache::getInstance();
  Director* director = Director::getInstance();
  director->step(0);

  struct Done {
    std::string name;
    bool ok;
    unsigned long long frame;
  };
  std::vector<Done> done;
  const unsigned long long requested = director->getTotalFrames();
  // One worker reads the files in the order asked for, so that is the order they finish in.
  for (const char* name : {"a.png", "bad.png", "b.png", "c.png"}) {
    // The name is copied into the callback because the loop variable it would otherwise refer to
    // is gone by the time the callback runs.
    cache.addImageAsync(name, [&, name = std::string(name)](Texture2D* t) {
      done.push_back({name, t != nullptr, director->getTotalFrames()});
    });
  }
  EXPECT_TRUE(done.empty()) << "completions never run inside addImageAsync";
  EXPECT_EQ(cache.getPendingAsyncCount(), 4u);

  // The bad file has to complete as well, with null; a caller counting its loads would otherwise
  // wait forever.
  ASSERT_TRUE(stepUntil([&] { return done.size() == 4; }));
  const char* order[] = {"a.png", "bad.png", "b.png", "c.png"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(done[i].name, order[i]);
    EXPECT_EQ(done[i].ok, done[i].name != "bad.png") << done[i].name;
    EXPECT_GE(done[i].frame, requested);
  }
  EXPECT_TRUE(logged("bad.png"));
  EXPECT_NE(cache.getTextureForKey("b.png"), nullptr);
  EXPECT_EQ(cache.getPendingAsyncCount(), 0u);
}

TEST_F(TextureCacheTest, CachedAndMissingImagesStillCompleteOnTheNextFrame) {
  writePng("cached.png", 4, 4);
  TextureCache& cache = TextureCache::getInstance();
  Texture2D* cached = cache.addImage("cached.png");
  ASSERT_NE(cached, nullptr);
  Director* director = Director::getInstance();

  std::vector<std::pair<Texture2D*, unsigned long long>> got;
  const auto record = [&](Texture2D* t) { got.emplace_back(t, director->getTotalFrames()); };
  const unsigned long long before = director->getTotalFrames();
  cache.addImageAsync("cached.png", record);
  cache.addImageAsync("nowhere.png", record);
  EXPECT_TRUE(got.empty());
  // One step without any waiting must do: neither the cached image nor the missing one may depend
  // on the worker's timing.
  director->step(0);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].first, cached);
  EXPECT_EQ(got[1].first, nullptr);
  EXPECT_EQ(got[0].second, before);  // counted before the frame's own increment
  EXPECT_TRUE(logged("nowhere.png"));
}

TEST_F(TextureCacheTest, LoadAskedForFromACompletionWaitsForAnotherFrame) {
  writePng("first.png", 2, 2);
  TextureCache& cache = TextureCache::getInstance();
  ASSERT_NE(cache.addImage("first.png"), nullptr);
  Director* director = Director::getInstance();
  unsigned long long firstFrame = 0, secondFrame = 0;
  cache.addImageAsync("first.png", [&](Texture2D*) {
    firstFrame = director->getTotalFrames();
    // The image is already cached, so the inner request is ready at once. If deliveries ran until
    // the queue was empty, it would complete in the same frame, and a callback that keeps asking
    // would hold that frame up for good.
    cache.addImageAsync("first.png", [&](Texture2D*) { secondFrame = director->getTotalFrames(); });
  });
  director->step(0);
  EXPECT_EQ(secondFrame, 0u);
  director->step(0);
  // The difference of exactly one shows that the inner request waited for the next frame, and no
  // longer.
  EXPECT_EQ(secondFrame, firstFrame + 1);
}

TEST_F(TextureCacheTest, DestroyingTheCacheWithLoadsInFlightDropsThem) {
  for (int i = 0; i < 20; ++i) writePng("many" + std::to_string(i) + ".png", 2, 2);
  int calls = 0;
  for (int i = 0; i < 20; ++i)
    TextureCache::getInstance().addImageAsync("many" + std::to_string(i) + ".png",
                                              [&](Texture2D*) { ++calls; });
  // Requests still waiting are dropped without a callback, not even one with null.
  TextureCache::destroyInstance();
  // The delivery task left in the director's queue must find no cache to deliver from.
  Director::getInstance()->step(0);
  Director::getInstance()->step(0);
  EXPECT_EQ(calls, 0);

  // A new cache works normally afterwards.
  bool ok = false;
  TextureCache::getInstance().addImageAsync("many0.png", [&](Texture2D* t) { ok = t != nullptr; });
  ASSERT_TRUE(stepUntil([&] { return ok; }));
}

}  // namespace
