// A test with a placeholder painter on the build's font; skipped where the font is missing.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "assetgen/PlaceholderPainter.h"

namespace assetgen {

class WithPainter : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(KORVEL_FONT_FILE)) GTEST_SKIP() << "no font " KORVEL_FONT_FILE;
    std::string error;
    painter_ = PlaceholderPainter::open(KORVEL_FONT_FILE, &error);
    ASSERT_TRUE(painter_) << error;
  }
  std::unique_ptr<PlaceholderPainter> painter_;
};

}  // namespace assetgen
