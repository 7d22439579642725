/*
 * Steps `Timers` by hand on a virtual clock and checks when callbacks run, in what order and how
 * often. The fixture's `frames` moves the clock and then updates the timers, once per frame, so
 * due times can be worked out in steps of 10 ms. Callbacks leave their marks in counters or in
 * `log`, and `live()` shows whether finished timers are really gone.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/timers.hpp"

namespace {

// 100 fps: frames are exactly 10 ms apart, which keeps the arithmetic readable.
struct TimersTest : ::testing::Test {
  eng::Clock clock{true, 100};
  eng::ErrorBoundary errors;
  // Built from `clock` and `errors`, so it must be declared after them.
  eng::Timers timers{clock, errors};
  std::vector<std::string> log;
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The clock moves first, so the update sees the new time: a 10 ms timer fires in the first
      // frame.
      clock.advance();
      timers.update();
    }
  }
};

// Ten periods of 1 ms fit into one frame, but missed periods are not made up: counts 1 to 4 come
// in frames 1 to 4, and then the timer is removed.
TEST_F(TimersTest, ShortDelayFiresOncePerFrameWithItsCount) {
  std::vector<int> counts;
  std::vector<std::uint64_t> framesSeen;
  auto id = timers.performWithDelay(
      1,
      [&](const eng::TimerEvent& e) {
        counts.push_back(e.count);
        framesSeen.push_back(clock.frame());
      },
      4);
  frames(10);
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(framesSeen, (std::vector<std::uint64_t>{1, 2, 3, 4}));
  EXPECT_FALSE(timers.exists(id));
  EXPECT_EQ(timers.live(), 0u);
}

// The two 5 ms timers tie and run in the order they were made. 12 and 15 come due by t=20 and run
// by due time, although 15 was added first; 25 follows at t=30.
TEST_F(TimersTest, DueOrderThenCreationOrder) {
  auto add = [&](double ms, std::string n) { timers.after(ms, [this, n] { log.push_back(n); }); };
  add(25, "a25");
  add(5, "b5");
  add(15, "c15");
  add(5, "d5");
  add(12, "e12");
  frames(1);  // t=10
  EXPECT_EQ(log, (std::vector<std::string>{"b5", "d5"}));
  frames(2);  // t=30: three fell due in one frame
  EXPECT_EQ(log, (std::vector<std::string>{"b5", "d5", "e12", "c15", "a25"}));
}

TEST_F(TimersTest, RepeatsForEverWithZeroOrMinusOne) {
  int a = 0, b = 0;
  timers.performWithDelay(
      20, [&](const eng::TimerEvent&) { ++a; }, 0);
  timers.performWithDelay(
      20, [&](const eng::TimerEvent&) { ++b; }, -1);
  // 1000 ms at one call per 20 ms gives 50 calls.
  frames(100);  // one second
  EXPECT_EQ(a, 50);
  EXPECT_EQ(b, 50);
}

TEST_F(TimersTest, PauseByTagKeepsRemainingTime) {
  int fired = 0, other = 0;
  auto id = timers.performWithDelay(
      100, [&](const eng::TimerEvent&) { ++fired; }, 1, "room");
  timers.performWithDelay(
      100, [&](const eng::TimerEvent&) { ++other; }, 1, "menu");
  frames(4);  // t=40
  // 40 of the 100 ms are used up, so 60 remain however long the pause lasts. After the resume five
  // frames use 50 of them and the sixth fires the timer.
  timers.pauseTag("room");
  EXPECT_DOUBLE_EQ(timers.remaining(id), 60);
  frames(30);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(other, 1);
  EXPECT_DOUBLE_EQ(timers.remaining(id), 60);
  timers.resumeTag("room");
  frames(5);
  EXPECT_EQ(fired, 0);
  frames(1);
  EXPECT_EQ(fired, 1);
}

TEST_F(TimersTest, PauseAllAndCancelAll) {
  int n = 0;
  timers.performWithDelay(
      10, [&](const eng::TimerEvent&) { ++n; }, 0, "x");
  timers.performWithDelay(
      10, [&](const eng::TimerEvent&) { ++n; }, 0);
  timers.pauseAll();
  frames(5);
  EXPECT_EQ(n, 0);
  timers.resumeAll();
  // Both timers, tagged or not, had their full 10 ms left, so each fires once; the five paused
  // frames are not made up.
  frames(1);
  EXPECT_EQ(n, 2);
  timers.cancelAll();
  frames(5);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(timers.live(), 0u);
}

TEST_F(TimersTest, CancelInsideOwnCallbackAndAddFromCallback) {
  int count = 0, later = 0;
  // Declared ahead of the call because the callback reads it by reference, when the returned id is
  // already stored.
  eng::TimerId id = 0;
  id = timers.performWithDelay(
      10,
      [&](const eng::TimerEvent& e) {
        count = e.count;
        if (e.count == 2) {
          timers.cancel(id);
          timers.after(0, [&] { ++later; });
        }
      },
      0);
  frames(2);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(later, 0);  // made during the pass: waits for the next frame
  frames(5);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(later, 1);
  EXPECT_EQ(timers.live(), 0u);
}

TEST_F(TimersTest, DeadOwnerStopsTheTimer) {
  int n = 0;
  auto owner = std::make_shared<int>(1);
  timers.performWithDelay(
      10, [&](const eng::TimerEvent&) { ++n; }, 0, "", owner);
  frames(2);
  EXPECT_EQ(n, 2);
  // This drops the last reference held by the test. The timer repeats without end, so it can stop
  // here only if it does not keep its owner alive.
  owner.reset();
  frames(2);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(timers.live(), 0u);
}

TEST_F(TimersTest, ExceptionReachesHandlerAndLaterTimersStillRun) {
  std::vector<eng::ErrorInfo> seen;
  errors.setHandler([&](const eng::ErrorInfo& e) {
    seen.push_back(e);
    return true;
  });
  timers.after(
      10, [] { throw std::runtime_error("boom"); }, "bad");
  timers.after(10, [&] { log.push_back("second"); });
  timers.after(20, [&] { log.push_back("third"); });
  // The throw happens at t=10, and "second", due in the same pass, must still run; "third" shows
  // that the next frame works too.
  frames(2);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].message, "boom");
  EXPECT_NE(seen[0].trace.find("bad"), std::string::npos);
  EXPECT_EQ(log, (std::vector<std::string>{"second", "third"}));
}

}  // namespace
