/*
 * Drives the UI kit with touch events and checks the objects it makes: buttons, labels, draggers,
 * blockers, the toast and the life bar. The fixture gives each test a game of its own; touch sends
 * an event through the engine's dispatcher, and runFor lets guard times and scale changes pass.
 * The object in front gets a touch first and stops it by returning true, so the counter named
 * below shows what got past a button.
 */
#include <gtest/gtest.h>

#include "support/test_game.hpp"

namespace {

using eng::TouchEvent;

struct UiKitTest : ::testing::Test {
  vgtest::TestGame t;
  eng::Engine& e = t.engine;
  vg::Game& g = t.game;

  void touch(eng::TouchPhase phase, float x, float y, int id = 1) {
    TouchEvent ev;
    ev.phase = phase;
    ev.id = id;
    ev.x = x;
    ev.y = y;
    e.events.dispatch(ev);
  }
  // No engine time passes between the two events, so the time between taps is just what a test
  // gives to runFor.
  void tap(float x, float y) {
    touch(eng::TouchPhase::Began, x, y);
    touch(eng::TouchPhase::Ended, x, y);
  }
  // A 60 x 30 button at (200, 100) over a catcher that counts the touches reaching it.
  std::shared_ptr<eng::RectShape> button(int& actions, bool noFeedback = false) {
    // Created before the button, so it lies behind it and sees only the touches the button lets
    // through.
    auto catcher = e.display.newRect(&e.display.stage(), 200, 100, 400, 200);
    catcher->touchListener = [this](TouchEvent&) {
      ++below;
      return true;
    };
    auto b = e.display.newRect(&e.display.stage(), 200, 100, 60, 30);
    // The counter is captured by reference, so the caller's variable must live as long as the
    // button can be tapped.
    g.uiKit.createButton(
        b, [&actions](const vg::Json&) { ++actions; }, noFeedback);
    return b;
  }
  int below = 0;
};

TEST_F(UiKitTest, RepeatGuardSwallowsASecondTapWithin500ms) {
  int actions = 0;
  auto b = button(actions);
  tap(200, 100);
  EXPECT_EQ(actions, 1);
  e.runFor(400);
  tap(200, 100);
  EXPECT_EQ(actions, 1) << "second tap inside the guard";
  // 400 + 120 ms puts the third tap 520 ms after the first, outside the guard. The swallowed tap
  // does not start the guard again, or this one, 120 ms after it, would be lost too.
  e.runFor(120);
  tap(200, 100);
  EXPECT_EQ(actions, 2);
  EXPECT_EQ(below, 0) << "a button never lets a touch through, not even while paused";
}

TEST_F(UiKitTest, MovingMoreThan20PixelsCancelsThePress) {
  struct Case {
    float dx, dy;
    int actions;
  };
  // Each axis is judged on its own: 20 pixels still count as a press and 21 do not. The move (-20,
  // 20) passes although its straight length is about 28.
  for (Case c : {Case{20, 0, 1}, Case{21, 0, 0}, Case{0, 20, 1}, Case{0, -21, 0}, Case{-20, 20, 1}}) {
    // A new game for each case, so that nothing, the repeat guard included, carries over from the
    // case before.
    vgtest::TestGame fresh;
    int actions = 0;
    // The button reaches 50 pixels to each side, so the release 21 pixels away is still on it and
    // only the movement can cancel the press.
    auto b = fresh.engine.display.newRect(&fresh.engine.display.stage(), 200, 100, 100, 100);
    fresh.game.uiKit.createButton(b, [&](const vg::Json&) { ++actions; });
    auto send = [&](eng::TouchPhase ph, float x, float y) {
      TouchEvent ev;
      ev.phase = ph;
      ev.x = x;
      ev.y = y;
      fresh.engine.events.dispatch(ev);
    };
    send(eng::TouchPhase::Began, 200, 100);
    send(eng::TouchPhase::Moved, 200 + c.dx, 100 + c.dy);
    send(eng::TouchPhase::Ended, 200 + c.dx, 100 + c.dy);
    EXPECT_EQ(actions, c.actions) << c.dx << "," << c.dy;
    // The flag must be cleared whether the press acted or was cancelled.
    EXPECT_FALSE(vg::objFlag(*b, "isPressed"));
  }
}

TEST_F(UiKitTest, PressFeedbackGrowsAndShrinks) {
  int actions = 0;
  auto b = button(actions);
  touch(eng::TouchPhase::Began, 200, 100);
  e.runFor(300);
  EXPECT_NEAR(b->xScale, 1.1f, 1e-4);
  touch(eng::TouchPhase::Ended, 200, 100);
  e.runFor(300);
  EXPECT_NEAR(b->xScale, 1.0f, 1e-4);
}

TEST_F(UiKitTest, DisabledAndNoFeedbackButtonsKeepTheirScale) {
  int actions = 0;
  auto b = button(actions);
  vg::setObjFlag(*b, "disabled", true);
  touch(eng::TouchPhase::Began, 200, 100);
  e.runFor(100);
  EXPECT_EQ(b->xScale, 1.0f);
  touch(eng::TouchPhase::Ended, 200, 100);
  EXPECT_EQ(actions, 0);
  EXPECT_EQ(below, 0) << "a disabled button still takes the touch";

  int quiet = 0;
  // The first button spans x from 170 to 230, so a touch at (50, 50) meets only this one.
  auto q = e.display.newRect(&e.display.stage(), 50, 50, 20, 20);
  g.uiKit.createButton(
      q, [&](const vg::Json&) { ++quiet; }, true);
  touch(eng::TouchPhase::Began, 50, 50);
  e.runFor(100);
  touch(eng::TouchPhase::Ended, 50, 50);
  e.runFor(300);
  EXPECT_EQ(q->xScale, 1.0f);
  EXPECT_EQ(quiet, 1);
}

TEST_F(UiKitTest, SuspendedButtonSwallowsWithoutAction) {
  int actions = 0;
  auto b = button(actions);
  // The flag holds back the action only. The button still takes both touches, so nothing reaches
  // the catcher.
  vg::setObjFlag(*b, "sospendiAzione", true);
  tap(200, 100);
  EXPECT_EQ(actions, 0);
  EXPECT_EQ(below, 0);
}

TEST_F(UiKitTest, ResizedLabelFontSizes) {
  struct Case {
    std::size_t chars;
    float size;
  };
  // 16 minus a tenth of the characters, whole sizes, never below a small positive size.
  for (Case c :
       {Case{0, 16}, Case{20, 14}, Case{40, 12}, Case{60, 10}, Case{25, 14}, Case{155, 6}, Case{400, 6}}) {
    // 25 characters give 16 - 2.5 = 13.5, rounded to 14. 155 characters would give 0.5 and 400 a
    // negative size; both end at the lower limit of 6.
    auto l = g.uiKit.createResizedLabel(&e.display.stage(), std::string(c.chars, 'a'), 10, 10);
    EXPECT_EQ(l->fontSize, c.size) << c.chars;
    EXPECT_EQ(l->anchorY, 0.0f);
  }
  // Characters, not bytes.
  std::string accents;
  // Two bytes for one accented letter in UTF-8: 40 letters are 80 bytes, which would give size 8
  // instead of 12 if bytes were counted.
  for (int i = 0; i < 40; ++i) accents += "\xC3\xA8";
  EXPECT_EQ(g.uiKit.createResizedLabel(nullptr, accents, 0, 0)->fontSize, 12);
  EXPECT_EQ(g.uiKit.createResizedLabel(nullptr, "x", 0, 0, "left", 0.0f)->fontSize, 6);
  EXPECT_EQ(g.uiKit.createResizedLabel(nullptr, std::nullopt, 0, 0)->text(), "");
}

TEST_F(UiKitTest, AndroidLabelsSitTwoPixelsLower) {
  struct Case {
    const char* platform;
    bool simulator;
    float y;
  };
  for (Case c : {Case{"android", false, 52}, Case{"android", true, 50}, Case{"win32", false, 50}}) {
    g.utilText.platform = c.platform;
    g.utilText.isSimulator = c.simulator;
    // The shift is applied when the label is made, so the platform is set before this call. 50
    // becomes 52 on an Android device but not in the simulator.
    auto l = g.uiKit.createResizedLabel(nullptr, "hello", 100, 50);
    EXPECT_EQ(l->y, c.y) << c.platform << c.simulator;
  }
}

TEST_F(UiKitTest, DraggerKeepsACoordinatePastItsBound) {
  auto hand = e.display.newRect(&e.display.stage(), 150, 100, 20, 20);
  int over = 0;
  // The hand may move while x is between 100 and 200 and y between 50 and 150. The callback runs
  // when x reaches 190; equality is enough.
  g.uiKit.createDragger(hand, hand, 100, 200, 50, 150, 190.0f, std::nullopt, [&] { ++over; });
  touch(eng::TouchPhase::Began, 150, 100);
  touch(eng::TouchPhase::Moved, 190, 110);
  EXPECT_EQ(hand->x, 190);
  EXPECT_EQ(hand->y, 110);
  EXPECT_EQ(over, 1);
  touch(eng::TouchPhase::Moved, 210, 120);  // candidate x 210 is past 200
  EXPECT_EQ(hand->x, 190) << "x keeps its last value, no clamping to the edge";
  EXPECT_EQ(hand->y, 120) << "y still follows";
  touch(eng::TouchPhase::Moved, 200, 130);  // exactly on the bound is outside too
  EXPECT_EQ(hand->x, 190);
  touch(eng::TouchPhase::Ended, 200, 130);
  EXPECT_FALSE(vg::objFlag(*hand, "isFocused"));
}

TEST_F(UiKitTest, SingleDirectionDragStaysVertical) {
  auto hand = e.display.newRect(&e.display.stage(), 150, 100, 20, 20);
  g.uiKit.createDragger(hand, hand, 0, 400, 0, 200);
  vg::setObjFlag(*hand, "isSingleDirMode", true);
  touch(eng::TouchPhase::Began, 150, 100);
  touch(eng::TouchPhase::Moved, 152, 110);
  // 40 pixels to the side of the start, yet x stays at 150 while y goes on to 112.
  touch(eng::TouchPhase::Moved, 190, 112);  // now mostly sideways
  EXPECT_EQ(hand->x, 150);
  EXPECT_EQ(hand->y, 112);
}

TEST_F(UiKitTest, BlockerSwallowsAndToastHides) {
  auto grp = e.display.newGroup(&e.display.stage());
  auto box = g.uiKit.creaBg(*grp, 200, 100, 100, 50);
  ASSERT_EQ(grp->numChildren(), 2u);
  // The blocker is the first child and so lies behind the box. The box refers to it through a weak
  // pointer, which must be locked before use.
  EXPECT_EQ(grp->child(0), box->actionsBlocker.lock());
  EXPECT_EQ(vg::UiKit::actionsBlocker(*grp), grp->child(0));
  EXPECT_EQ(box->strokeWidth, 2);

  int under = 0;
  auto catcher = e.display.newRect(nullptr, 10, 10, 20, 20);
  // Index 0 is the back of the stage, so whatever else covers the point gets the touch first.
  e.display.stage().insert(0, catcher);
  catcher->touchListener = [&](TouchEvent& ev) {
    if (ev.phase == eng::TouchPhase::Began) ++under;
    return true;
  };
  g.uiKit.makeToast("Title", "Body");
  tap(10, 10);
  EXPECT_EQ(under, 0) << "the shown toast blocks the screen";
  g.uiKit.hideToast();
  // The group has a blocker of its own, so it goes before the tap that tests the hidden toast
  // alone.
  grp->removeSelf();
  tap(10, 10);
  EXPECT_EQ(under, 1) << "a hidden toast does not";
  g.uiKit.makeToast("Again", "Body2");
  EXPECT_EQ(g.uiKit.toast()->alpha, 1);
  // The last child is drawn in front, so a toast shown again must move to the end of the stage.
  EXPECT_EQ(e.display.stage().children().back(), g.uiKit.toast());
}

TEST_F(UiKitTest, LifeBarLiesOverItsBackground) {
  auto fg = g.uiKit.createLifeBar(&e.display.stage(), 30, 40, 0, {0.58f, 0.54f, 0.52f, 1}, 1);
  auto bg = fg->bg.lock();
  ASSERT_TRUE(bg);
  EXPECT_EQ(fg->x, bg->x);
  EXPECT_EQ(fg->width, 100);
  EXPECT_EQ(fg->height, 8);
  EXPECT_EQ(fg->anchorX, 0);
  EXPECT_EQ(fg->fill.color2, fg->fill.color) << "divisor 1 gives a flat bar";
  // The two indices are neighbours, with the background just behind the bar and nothing in
  // between.
  EXPECT_EQ(e.display.stage().indexOf(bg.get()) + 1, e.display.stage().indexOf(fg.get()));
}

}  // namespace
