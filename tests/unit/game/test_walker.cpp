// Walking under input: turn before walk, the last step, walk and run speeds, the walk span, the
// camera's follow band, and when the walker stops a walking character.
#include <gtest/gtest.h>

#include <vector>

#include "support/walk_room.hpp"

namespace {

struct WalkerTest : ::testing::Test, vgtest::WalkRoom {
  void SetUp() override {
    ASSERT_TRUE(room);
    ASSERT_TRUE(c);
    redoz->x = 100;
  }
};

TEST_F(WalkerTest, TurnsBeforeItWalksFrameByFrame) {
  ASSERT_GT(redoz->xScale, 0);
  key(eng::KeyPhase::Down, "a");
  std::vector<float> xs;
  int turnFrames = 0;
  for (int i = 0; i < 40; ++i) {
    frames(1);
    xs.push_back(redoz->x);
    if (redoz->xScale > 0) ++turnFrames;
  }
  // The whole turn sequence plays (300 ms) before the first step.
  EXPECT_GE(turnFrames, 17);
  for (int i = 0; i < turnFrames; ++i) EXPECT_FLOAT_EQ(xs[static_cast<std::size_t>(i)], 100) << i;
  EXPECT_FLOAT_EQ(redoz->xScale, -1);
  // Then one pixel a frame (the first walking frame may be the one that clears isTurning).
  EXPECT_LT(xs.back(), 100 - (40 - turnFrames - 2));
  EXPECT_FLOAT_EQ(xs[38] - xs[39], 1);
  EXPECT_EQ(c->currSeq(), "walk");
  key(eng::KeyPhase::Up, "a");
}

TEST_F(WalkerTest, LastStepPlaysOnFor250Ms) {
  key(eng::KeyPhase::Down, "d");
  frames(10);
  ASSERT_EQ(c->currSeq(), "walk");
  key(eng::KeyPhase::Up, "d");
  frames(1);  // the release starts the last step
  const float x = redoz->x;
  frames(5);
  key(eng::KeyPhase::Down, "d");  // input during the last step is dropped
  frames(5);
  EXPECT_FLOAT_EQ(redoz->x, x);
  EXPECT_EQ(c->currSeq(), "walk");
  key(eng::KeyPhase::Up, "d");
  frames(6);  // 16 frames > 250 ms
  EXPECT_EQ(c->currSeq(), "stay");
  EXPECT_FALSE(c->tmrUltimoPasso);
  EXPECT_FLOAT_EQ(redoz->x, x);
}

TEST_F(WalkerTest, RunSpeedAndTheSpeedCarriedToTheNextRoom) {
  key(eng::KeyPhase::Down, "d");
  frames(3);
  EXPECT_DOUBLE_EQ(c->lastCharacterSpeed, 1);
  float x = redoz->x;
  frames(1);
  EXPECT_FLOAT_EQ(redoz->x - x, 1);
  key(eng::KeyPhase::Down, "leftShift");
  frames(1);
  x = redoz->x;
  frames(1);
  EXPECT_FLOAT_EQ(redoz->x - x, 3);
  EXPECT_EQ(c->currSeq(), "run");
  EXPECT_DOUBLE_EQ(c->lastCharacterSpeed, 3);
  key(eng::KeyPhase::Up, "leftShift");
  key(eng::KeyPhase::Up, "d");
  t.engine.scenes.removeScene(vg::kGameSceneName);
  EXPECT_EQ(t.game.gameProgress.tmp["lastCharacterSpeed"], 3);
}

TEST_F(WalkerTest, WalkSpanSnapsInside) {
  auto& l = layer();
  redoz->x = l.minX + 21;
  EXPECT_DOUBLE_EQ(c->walkForSpeed(-1, 1), -1);  // still asks the camera
  EXPECT_FLOAT_EQ(redoz->x, l.minX + 21);
  redoz->x = l.maxX - 10;  // put past the edge by a room: back inside at the first step
  EXPECT_DOUBLE_EQ(c->walkForSpeed(1, 2), 3);
  EXPECT_FLOAT_EQ(redoz->x, l.maxX - 21);
  redoz->x = l.maxX - 30;
  c->walkForSpeed(1, 1);
  EXPECT_FLOAT_EQ(redoz->x, l.maxX - 29);
}

TEST_F(WalkerTest, CameraFollowBand) {
  auto* ref = t.game.camera.referenceLayer();
  ASSERT_TRUE(ref);
  ref->x = 0;  // well inside the scroll bounds both ways
  struct Case {
    float absX;
    int dir;
    bool scrolls;
  } cases[] = {
      {cx() + 11, -1, false},  // walking left from the right of the band: the camera waits
      {cx() + 5, -1, true},   {cx() - 30, -1, true}, {cx() - 11, 1, false},
      {cx() - 5, 1, true},    {cx() + 30, 1, true},
  };
  for (const auto& k : cases) {
    redoz->xScale = static_cast<float>(k.dir);
    redoz->x = k.absX - ref->x;
    c->hasWalked = false;
    const float before = ref->x;
    c->goStandard(k.dir, 1, 0, 0);
    const float moved = ref->x - before;
    if (k.scrolls)
      EXPECT_FLOAT_EQ(moved, static_cast<float>(-k.dir)) << k.absX;  // the layer slides back by the step
    else
      EXPECT_FLOAT_EQ(moved, 0) << k.absX;
  }
}

TEST_F(WalkerTest, VerticalInputAloneMovesNobody) {
  key(eng::KeyPhase::Down, "d");
  frames(5);
  key(eng::KeyPhase::Up, "d");
  key(eng::KeyPhase::Down, "w");
  const float x = redoz->x;
  frames(2);
  EXPECT_FLOAT_EQ(redoz->x, x);
  EXPECT_TRUE(c->tmrUltimoPasso);  // it had walked: the last step runs
  key(eng::KeyPhase::Up, "w");
}

TEST_F(WalkerTest, PausedWalkerStopsAWalkingCharacter) {
  key(eng::KeyPhase::Down, "d");
  frames(5);
  ASSERT_EQ(c->currSeq(), "walk");
  t.game.walker.pause();
  frames(1);
  EXPECT_EQ(c->currSeq(), "stay");
  const float x = redoz->x;
  frames(5);
  EXPECT_FLOAT_EQ(redoz->x, x);
  t.game.walker.resume();
  frames(3);
  EXPECT_GT(redoz->x, x);
  key(eng::KeyPhase::Up, "d");
}

TEST_F(WalkerTest, ACinematicLeavesAScriptedWalkAlone) {
  t.game.cinematic.manual = true;
  auto goal = marker("goal", redoz->x + 200);
  t.game.behaviours.moveTo(redoz, goal, 1);
  frames(5);
  EXPECT_EQ(c->currSeq(), "walk");
  EXPECT_FLOAT_EQ(redoz->x, 105);
  // Input does nothing during the cinematic.
  key(eng::KeyPhase::Down, "a");
  frames(2);
  EXPECT_FLOAT_EQ(redoz->x, 107);
  key(eng::KeyPhase::Up, "a");
}

TEST_F(WalkerTest, BlockedAndPickingIgnoreInput) {
  c->setIsBlocked();
  c->goStandard(1, 1, 0, 0);
  EXPECT_FLOAT_EQ(redoz->x, 100);
  c->unsetIsBlocked();
  c->playSeq("raccogli");
  EXPECT_TRUE(c->isPicking());
  c->goStandard(1, 1, 0, 0);
  EXPECT_FLOAT_EQ(redoz->x, 100);
  c->stay();
  c->goStandard(1, 1, 0, 0);
  EXPECT_FLOAT_EQ(redoz->x, 101);
}

}  // namespace
