#include "assetgen/Symbols.h"

#include <gtest/gtest.h>

#include <memory>

namespace assetgen {
namespace {

// Each symbol draws something, and only inside the square it is given.
TEST(Symbols, EverySymbolDrawsInsideItsBox) {
  const std::vector<std::string_view> names = Symbols::names();
  EXPECT_GE(names.size(), 40u);
  for (std::string_view name : names) {
    EXPECT_TRUE(Symbols::known(name));
    std::unique_ptr<Canvas> canvas = Canvas::create(140, 120);
    Pen pen(canvas.get(), SDL_Rect{0, 0, 140, 120});
    int written = 0;
    const Symbols::Writer count = [&written](const std::string&, const SDL_Rect&, Colour) {
      ++written;
    };
    Symbols::draw(pen, name, SDL_Rect{20, 10, 100, 100}, Colour{80, 120, 200}, 3, count);
    int inside = 0, outside = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 140; ++x) {
        if (!canvas->at(x, y)) continue;
        // The square is the box's centred 100 x 100 (x 20 ... 119, y 10 ... 109).
        (x >= 20 && x < 120 && y >= 10 && y < 110 ? inside : outside) += 1;
      }
    EXPECT_GT(inside + written * 100, 200) << name;
    EXPECT_EQ(outside, 0) << name;
  }
  EXPECT_FALSE(Symbols::known("unicorn"));
}

}  // namespace
}  // namespace assetgen
