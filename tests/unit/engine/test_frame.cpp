/*
 * Runs the engine's frame loop, clocks, error boundary and random source, and checks their order
 * and limits. The loop tests use a test engine with a virtual clock and read results from a log or
 * the clocks; the others build one component alone.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/test_game.hpp"

namespace {

TEST(EngineFrame, OrderOfOneFrame) {
  vgtest::TestEngine te;
  eng::Engine& e = te.engine;
  std::vector<std::string> log;
  auto bag = std::make_shared<eng::FloatBag>();
  (*bag)["v"] = 0;
  e.events.key.add([&](const eng::KeyEvent& k) { log.push_back("key:" + k.keyName); });
  // Frame 1 sets up everything else. The key queued here is delivered before frame 2 begins, and
  // at about 16.67 ms a frame both 10 ms delays are over in frame 2, where timers run before
  // transitions.
  e.events.enterFrame.add([&](double) {
    log.push_back("enter" + std::to_string(e.frames()));
    if (e.frames() != 1) return;
    // A 10 ms timer made here fires after the next frame's enterFrame listeners.
    e.timers.after(10, [&] { log.push_back("timer"); });
    eng::TweenParams p;
    p.set("v", 1);
    p.delay = 10;
    p.time = 0;
    p.onStart = [&] { log.push_back("tween"); };
    e.transitions.to(bag, p);
    eng::KeyEvent k;
    k.phase = eng::KeyPhase::Down;
    k.keyName = "a";
    e.events.queue(k);
  });
  e.frame();
  e.frame();
  e.frame();
  EXPECT_EQ(log, (std::vector<std::string>{"enter1", "key:a", "enter2", "timer", "tween", "enter3"}));
}

TEST(EngineFrame, VirtualClockRunForAndWallClock) {
  vgtest::TestEngine te;
  eng::Engine& e = te.engine;
  e.runFor(1000);
  EXPECT_EQ(e.frames(), 60u);
  EXPECT_NEAR(e.clock.now(), 1000, 1e-9);
  // The wall clock starts at midnight UTC on 1 January 2026 and moves with the virtual one, so 60
  // frames add one second.
  EXPECT_EQ(e.wall.now(), 1767225600 + 1);
  eng::LocalTime lt = e.wall.local();
  EXPECT_EQ(lt.year, 2026);
  EXPECT_EQ(lt.hour, 0);
  EXPECT_EQ(lt.second, 1);
  EXPECT_EQ(e.documents.dir(), te.data.path);
}

TEST(EngineFrame, RealClockStepIsBounded) {
  eng::Clock c(false, 60);
  double t = 1000;
  c.setRealSource([&] { return t; });
  // The first step has no earlier reading to compare with, so it counts as one nominal frame. The
  // next adds the real 20 ms, and the 5000 ms stall adds less than 200.
  c.advance();
  EXPECT_NEAR(c.now(), 1000.0 / 60, 1e-9);
  t += 20;
  c.advance();
  EXPECT_NEAR(c.now(), 1000.0 / 60 + 20, 1e-9);
  t += 5000;  // a stall
  c.advance();
  EXPECT_LT(c.now(), 1000.0 / 60 + 20 + 200);
}

TEST(EngineFrame, ErrorHandlerIsNotReentered) {
  eng::ErrorBoundary errors;
  int calls = 0;
  errors.setHandler([&](const eng::ErrorInfo&) {
    ++calls;
    // Fails while the handler is already running: it is counted but does not call the handler
    // again.
    errors.run("inner", [] { throw std::runtime_error("from inside the handler"); });
    throw std::logic_error("handler itself failed");
    return true;
  });
  // An int is thrown to show that not only standard exceptions are caught.
  errors.run("outer", [] { throw 42; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(errors.reported(), 2);
  errors.run("again", [] { throw std::runtime_error("second"); });
  EXPECT_EQ(calls, 2);  // the handler works again afterwards
}

TEST(EngineFrame, SeededRandomIsInclusiveAndRepeatable) {
  eng::Random a(7), b(7);
  bool sawLo = false, sawHi = false;
  for (int i = 0; i < 2000; ++i) {
    auto v = a.range(1, 3);
    EXPECT_EQ(v, b.range(1, 3));
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 3);
    sawLo |= v == 1;
    sawHi |= v == 3;
    double u = a.unit();
    // b has to draw as often as a, or the two sequences would drift apart and the comparison above
    // would fail.
    b.unit();
    ASSERT_GE(u, 0);
    ASSERT_LT(u, 1);
  }
  EXPECT_TRUE(sawLo && sawHi);
  // With the bounds reversed the first one is returned.
  EXPECT_EQ(a.range(5, 2), 5);
}

}  // namespace
