/*
 * Checks motion helpers on a real engine: a looping pair of objects, a shimmering alpha and a knob
 * turned by touch. The looper test calls the registered frame function by hand, the shimmer test
 * advances the engine clock, and the touch test feeds events straight to the handler. State lives
 * on the objects themselves, in vars, so the tests set and read it there.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/test_game.hpp"

namespace {

struct UtilMotion : ::testing::Test {
  vgtest::TestGame t;
  eng::Engine& e = t.engine;
  vg::Util& util = t.game.util;

  // Takes an absolute clock time, not a duration: it does nothing if that time has passed, and may
  // overshoot by part of a frame.
  void runUntil(double ms) {
    while (e.clock.now() < ms) e.frame();
  }
};

TEST_F(UtilMotion, LooperPutsEachObjectBackPastTheCentreOnceItRanItsHeight) {
  struct Case {
    double speed;
    float ay, by;        // start
    float wantA, wantB;  // after one frame
  };
  // The content centre is at y 100; the objects are 20 high.
  for (Case c : {Case{5, 110, 119, 115, 85}, Case{-5, 90, 82, 85, 115}, Case{0, 130, 70, 130, 70}}) {
    // At speed 5, b goes from 119 to 124, past 120 (centre plus height), and lands at 100 - 20 + 5
    // = 85, while a only reaches 115. Speed -5 mirrors this. At speed 0 even objects 30 from the
    // centre stay.
    auto a = e.display.newRect(&e.display.stage(), 0, c.ay, 10, 20);
    auto b = e.display.newRect(&e.display.stage(), 0, c.by, 10, 20);
    std::vector<std::function<void()>> frames;
    util.looper(frames, a, b, c.speed);
    ASSERT_EQ(frames.size(), 1u);
    frames[0]();
    EXPECT_FLOAT_EQ(a->y, c.wantA) << c.speed;
    EXPECT_FLOAT_EQ(b->y, c.wantB) << c.speed;
    b->removeSelf();
    frames[0]();  // a removed object is left alone
    a->removeSelf();
  }
}

TEST_F(UtilMotion, RiflessoShimmersBetweenItsAlphaAndNothingUntilRemoved) {
  auto glint = e.display.newRect(&e.display.stage(), 0, 0, 10, 10);
  glint->alpha = 0;
  util.riflesso(glint, 0.6f);
  EXPECT_EQ(glint->vars["speed"], 3000);
  EXPECT_EQ(glint->vars["count"], 0);
  EXPECT_EQ(glint->vars["nextAlpha"], 0.6f);
  // One leg lasts 3000 ms, so half of it gives half of 0.6.
  runUntil(1500);
  EXPECT_NEAR(glint->alpha, 0.3f, 0.02f);
  runUntil(3050);
  EXPECT_EQ(glint->vars["nextAlpha"], 0);
  runUntil(4500);
  EXPECT_NEAR(glint->alpha, 0.3f, 0.02f);
  runUntil(6050);
  EXPECT_LT(glint->alpha, 0.05f);
  runUntil(7550);
  EXPECT_NEAR(glint->alpha, 0.3f, 0.02f) << "and up again";
  // Frames for several more legs follow, so a tween chain that outlived its object would show up
  // here.
  glint->removeSelf();
  runUntil(20000);
}

TEST_F(UtilMotion, TouchRotanteTurnsHalfADegreeAMoveWithinItsBounds) {
  auto area = e.display.newRect(&e.display.stage(), 100, 100, 200, 200);
  auto knob = e.display.newRect(&e.display.stage(), 100, 100, 20, 20);
  knob->vars["minDegree"] = -1;
  knob->vars["maxDegree"] = 400;
  auto touch = [&](eng::TouchPhase phase, float x, float y) {
    eng::TouchEvent ev;
    ev.phase = phase;
    ev.x = x;
    ev.y = y;
    EXPECT_TRUE(util.TouchRotante(ev, *area, knob)) << "always handled";
  };
  touch(eng::TouchPhase::Began, 150, 100);  // 0 degrees round the knob
  touch(eng::TouchPhase::Moved, 150, 150);  // 45: a step up, however far the finger went
  EXPECT_FLOAT_EQ(knob->rotation, 0.5f);
  // Each move back costs half a degree whatever its length: 0.5, 0, -0.5, -1, which lands exactly
  // on minDegree.
  touch(eng::TouchPhase::Moved, 150, 140);  // back: a step down
  touch(eng::TouchPhase::Moved, 150, 130);
  touch(eng::TouchPhase::Moved, 150, 120);
  EXPECT_FLOAT_EQ(knob->rotation, -1) << "held at minDegree";

  area->vars["isPaused"] = true;
  touch(eng::TouchPhase::Moved, 150, 150);
  EXPECT_FLOAT_EQ(knob->rotation, -1);
  area->vars["isPaused"] = false;

  // 390 is within maxDegree, so the 30 after release comes from taking off a full turn, not from
  // the bounds.
  knob->rotation = 390;
  touch(eng::TouchPhase::Ended, 150, 150);
  EXPECT_FLOAT_EQ(knob->rotation, 30) << "brought back within a turn";
  touch(eng::TouchPhase::Moved, 150, 100);  // released: no knob to turn
  EXPECT_FLOAT_EQ(knob->rotation, 30);
}

}  // namespace
