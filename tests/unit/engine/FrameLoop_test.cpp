/*
 * Runs a FrameLoop with an application that counts its callbacks, and checks launching, quitting,
 * background switches, posted tasks and screenshots. run() launches the app and goes on until the
 * frame limit or a quit request, while other tests call turn() to take a single pass by hand. The
 * loop drives the shared Director, so the tests compare both frame counts and destroy the Director
 * afterwards. Real time is switched off, so the time step comes from the animation interval and
 * not from a clock.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "eng/Application.h"
#include "eng/Director.h"
#include "eng/Scene.h"

namespace eng {
namespace {

class CountingApp : public Application {
 public:
  // Runs inside the launch callback, which is where tests set up their scenes. Returning false
  // makes the launch fail.
  std::function<bool()> onLaunch = [] { return true; };
  int launches = 0, backgrounds = 0, foregrounds = 0;

  bool applicationDidFinishLaunching() override {
    ++launches;
    return onLaunch();
  }
  void applicationDidEnterBackground() override { ++backgrounds; }
  void applicationWillEnterForeground() override { ++foregrounds; }
};

class FrameLoopTest : public testing::Test {
 protected:
  void SetUp() override {
    RunOptions options;
    options.realTime = false;
    // Opened here for the tests that call turn() or screenshot() without going through run().
    ASSERT_TRUE(loop_.open(options, nullptr));
  }
  void TearDown() override { Director::destroyInstance(); }
  static Director* director() { return Director::getInstance(); }

  // Runs a loop of `frames` frames (negative: until asked to quit) with the app.
  int run(long frames) {
    RunOptions options;
    options.realTime = false;
    options.maxFrames = frames;
    // Opens the loop a second time, after SetUp(), because the frame limit is passed in the
    // options. A limit of 0 launches the app and runs no frame.
    loop_.open(options, nullptr);
    return loop_.run(app_);
  }

  // Members are destroyed after TearDown(), so the loop outlives the Director.
  FrameLoop loop_;
  CountingApp app_;
};

TEST_F(FrameLoopTest, RunLaunchesOnceAndRunsMaxFrames) {
  int updates = 0;
  float time = 0;
  app_.onLaunch = [&] {
    director()->setAnimationInterval(1.0 / 30);
    Scene* s = Scene::create();
    director()->runWithScene(s);
    s->schedule(
        [&](float dt) {
          ++updates;
          time += dt;
        },
        "count");
    return true;
  };
  EXPECT_EQ(run(5), 0);
  EXPECT_EQ(app_.launches, 1);
  EXPECT_EQ(loop_.framesRun(), 5u);
  EXPECT_EQ(director()->getTotalFrames(), 5u);
  // The first frame brings the scene on; its callback runs in that frame and the other four.
  EXPECT_EQ(updates, 5);
  // Five steps of 1/30 second give about 0.1667; the tolerance covers the rounding of the float
  // sum.
  EXPECT_NEAR(time, 5.0f / 30, 1e-5);
}

TEST_F(FrameLoopTest, AppThatFailsToLaunchRunsNoFrames) {
  app_.onLaunch = [] { return false; };
  // A failed launch gives exit code 1, a normal end 0.
  EXPECT_EQ(run(5), 1);
  EXPECT_EQ(loop_.framesRun(), 0u);
}

TEST_F(FrameLoopTest, QuitAskedForInAFrameEndsTheLoopAfterIt) {
  app_.onLaunch = [&] {
    Scene* s = Scene::create();
    director()->runWithScene(s);
    s->schedule(
        [&](float) {
          // The frame count goes up after the callbacks, so it still reads 2 during the third
          // frame. That frame is finished before the loop ends, which makes three.
          if (director()->getTotalFrames() == 2) loop_.requestQuit();  // in the third frame
        },
        "quit");
    return true;
  };
  EXPECT_EQ(run(-1), 0);
  EXPECT_EQ(loop_.framesRun(), 3u);
}

TEST_F(FrameLoopTest, BackgroundAndForegroundReachTheAppOnceEach) {
  // Launches the app and makes it known to the loop without running a frame. Only a real change of
  // state may reach it after that, so repeated calls count once.
  run(0);
  loop_.enterForeground();  // already in the foreground
  EXPECT_EQ(app_.foregrounds, 0);
  loop_.enterBackground();
  loop_.enterBackground();
  EXPECT_TRUE(loop_.inBackground());
  EXPECT_EQ(app_.backgrounds, 1);
  loop_.enterForeground();
  loop_.enterForeground();
  EXPECT_FALSE(loop_.inBackground());
  EXPECT_EQ(app_.foregrounds, 1);
  EXPECT_EQ(app_.backgrounds, 1);
}

TEST_F(FrameLoopTest, PostedTasksRunWhileTheAnimationIsStopped) {
  director()->stopAnimation();
  std::vector<int> ran;
  std::thread host([&] {
    for (int i = 0; i < 3; ++i) loop_.post([&ran, i] { ran.push_back(i); });
  });
  // All three tasks are queued before the turn, so a single turn has to run them all, in order.
  host.join();
  loop_.turn(1.0f / 60);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(director()->getTotalFrames(), 0u);
  EXPECT_EQ(loop_.framesRun(), 0u);

  // A stopped loop still answers the host, and the host can start it again.
  loop_.post([] { Director::getInstance()->startAnimation(); });
  // The posted task runs first and restarts the animation, so the same turn goes on to run a
  // frame.
  loop_.turn(1.0f / 60);
  EXPECT_EQ(director()->getTotalFrames(), 1u);
}

TEST_F(FrameLoopTest, RunWhileStoppedServesTheHostUntilItQuits) {
  app_.onLaunch = [&] {
    director()->stopAnimation();
    // While stopped no frames are counted, so the limit of 5 would never be reached. This request
    // is what ends the loop.
    loop_.post([&] { loop_.requestQuit(); });
    return true;
  };
  EXPECT_EQ(run(5), 0);
  EXPECT_EQ(loop_.framesRun(), 0u);
}

// The colour of one pixel of a PNG, read back with SDL_image.
SDL_Color pixelAt(const std::string& path, int x, int y, int* width, int* height) {
  // Returned unchanged on failure or for a point outside the image. On failure the width and
  // height are not written either, so the caller's zeros fail its size checks.
  SDL_Color out{0, 0, 0, 0};
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    ADD_FAILURE() << "cannot read " << path << ": " << IMG_GetError();
    return out;
  }
  // Converts to a fixed byte order of red, green, blue, alpha, so the bytes can be read directly
  // whatever format the PNG was loaded in.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    ADD_FAILURE() << SDL_GetError();
    return out;
  }
  *width = rgba->w;
  *height = rgba->h;
  if (x >= 0 && y >= 0 && x < rgba->w && y < rgba->h) {
    // Rows are pitch bytes apart, which can be more than four times the width.
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    out = SDL_Color{p[0], p[1], p[2], p[3]};
  }
  SDL_FreeSurface(rgba);
  return out;
}

TEST_F(FrameLoopTest, ScreenshotShowsTheLayersBackToFront) {
  Scene* s = Scene::create();
  director()->runWithScene(s);
  LayerColor* green = LayerColor::create(Color4B(0, 200, 100, 255), 400, 400);
  green->setPosition(100, 300);
  s->addChild(green);
  // Red covers x 250 to 350 and y 450 to 550, wholly inside green, and its higher order puts it in
  // front. The first probe at (300, 500) therefore lies in both layers.
  LayerColor* red = LayerColor::create(Color4B(220, 10, 0, 255), 100, 100);
  red->setPosition(250, 450);
  s->addChild(red, 1);
  // Brings the waiting scene on; without a turn there would be nothing to capture.
  loop_.turn(0);

  const std::string path = testing::TempDir() + "frameloop_screenshot.png";
  std::string error;
  ASSERT_TRUE(loop_.screenshot(path, 0.1f, &error)) << error;

  struct Probe {
    const char* where;
    Vec2 design;
    SDL_Color colour;
  };
  const Probe probes[] = {
      {"red over green", {300, 500}, {220, 10, 0, 255}},
      {"green only", {150, 350}, {0, 200, 100, 255}},
      {"background", {50, 1800}, {0, 0, 0, 255}},
  };
  // At a scale of 0.1 the 1080 x 1920 design becomes 108 x 192 pixels. The probe at (300, 500) is
  // read at column 30, row (1920 - 500) x 0.1 = 142.
  for (const Probe& p : probes) {
    int w = 0, h = 0;
    // Design y points up, image rows go down.
    const SDL_Color got = pixelAt(path, static_cast<int>(p.design.x * 0.1f),
                                  static_cast<int>((1920 - p.design.y) * 0.1f), &w, &h);
    EXPECT_EQ(w, 108);
    EXPECT_EQ(h, 192);
    EXPECT_EQ((std::vector<int>{got.r, got.g, got.b, got.a}),
              (std::vector<int>{p.colour.r, p.colour.g, p.colour.b, p.colour.a}))
        << p.where;
  }
  std::remove(path.c_str());
}

TEST_F(FrameLoopTest, ScreenshotRefusesBadRequests) {
  std::string error;
  EXPECT_FALSE(loop_.screenshot("", 0.1f, &error));
  EXPECT_FALSE(error.empty());
  // Cleared between the requests, so each refusal has to write its own message.
  error.clear();
  EXPECT_FALSE(loop_.screenshot(testing::TempDir() + "never.png", 0, &error));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(loop_.screenshot("/no/such/folder/shot.png", 0.1f, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace eng
