/*
 * Drives the loading indicator one frame at a time, first shown and then hidden, and checks its
 * dots, its place among the stage's children and whether it takes touches.
 */
#include <gtest/gtest.h>

#include "game/foundation/loading_indicator.hpp"
#include "support/test_game.hpp"

namespace {

TEST(LoadingIndicator, DotsCycleEveryTenthFrameWhileShownAndStopWhenHidden) {
  vgtest::TestGame t;
  vg::LoadingIndicator ind(t.game);
  auto& stage = t.engine.display.stage();
  EXPECT_EQ(ind.loading->alpha, 0);
  EXPECT_EQ(ind.loading->text(), "Loading");
  ind.showLoading();
  EXPECT_EQ(ind.loading->alpha, 1);
  EXPECT_EQ(ind.myIndicatorBg0->alpha, 0);
  std::vector<std::string> shown;
  for (int i = 0; i < 50; ++i) {
    t.engine.frame();
    // Samples after frames 10, 20, 30, 40 and 50: the first still has no dot, and the fifth is
    // back to none after three.
    if (i % 10 == 9) shown.push_back(ind.loading->text());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Loading", "Loading.", "Loading..", "Loading...", "Loading"}));
  // Something drawn later still goes under it.
  t.engine.display.newGroup(&stage);
  // One frame is enough for the indicator to move itself behind the new group in the child list,
  // so it is drawn on top.
  t.engine.frame();
  EXPECT_EQ(stage.children().back(), ind.grp);
  EXPECT_TRUE(ind.myIndicatorBg0->isHitTestable);

  ind.hideLoading();
  EXPECT_EQ(ind.loading->alpha, 0);
  EXPECT_EQ(stage.children().front(), ind.grp);
  EXPECT_FALSE(ind.myIndicatorBg0->isHitTestable);  // hidden, it takes no touches
  const std::string last = ind.loading->text();
  // Twenty frames would be two dot steps if the cycle were still running.
  for (int i = 0; i < 20; ++i) t.engine.frame();
  EXPECT_EQ(ind.loading->text(), last);
}

}  // namespace
