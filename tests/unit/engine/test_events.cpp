/*
 * Sends key, touch and tap events through a dispatcher tied to a real display tree and checks who
 * hears them and in what order. Listeners append short strings to a shared log, and each test
 * compares the whole log, so a missing, extra or misplaced call fails it. Touches go out at once,
 * while keys may be queued until a flush or sent directly. Objects under the finger are asked
 * before the global listeners, unless a focused object takes the later phases.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/events.hpp"

namespace {

// The order of the fields matters: events is built from display and errors, so both must be
// declared, and so constructed, before it.
struct EventsTest : ::testing::Test {
  eng::Display display;
  eng::ErrorBoundary errors;
  eng::Events events{display, errors};
  std::vector<std::string> log;

  eng::KeyEvent key(std::string name, bool mine = false) {
    eng::KeyEvent k;
    k.phase = eng::KeyPhase::Down;
    k.keyName = std::move(name);
    k.isMine = mine;
    return k;
  }
  void touch(eng::TouchPhase phase, float x, float y, int id = 1) {
    eng::TouchEvent t;
    t.phase = phase;
    t.id = id;
    t.x = x;
    t.y = y;
    events.dispatch(t);
  }
  // Makes a rectangle on the stage whose touch listener logs "name:phase". The value of takes is
  // what the listener returns: true ends the chain there, false lets the touch go on to what lies
  // beneath and then to the global listeners.
  std::shared_ptr<eng::RectShape> box(std::string n, float x, float y, float w, float h, bool takes) {
    auto r = display.newRect(&display.stage(), x, y, w, h);
    r->name = n;
    r->touchListener = [this, n, takes](eng::TouchEvent& e) {
      log.push_back(n + ":" + eng::phaseName(e.phase));
      return takes;
    };
    return r;
  }
};

TEST_F(EventsTest, EveryKeyListenerSeesEveryEventSyntheticNested) {
  events.key.add([&](const eng::KeyEvent& e) { log.push_back("L1:" + e.keyName); });
  events.key.add([&](const eng::KeyEvent& e) {
    log.push_back("L2:" + e.keyName);
    // The nested event passes all three listeners before this call returns, so the third sees
    // buttonA before enter. The isMine test ends the recursion, since this listener also hears the
    // event it sends.
    if (!e.isMine) events.dispatchKey(key("buttonA", true));  // sent at once, from inside
  });
  events.key.add(
      [&](const eng::KeyEvent& e) { log.push_back(std::string("L3:") + e.keyName + (e.isMine ? "*" : "")); });
  events.queue(key("enter"));
  EXPECT_TRUE(log.empty());  // queued: waits for the frame
  events.flushQueue();
  EXPECT_EQ(log, (std::vector<std::string>{"L1:enter", "L2:enter", "L1:buttonA", "L2:buttonA", "L3:buttonA*",
                                           "L3:enter"}));
}

TEST_F(EventsTest, ListenerChangesDuringDispatchAndExceptions) {
  int handled = 0;
  // The comma expression counts the call and then returns true.
  errors.setHandler([&](const eng::ErrorInfo&) { return ++handled, true; });
  // Captured by reference because the first listener is registered before the second has an id;
  // the value is filled in before the dispatch.
  eng::ListenerId second = 0;
  events.key.add([&](const eng::KeyEvent&) {
    log.push_back("first");
    // A listener removed before its turn is not called, one added during the dispatch waits for a
    // later event, and the exception goes to the error handler without keeping "third" from
    // running.
    events.key.remove(second);
    events.key.add([&](const eng::KeyEvent&) { log.push_back("added"); });
    throw std::runtime_error("key listener fault");
  });
  second = events.key.add([&](const eng::KeyEvent&) { log.push_back("second"); });
  events.key.add([&](const eng::KeyEvent&) { log.push_back("third"); });
  events.dispatchKey(key("a"));
  EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
  EXPECT_EQ(handled, 1);
}

TEST_F(EventsTest, TouchGoesDownTheChainThenGlobal) {
  auto bottom = box("bottom", 50, 50, 100, 100, true);
  // Made later, so it lies above bottom and is asked first.
  auto top = box("top", 50, 50, 20, 20, false);
  events.touch.add(
      [&](const eng::TouchEvent& e) { log.push_back(std::string("global:") + eng::phaseName(e.phase)); });
  touch(eng::TouchPhase::Began, 50, 50);
  EXPECT_EQ(log, (std::vector<std::string>{"top:began", "bottom:began"}));
  log.clear();
  touch(eng::TouchPhase::Began, 300, 300, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"global:began"}));
}

TEST_F(EventsTest, FocusSendsLaterPhasesOnlyToTheFocusedObject) {
  auto bottom = box("bottom", 50, 50, 100, 100, false);
  auto top = box("top", 50, 50, 20, 20, false);
  // Replaces the listener from box(). Capturing top by reference avoids the rectangle holding a
  // shared pointer to itself through its own listener.
  top->touchListener = [&](eng::TouchEvent& e) {
    log.push_back(std::string("top:") + eng::phaseName(e.phase) + ":" + std::to_string(int(e.xStart)));
    // Focus is tied to the touch id. It does not cut short the began phase: the listener returns
    // false, so bottom and the global listener still hear it. xStart stays 50 even when the touch
    // has moved to 500.
    if (e.phase == eng::TouchPhase::Began) events.setFocus(top, e.id);
    return false;
  };
  events.touch.add(
      [&](const eng::TouchEvent& e) { log.push_back(std::string("global:") + eng::phaseName(e.phase)); });
  touch(eng::TouchPhase::Began, 50, 50);
  touch(eng::TouchPhase::Moved, 500, 500);  // far outside: still the focused object's
  touch(eng::TouchPhase::Ended, 500, 500);
  EXPECT_EQ(log, (std::vector<std::string>{"top:began:50", "bottom:began", "global:began", "top:moved:50",
                                           "top:ended:50"}));
  log.clear();
  touch(eng::TouchPhase::Began, 90, 90);  // focus ended with the touch
  touch(eng::TouchPhase::Ended, 90, 90);
  EXPECT_EQ(log, (std::vector<std::string>{"bottom:began", "global:began", "bottom:ended", "global:ended"}));
}

// The outcome depends on how far the finger went: 5 units still make a tap, reported at the end
// position 55, while 15 make none at all, not even for the global listener.
TEST_F(EventsTest, TapsWithinSlopGoToTopmostTapListener) {
  auto r = display.newRect(&display.stage(), 50, 50, 40, 40);
  r->tapListener = [&](eng::TapEvent& e) {
    log.push_back("obj:" + std::to_string(int(e.x)));
    return true;
  };
  events.tap.add([&](const eng::TapEvent& e) { log.push_back("global:" + std::to_string(int(e.x))); });
  struct Case {
    float x0, x1;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {50, 55, {"obj:55"}},        // small movement still taps
      {50, 65, {}},                // moved beyond the slop: a drag, no tap
      {200, 200, {"global:200"}},  // nobody under it
  };
  for (const auto& c : cases) {
    log.clear();
    touch(eng::TouchPhase::Began, c.x0, 50);
    touch(eng::TouchPhase::Moved, c.x1, 50);
    touch(eng::TouchPhase::Ended, c.x1, 50);
    EXPECT_EQ(log, c.want) << c.x0 << " -> " << c.x1;
  }
}

TEST_F(EventsTest, ObjectRemovesItselfInsideItsTouchListener) {
  auto g = display.newGroup(&display.stage());
  {
    auto r = display.newRect(g.get(), 50, 50, 40, 40);
    // A raw pointer, since a shared one inside the object's own listener would keep the object
    // alive for good. After this block the group holds the rectangle.
    eng::DisplayObject* raw = r.get();
    r->touchListener = [raw, this](eng::TouchEvent&) {
      // The group lets go of the object while its listener is still running, so the dispatcher has
      // to keep both the object and the callable alive until the return. The ended phase then
      // finds nothing, which leaves one log entry.
      raw->removeSelf();
      raw->touchListener = nullptr;  // the running listener stays valid
      log.push_back("removed");
      return true;
    };
  }
  touch(eng::TouchPhase::Began, 50, 50);
  touch(eng::TouchPhase::Ended, 50, 50);
  EXPECT_EQ(log, (std::vector<std::string>{"removed"}));
  EXPECT_EQ(g->numChildren(), 0u);
}

}  // namespace
