/*
 * Checks the easing curves as plain functions, then runs `Transitions` on a virtual clock and
 * reads back the floats it moves. The targets are `FloatBag` maps held by shared pointers, so a
 * test can drop one while its tween is running. `frames` moves the clock before each update, and
 * `logged` makes parameters whose callbacks write their name and event to `log`, which shows the
 * order of calls. Values are checked at chosen frames, where progress is elapsed time divided by
 * tween time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/transitions.hpp"

namespace {

using eng::Easing;

TEST(Easing, EndPointsAndMidpoints) {
  struct Case {
    Easing e;
    float mid;  // value at t = 0.5
    float end;  // value at t = 1
  };
  // The middle values come from the formulas: InCubic is 0.5 cubed, 0.125, and OutCubic is its
  // mirror, 1 - 0.125. InSine uses the cosine of a quarter of pi. ContinuousLoop is at its peak
  // half way and back at 0 at the end.
  const Case cases[] = {
      {Easing::Linear, 0.5f, 1},       {Easing::InQuad, 0.25f, 1},
      {Easing::OutQuad, 0.75f, 1},     {Easing::InOutQuad, 0.5f, 1},
      {Easing::InCubic, 0.125f, 1},    {Easing::OutCubic, 0.875f, 1},
      {Easing::InQuart, 0.0625f, 1},   {Easing::OutQuart, 0.9375f, 1},
      {Easing::InOutQuart, 0.5f, 1},   {Easing::InSine, 1 - std::cos(0.7853982f), 1},
      {Easing::InOutSine, 0.5f, 1},    {Easing::InOutCubic, 0.5f, 1},
      {Easing::InOutBack, 0.5f, 1},    {Easing::OutBounce, 0.765625f, 1},
      {Easing::InOutElastic, 0.5f, 1}, {Easing::ContinuousLoop, 1.0f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.e));
    EXPECT_FLOAT_EQ(eng::ease(c.e, 0), 0);
    EXPECT_NEAR(eng::ease(c.e, 0.5f), c.mid, 1e-5);
    EXPECT_FLOAT_EQ(eng::ease(c.e, 1), c.end);
  }
  // Every curve starts at 0; all but the loop end at 1.
  for (int i = 0; i <= int(Easing::ContinuousLoop); ++i) {
    // The cast reaches the whole enum only while ContinuousLoop is its last value; a curve added
    // after it would go unchecked.
    EXPECT_FLOAT_EQ(eng::ease(Easing(i), 0), 0);
    EXPECT_FLOAT_EQ(eng::ease(Easing(i), 1), Easing(i) == Easing::ContinuousLoop ? 0 : 1);
  }
  EXPECT_LT(eng::ease(Easing::InBack, 0.2f), 0);  // back overshoots below the start
  // A name is found with or without the `easing.` prefix, and an unknown one falls back to Linear.
  EXPECT_EQ(eng::easingByName("inOutQuad"), Easing::InOutQuad);
  EXPECT_EQ(eng::easingByName("easing.continuousLoop"), Easing::ContinuousLoop);
  EXPECT_EQ(eng::easingByName("noSuchCurve"), Easing::Linear);
}

// 100 fps: frames are 10 ms apart.
struct TransitionsTest : ::testing::Test {
  eng::Clock clock{true, 100};
  eng::ErrorBoundary errors;
  eng::Transitions tr{clock, errors};
  std::shared_ptr<eng::FloatBag> bag = std::make_shared<eng::FloatBag>();
  std::vector<std::string> log;
  TransitionsTest() {
    (*bag)["x"] = 0;
    (*bag)["y"] = 0;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock.advance();
      // Must follow `advance`, or the tweens would be placed by the time of the frame before.
      tr.update();
    }
  }
  float x() { return (*bag)["x"]; }
  eng::TweenParams logged(std::string n) {
    eng::TweenParams p;
    // The name is captured by copy because the callbacks run after this function has returned.
    p.onStart = [this, n] { log.push_back(n + ":start"); };
    p.onComplete = [this, n] { log.push_back(n + ":complete"); };
    p.onRepeat = [this, n] { log.push_back(n + ":repeat"); };
    p.onCancel = [this, n] { log.push_back(n + ":cancel"); };
    return p;
  }
};

TEST_F(TransitionsTest, DelayThenTimeLinear) {
  auto p = logged("a");
  p.set("x", 100);
  p.delay = 50;
  p.time = 100;
  tr.to(bag, p);
  struct Step {
    int frames;
    float x;
    std::size_t logSize;
  };
  // Times reached are 40, 50, 100, 140, 150 and 180 ms. The delay ends at 50, where onStart runs
  // while x is still 0; at 100 half of the 100 ms has passed, so x is 50. The last step shows that
  // a finished tween writes and logs nothing more.
  const Step steps[] = {{4, 0, 0}, {1, 0, 1}, {5, 50, 1}, {4, 90, 1}, {1, 100, 2}, {3, 100, 2}};
  for (const auto& s : steps) {
    frames(s.frames);
    EXPECT_FLOAT_EQ(x(), s.x) << "t=" << clock.now();
    EXPECT_EQ(log.size(), s.logSize) << "t=" << clock.now();
  }
  EXPECT_EQ(log, (std::vector<std::string>{"a:start", "a:complete"}));
  EXPECT_EQ(tr.live(), 0u);
}

TEST_F(TransitionsTest, DefaultTimeAndEasedEndValue) {
  eng::TweenParams p;
  p.set("x", 10).set("y", -4);
  p.easing = Easing::OutBack;
  tr.to(bag, p);
  // No time is set, so the default applies: still live at 490 ms and done at 500. OutBack swings
  // past its target on the way, but the final value must be the target itself.
  frames(49);
  EXPECT_TRUE(tr.live());
  frames(1);
  EXPECT_FLOAT_EQ(x(), 10);
  EXPECT_FLOAT_EQ((*bag)["y"], -4);
  EXPECT_EQ(tr.live(), 0u);
}

TEST_F(TransitionsTest, RelativeTargetsResolveWhenTheTweenStarts) {
  (*bag)["x"] = 10;
  eng::TweenParams p;
  p.set("x", 50);
  p.delta = true;
  p.delay = 30;
  p.time = 20;
  tr.to(bag, p);
  frames(1);
  (*bag)["x"] = 100;  // moved during the delay
  // The start value is read after the 30 ms delay, so the target is 100 + 50 = 150; reading it
  // when the tween was made would give 60.
  frames(10);
  EXPECT_FLOAT_EQ(x(), 150);
}

TEST_F(TransitionsTest, FromShowsStartAtOnceAndEndsAtCurrent) {
  (*bag)["x"] = 40;
  eng::TweenParams p;
  p.set("x", 0);
  p.delay = 50;
  p.time = 100;
  tr.from(bag, p);
  // The start value is written by the call itself, before a frame has run and in spite of the
  // delay. The 40 found at that moment becomes the end value.
  EXPECT_FLOAT_EQ(x(), 0);
  frames(10);  // t=100: half way
  EXPECT_FLOAT_EQ(x(), 20);
  frames(5);
  EXPECT_FLOAT_EQ(x(), 40);
}

TEST_F(TransitionsTest, IterationsAndContinuousLoop) {
  auto p = logged("a");
  p.set("x", 100);
  p.time = 50;
  p.iterations = 3;
  tr.to(bag, p);
  // 3 passes of 50 ms fill the 15 frames. onRepeat runs between passes, so twice, while onStart
  // and onComplete run once for the whole tween.
  frames(15);
  EXPECT_EQ(log, (std::vector<std::string>{"a:start", "a:repeat", "a:repeat", "a:complete"}));

  (*bag)["y"] = 0;
  eng::TweenParams loop;
  loop.set("y", 100);
  loop.time = 100;
  loop.easing = Easing::ContinuousLoop;
  tr.to(bag, loop);
  frames(5);
  EXPECT_FLOAT_EQ((*bag)["y"], 100);  // at the target half way
  // At 80 of 100 ms the loop is on its way back: 2 * (1 - 0.8) * 100 = 40.
  frames(3);
  EXPECT_FLOAT_EQ((*bag)["y"], 40);
  frames(2);
  EXPECT_FLOAT_EQ((*bag)["y"], 0);  // and back
  EXPECT_EQ(tr.live(), 0u);

  eng::TweenParams ever;
  ever.set("x", 1);
  ever.time = 20;
  ever.iterations = -1;
  auto id = tr.to(bag, ever);
  // 5000 ms are 250 passes of 20 ms, and the tween still exists: -1 sets no end.
  frames(500);
  EXPECT_TRUE(tr.exists(id));
}

TEST_F(TransitionsTest, PauseResumeCancelByTag) {
  auto a = logged("a");
  a.set("x", 100);
  a.time = 100;
  a.tag = "room";
  auto b = logged("b");
  b.set("y", 100);
  b.time = 100;
  b.tag = "menu";
  tr.to(bag, a);
  tr.to(bag, b);
  frames(3);  // x = 30
  tr.pauseTag("room");
  frames(5);
  EXPECT_FLOAT_EQ(x(), 30);  // paused time does not count
  EXPECT_FLOAT_EQ((*bag)["y"], 80);
  // Cancelling leaves y at the 80 it had reached and runs onCancel in place of onComplete.
  tr.cancelTag("menu");
  tr.resumeTag("room");
  // x had covered 30 of its 100 ms before the pause, so six frames bring it to 90 and the seventh
  // ends it.
  frames(6);
  EXPECT_FLOAT_EQ(x(), 90);
  frames(1);
  EXPECT_FLOAT_EQ(x(), 100);
  EXPECT_FLOAT_EQ((*bag)["y"], 80);
  EXPECT_EQ(log, (std::vector<std::string>{"a:start", "b:start", "b:cancel", "a:complete"}));
}

TEST_F(TransitionsTest, PauseAllResumeByTarget) {
  auto other = std::make_shared<eng::FloatBag>();
  (*other)["x"] = 0;
  eng::TweenParams p;
  p.set("x", 100);
  p.time = 100;
  tr.to(bag, p);
  tr.to(other, p);
  tr.pauseAll();
  frames(5);
  // Resuming by target wakes just the tweens of that bag. The other one stays paused, keeps its
  // value and still counts as live.
  tr.resume(bag.get());
  frames(5);
  EXPECT_FLOAT_EQ(x(), 50);
  EXPECT_FLOAT_EQ((*other)["x"], 0);
  EXPECT_EQ(tr.liveFor(other.get()), 1u);
}

TEST_F(TransitionsTest, FinishJumpsToEndAndRunsOnComplete) {
  auto p = logged("a");
  p.set("x", 70);
  p.delay = 1000;
  auto id = tr.to(bag, p);
  frames(1);
  // Skips the rest of the 1000 ms delay. The end value and both callbacks are done when the call
  // returns, with onStart still before onComplete.
  tr.finish(id);
  EXPECT_FLOAT_EQ(x(), 70);
  EXPECT_EQ(log, (std::vector<std::string>{"a:start", "a:complete"}));
  EXPECT_FALSE(tr.exists(id));
}

TEST_F(TransitionsTest, DeadTargetDroppedSilently) {
  auto p = logged("a");
  p.set("x", 70);
  tr.to(bag, p);
  frames(2);
  // The tween does not keep its target alive, so this ends the bag, and neither onComplete nor
  // onCancel runs. `x()` must not be called from here on, since it reads through this pointer.
  bag.reset();
  frames(1);
  EXPECT_EQ(tr.live(), 0u);
  EXPECT_EQ(log, (std::vector<std::string>{"a:start"}));
}

TEST_F(TransitionsTest, CreationOrderAndChangesFromCallbacks) {
  // Two tweens of one property: the later one writes last every frame.
  eng::TweenParams up, down;
  up.set("x", 100);
  up.time = 100;
  down.set("x", -100);
  down.time = 100;
  tr.to(bag, up);
  tr.to(bag, down);
  // At t=50 the second tween is half way from 10 to -100, so x is 10 - 55 = -45; the first alone
  // would have given 50.
  frames(5);
  // The second starts from what the first wrote in frame 1 (10), and writes last.
  EXPECT_FLOAT_EQ(x(), 10 + (-100 - 10) * 0.5f);
  // Clears the two endless rivals for x before the next part, which uses x and y again.
  tr.cancelAll();

  // A callback cancels a later tween of the same frame and starts a new one.
  eng::TweenId victim = 0;
  eng::TweenParams first = logged("first");
  first.set("y", 1);
  first.time = 10;
  // Replaces the callback from `logged`, so it writes the log line itself. It captures by
  // reference because `victim` gets its id further down, after `first` has been made.
  first.onComplete = [&] {
    log.push_back("first:complete");
    tr.cancel(victim);
    eng::TweenParams next = logged("next");
    next.set("y", 5);
    next.time = 10;
    tr.to(bag, next);
  };
  tr.to(bag, first);
  eng::TweenParams v = logged("victim");
  v.set("x", 3);
  v.time = 10;
  victim = tr.to(bag, v);
  frames(3);
  // The victim comes later in the same frame, so it never started.
  EXPECT_EQ(log, (std::vector<std::string>{"first:start", "first:complete", "victim:cancel", "next:start",
                                           "next:complete"}));
  EXPECT_FLOAT_EQ((*bag)["y"], 5);
}

}  // namespace
