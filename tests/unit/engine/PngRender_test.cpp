// Frames rendered to PNG: images that share an edge leave no gap between them, at any scale.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "SpriteAssetsFixture.h"
#include "backend/Backend.h"
#include "eng/RenderQueue.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"

namespace {

class PngRenderTest : public SpriteAssetsFixture {};

TEST_F(PngRenderTest, TilesThatShareAnEdgeLeaveNoGap) {
  writePng("tile.png", 100, 100);  // filled with (200, 100, 50)
  for (float scale : {0.5f, 0.42f, 1.0f}) {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create(eng::Color4B{0, 0, 255, 255}));
    // A 10 x 13 board of tiles at fractional positions, like the battle board's blocks.
    for (int row = 0; row < 13; ++row) {
      for (int column = 0; column < 10; ++column) {
        eng::Sprite* tile = eng::Sprite::create(path("tile.png"));
        ASSERT_NE(tile, nullptr);
        tile->setPosition(90.5f + column * 100, 190.25f + row * 100);
        scene->addChild(tile);
      }
    }
    eng::RenderQueue queue;
    scene->visit(queue, eng::AffineTransform::IDENTITY, 255);
    std::string out = path("frame.png"), error;
    ASSERT_TRUE(eng::backend::renderToPng(queue, eng::Size(1080, 1920), scale, out, &error))
        << error;
    SDL_Surface* loaded = IMG_Load(out.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    // Inside the board (one pixel in from its outer edge) nothing of the blue shows through.
    int left = static_cast<int>(41 * scale) + 1, right = static_cast<int>(1040 * scale) - 1;
    int top = rgba->h - static_cast<int>(1440 * scale) + 1;
    int bottom = rgba->h - static_cast<int>(141 * scale) - 1;
    int gaps = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        if (p[2] > 100) ++gaps;
      }
    }
    SDL_FreeSurface(rgba);
    EXPECT_EQ(gaps, 0) << "scale " << scale;
  }
}

// One frame of a bigger image (an atlas) shows only its own pixels, on both triangles.
TEST_F(PngRenderTest, AFrameOfAnAtlasShowsOnlyItsOwnPixels) {
  SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(0, 2048, 1024, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(atlas, nullptr);
  SDL_FillRect(atlas, nullptr, SDL_MapRGBA(atlas->format, 0, 0, 255, 255));
  SDL_Rect frame{1000, 10, 900, 1000};
  SDL_FillRect(atlas, &frame, SDL_MapRGBA(atlas->format, 200, 100, 50, 255));
  ASSERT_EQ(IMG_SavePNG(atlas, path("atlas.png").c_str()), 0);
  SDL_FreeSurface(atlas);
  for (float scale : {0.5f, 1.0f}) {
    eng::Sprite* sprite = eng::Sprite::create(path("atlas.png"), eng::Rect(1000, 10, 900, 1000));
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(540, 960);
    sprite->setScale(1.1f);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(sprite);
    eng::RenderQueue queue;
    scene->visit(queue, eng::AffineTransform::IDENTITY, 255);
    std::string out = path("frame.png"), error;
    ASSERT_TRUE(eng::backend::renderToPng(queue, eng::Size(1080, 1920), scale, out, &error));
    SDL_Surface* loaded = IMG_Load(out.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    int wrong = 0;
    // The sprite covers 990 x 1100 points around the centre; look inside it with a margin.
    for (int y = static_cast<int>((960 - 540) * scale); y < static_cast<int>((960 + 540) * scale);
         ++y) {
      for (int x = static_cast<int>(50 * scale); x < static_cast<int>(1030 * scale); ++x) {
        const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        if (p[2] > 100) ++wrong;
      }
    }
    SDL_FreeSurface(rgba);
    EXPECT_EQ(wrong, 0) << "scale " << scale;
  }
}

}  // namespace
