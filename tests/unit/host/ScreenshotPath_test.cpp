#include "ScreenshotPath.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class ScreenshotPathTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(base);
    fs::create_directories(folder / "sub");
    fs::create_directories(base / "elsewhere");
    // A link inside the folder that leads out of it.
    fs::create_directory_symlink(base / "elsewhere", folder / "out");
  }
  void TearDown() override { fs::remove_all(base); }

  // Test cases may run side by side, each in its own process.
  const fs::path base =
      fs::path(testing::TempDir()) / ("screenshot_path_" + std::to_string(::getpid()));
  const fs::path folder = base / "shots";
};

TEST_F(ScreenshotPathTest, OnlyRelativePngPathsInsideTheFolder) {
  struct Case {
    std::string requested;
    bool ok;
  };
  const Case cases[] = {
      {"a.png", true},
      {"sub/b.png", true},
      {"./c.png", true},
      {"new/d.png", true},  // a folder that is not there yet fails when written, not here
      {"", false},
      {".png", false},
      {"a.PNG.txt", false},
      {"a.jpg", false},
      {"/tmp/a.png", false},
      {"../a.png", false},
      {"sub/../../a.png", false},
      {"sub/../a.png", false},
      {"out/a.png", false},
      {std::string("a\0b.png", 7), false},
      {"a\nb.png", false},
  };
  for (const Case& c : cases) {
    std::string error;
    std::optional<fs::path> path = host::screenshotPath(folder, c.requested, &error);
    EXPECT_EQ(path.has_value(), c.ok) << c.requested << " " << error;
    if (path) {
      EXPECT_EQ(*path, folder / c.requested);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST_F(ScreenshotPathTest, AFolderThatIsNotThereTakesNothing) {
  std::string error;
  EXPECT_FALSE(host::screenshotPath(base / "missing", "a.png", &error));
  EXPECT_NE(error.find("missing"), std::string::npos);
}

}  // namespace
