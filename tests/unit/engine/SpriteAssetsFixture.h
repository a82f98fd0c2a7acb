// Shared by the sprite, atlas, label and texture tests: a scratch folder on the search path
// that the test fills with small assets, and clean singletons afterwards.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/Log.h"
#include "eng/SpriteFrame.h"
#include "eng/Texture.h"

class SpriteAssetsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("korvel-sprites-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(dir_);
    eng::Files::instance().setSearchPaths({dir_.string()});
    eng::LogCapture::setEcho(false);
    eng::LogCapture::clear();
  }

  void TearDown() override {
    eng::SpriteFrameCache::destroyInstance();
    eng::TextureCache::destroyInstance();
    // Objects made without a frame ever running still wait in the pool.
    eng::AutoreleasePool::instance().drain();
    eng::Director::destroyInstance();
    eng::Files::instance().setSearchPaths({});
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  void writeText(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories((dir_ / name).parent_path());
    std::ofstream(path(name), std::ios::binary) << text;
  }

  // A real PNG of w x h pixels, written by SDL_image.
  void writePng(const std::string& name, int w, int h) const {
    std::filesystem::create_directories((dir_ / name).parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
    ASSERT_EQ(IMG_SavePNG(s, path(name).c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
  }

  // True when some log line since the last LogCapture::clear() contains `part`.
  static bool logged(const std::string& part) {
    for (const std::string& line : eng::LogCapture::lines())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  std::filesystem::path dir_;
};
