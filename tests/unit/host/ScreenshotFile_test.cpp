#include "ScreenshotFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

class ScreenshotFileTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(base);
    fs::create_directories(folder / "sub");
    fs::create_directories(base / "elsewhere");
    // Links inside the folder: to a folder outside, to a file outside that does not exist yet,
    // to a file inside.
    fs::create_directory_symlink(base / "elsewhere", folder / "out");
    fs::create_symlink(base / "elsewhere" / "evil.png", folder / "evil.png");
    std::ofstream(folder / "sub" / "old.png") << "an older picture";
    fs::create_symlink("sub/old.png", folder / "near.png");
    // A second name of a file, which may live outside the folder.
    std::ofstream(base / "elsewhere" / "kept.png") << "kept";
    fs::create_hard_link(base / "elsewhere" / "kept.png", folder / "twin.png");
    ASSERT_EQ(::mkfifo((folder / "pipe.png").c_str(), 0600), 0);
  }
  void TearDown() override { fs::remove_all(base); }

  // Test cases may run side by side, each in its own process.
  const fs::path base =
      fs::path(testing::TempDir()) / ("screenshot_file_" + std::to_string(::getpid()));
  const fs::path folder = base / "shots";
};

TEST_F(ScreenshotFileTest, OnlyPlainPngFilesInsideTheFolderWithoutAnyLink) {
  struct Case {
    std::string requested;
    bool ok;
  };
  const Case cases[] = {
      {"a.png", true},
      {"sub/b.png", true},
      {"./c.png", true},
      {"sub/old.png", true},
      {"new/d.png", false},  // folders are not made
      {"", false},
      {".png", false},
      {"a.PNG.txt", false},
      {"a.jpg", false},
      {"/tmp/a.png", false},
      {"../a.png", false},
      {"sub/../../a.png", false},
      {"sub/../a.png", false},
      {"out/a.png", false},
      {"evil.png", false},
      {"near.png", false},
      {"twin.png", false},
      {"pipe.png", false},
      {"sub/old.png/x.png", false},
      {std::string("a\0b.png", 7), false},
      {"a\nb.png", false},
  };
  for (const Case& c : cases) {
    std::string error;
    std::optional<host::ScreenshotFile> shot = host::openScreenshot(folder, c.requested, &error);
    EXPECT_EQ(shot.has_value(), c.ok) << c.requested << " " << error;
    if (shot) {
      EXPECT_EQ(shot->path, folder / c.requested);
      EXPECT_EQ(std::fputs("png", shot->file.get()), 1);
    } else {
      EXPECT_FALSE(error.empty()) << c.requested;
    }
  }
  // Nothing was written through a link, and a file written again was emptied first.
  EXPECT_FALSE(fs::exists(base / "elsewhere" / "evil.png"));
  EXPECT_FALSE(fs::exists(base / "elsewhere" / "a.png"));
  EXPECT_TRUE(fs::is_symlink(folder / "evil.png"));
  EXPECT_EQ(fs::file_size(base / "elsewhere" / "kept.png"), 4u);
  EXPECT_EQ(fs::file_size(folder / "sub" / "old.png"), 3u);
}

TEST_F(ScreenshotFileTest, AFolderThatIsNotThereTakesNothing) {
  std::string error;
  EXPECT_FALSE(host::openScreenshot(base / "missing", "a.png", &error));
  EXPECT_NE(error.find("missing"), std::string::npos);
}

}  // namespace
