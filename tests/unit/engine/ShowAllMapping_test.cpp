/*
 * Checks the mapping that fits a 1080x1920 design, whose y points up, into a target whose y points
 * down, at one scale and with equal bars on opposite sides. A table of target sizes with the
 * expected scale and bars drives the parameterised tests, which cover the forward mapping, the
 * round trip and the clamping of points outside the picture. Targets and designs without area get
 * a test of their own.
 */
#include "backend/sdl2/ShowAllMapping.h"

#include <gtest/gtest.h>

namespace eng::backend {
namespace {

const Size kDesign(1080, 1920);

struct TargetCase {
  const char* name;
  int width, height;
  float scale;
  Vec2 offset;  // the bars: left/right in x, top/bottom in y
};

class ShowAll : public testing::TestWithParam<TargetCase> {};

TEST_P(ShowAll, FitsTheWholeDesignCentredBetweenBars) {
  const TargetCase& c = GetParam();
  ShowAllMapping m(kDesign, c.width, c.height);
  EXPECT_FLOAT_EQ(m.scale(), c.scale);
  EXPECT_TRUE(m.offset().equals(c.offset, 1e-3f)) << m.offset().x << ", " << m.offset().y;

  // The design corners land on the inner edges of the bars (y turned over).
  EXPECT_TRUE(m.toTarget({0, 1920}).equals(c.offset, 1e-3f));
  EXPECT_TRUE(m.toTarget({1080, 0}).equals({c.width - c.offset.x, c.height - c.offset.y}, 1e-3f));
  const Rect whole = m.toTargetRect(Rect(Vec2::ZERO, kDesign));
  EXPECT_TRUE(whole.origin.equals(c.offset, 1e-3f));
  EXPECT_NEAR(whole.size.width, c.width - 2 * c.offset.x, 1e-3);
  EXPECT_NEAR(whole.size.height, c.height - 2 * c.offset.y, 1e-3);
}

TEST_P(ShowAll, DesignPointsSurviveTheRoundTrip) {
  const TargetCase& c = GetParam();
  ShowAllMapping m(kDesign, c.width, c.height);
  for (const Vec2 p : {Vec2(0, 0), Vec2(540, 960), Vec2(1080, 1920), Vec2(17.5f, 1333)}) {
    const Vec2 back = m.toDesign(m.toTarget(p));
    // The tolerance is in design units and wider than the one for target pixels, because going
    // back divides by the scale: at 1/1920 a rounding error in the target grows 1920 times.
    EXPECT_TRUE(back.equals(p, 0.05f))
        << p.x << ", " << p.y << " came back as " << back.x << ", " << back.y;
  }
}

// A point in a bar has no design point of its own, so toDesign pins it to the nearest edge. In the
// 1920x1080 target, {0, 0} lies 656.25 pixels left of the picture and still gives x 0.
TEST_P(ShowAll, PointsInTheBarsClampToTheDesignEdge) {
  const TargetCase& c = GetParam();
  ShowAllMapping m(kDesign, c.width, c.height);
  const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
  // The target's corners and points beyond it, with or without bars there.
  EXPECT_TRUE(m.toDesign({0, 0}).equals({0, 1920}, 0.05f));
  EXPECT_TRUE(m.toDesign({w, h}).equals({1080, 0}, 0.05f));
  EXPECT_TRUE(m.toDesign({-50, h / 2}).equals({0, 960}, 0.05f));
  EXPECT_TRUE(m.toDesign({w + 50, h / 2}).equals({1080, 960}, 0.05f));
  EXPECT_TRUE(m.toDesign({w / 2, -50}).equals({540, 1920}, 0.05f));
  EXPECT_TRUE(m.toDesign({w / 2, h + 50}).equals({540, 0}, 0.05f));
}

INSTANTIATE_TEST_SUITE_P(Backend, ShowAll,
                         testing::Values(TargetCase{"SameSize", 1080, 1920, 1, {0, 0}},
                                         TargetCase{"SameAspectHalf", 540, 960, 0.5f, {0, 0}},
                                         TargetCase{
                                             "SameAspectLarger", 1440, 2560, 4.0f / 3, {0, 0}},
                                         // Landscape window: bars left and right.
                                         TargetCase{"Wider", 1920, 1080, 0.5625f, {656.25f, 0}},
                                         // A tall phone: bars top and bottom.
                                         TargetCase{"Taller", 1080, 2400, 1, {0, 240}},
                                         TargetCase{"Tiny", 9, 16, 1.0f / 120, {0, 0}},
                                         TargetCase{"OnePixel", 1, 1, 1.0f / 1920, {0.21875f, 0}}),
                         [](const testing::TestParamInfo<TargetCase>& p) { return p.param.name; });

// A side that is zero or negative gives scale 0, and toDesign then has to return the origin
// instead of dividing by that scale.
TEST(ShowAllMapping, EmptyTargetOrDesignMapsNothing) {
  const ShowAllMapping cases[] = {ShowAllMapping(kDesign, 0, 1920),
                                  ShowAllMapping(kDesign, 1080, -1),
                                  ShowAllMapping(Size(0, 1920), 1080, 1920)};
  for (const ShowAllMapping& m : cases) {
    EXPECT_EQ(m.scale(), 0);
    EXPECT_EQ(m.toDesign({10, 10}), Vec2::ZERO);
  }
}

}  // namespace
}  // namespace eng::backend
