// A temporary resource root with a data/ folder, set as the only file search path, and a
// fresh GameGlobal for every test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "eng/Files.h"

class DataDirFixture : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvel-data-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ / "data");
    eng::Files::instance().setSearchPaths({root_.string()});
  }

  void TearDown() override {
    GameGlobal::destroyInstance();
    eng::Director::destroyInstance();
    eng::Files::instance().setSearchPaths({});
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Writes data/NAME with exactly these bytes.
  void writeData(const std::string& name, const std::string& bytes) {
    std::ofstream out(root_ / "data" / name, std::ios::binary);
    out << bytes;
  }

  static GameGlobal* global() { return GameGlobal::getInstance(); }

  std::filesystem::path root_;
};
