#include <gtest/gtest.h>

#include "engine/render/gl_renderer.hpp"

namespace {

// The 400 x 200 content area fills the window's width or height, centred, bars elsewhere.
TEST(Letterbox, FitsAnyWindowCentred) {
  struct Case {
    int w, h;
    int x, y, width, height;
  };
  const Case cases[] = {
      {1280, 640, 0, 0, 1280, 640},      // exact fit
      {1000, 600, 0, 50, 1000, 500},     // bars above and below
      {1920, 1200, 0, 120, 1920, 960},   // 16:10
      {2560, 1080, 200, 0, 2160, 1080},  // wide: bars left and right
      {1001, 601, 0, 50, 1001, 501},     // odd sizes round, stay centred
      {399, 199, 0, 0, 398, 199},        // smaller than the content
  };
  for (const auto& c : cases) {
    eng::Letterbox lb = eng::computeLetterbox(c.w, c.h, 400, 200);
    EXPECT_EQ(lb.x, c.x) << c.w << "x" << c.h;
    EXPECT_EQ(lb.y, c.y) << c.w << "x" << c.h;
    EXPECT_EQ(lb.width, c.width) << c.w << "x" << c.h;
    EXPECT_EQ(lb.height, c.height) << c.w << "x" << c.h;
    EXPECT_LE(lb.x + lb.width, c.w);
    EXPECT_LE(lb.y + lb.height, c.h);
  }
  eng::Letterbox none = eng::computeLetterbox(0, 0, 400, 200);
  EXPECT_EQ(none.width, 0);
}

}  // namespace
