// The joystick: the touch stick's thresholds and tap, the movement keys, pausing, the buttons the
// keys fire under the suppression flags, and the bars' fades.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/input.hpp"
#include "support/test_game.hpp"

namespace {

struct JoystickTest : ::testing::Test {
  vgtest::TestGame t;
  vg::Joystick& joy = t.game.joystick;

  void SetUp() override { joy.init(); }

  void key(eng::KeyPhase phase, const std::string& name) { vgtest::sendKey(t.engine, phase, name); }
  void touch(eng::TouchPhase phase, float x, float y, int id = 1) {
    vgtest::sendTouch(t.engine, phase, x, y, id);
  }
  // Counts the presses of each button.
  std::vector<int> countPresses() {
    // The returned vector holds zeros; the running counts are in presses, at the same index as in
    // joy.buttons. The handlers belong to the present buttons, so a test that calls free() and
    // init() would have to install them again.
    std::vector<int> n(joy.buttons.size(), 0);
    presses = std::make_shared<std::vector<int>>(n);
    for (std::size_t i = 0; i < joy.buttons.size(); ++i) {
      auto p = presses;
      joy.buttons[i]->cbAction = [p, i] { ++(*p)[i]; };
    }
    return n;
  }
  std::shared_ptr<std::vector<int>> presses;
  void runMs(double ms) { t.engine.runFor(ms); }
};

// Up to 5 px from the origin nothing moves, above 5 the speed is 1, and above 20 it is 2: 5 gives
// 0, 5.5 gives 1, 20 still 1 and 20.5 gives 2. The same offset goes to both axes, so one row
// checks x and y, and negative offsets mirror the limits.
TEST_F(JoystickTest, StickThresholdsFromTheFirstMovement) {
  struct Case {
    float dx;
    int dir;
    double speed;
  } cases[] = {{0, 0, 0},     {5, 0, 0},  {5.5f, 1, 1}, {20, 1, 1},
               {20.5f, 1, 2}, {-5, 0, 0}, {-6, -1, 1},  {-40, -1, 2}};
  for (const auto& c : cases) {
    touch(eng::TouchPhase::Began, 100, 100);
    touch(eng::TouchPhase::Moved, 103, 101);  // the origin is this first movement, not the touch-down
    touch(eng::TouchPhase::Moved, 103 + c.dx, 101 + c.dx);
    EXPECT_EQ(joy.state.xDir, c.dir) << c.dx;
    EXPECT_EQ(joy.state.yDir, c.dir) << c.dx;
    EXPECT_EQ(joy.state.xSpeed, c.speed) << c.dx;
    EXPECT_EQ(joy.state.ySpeed, c.speed) << c.dx;
    EXPECT_EQ(joy.state.isMoving, c.speed > 0) << c.dx;
    const float kx = joy.pallino->x - joy.stick->x, ky = joy.pallino->y - joy.stick->y;
    EXPECT_LE(std::hypot(kx, ky), vg::Joystick::kKnobRadius + 1e-3f) << c.dx;
    touch(eng::TouchPhase::Ended, 103 + c.dx, 101 + c.dx);
    EXPECT_FALSE(joy.state.isMoving);
    EXPECT_FLOAT_EQ(joy.stick->alpha, 0);
  }
}

TEST_F(JoystickTest, ShortTapCallsOnScreenTouchedEvenWhilePaused) {
  int taps = 0;
  joy.onScreenTouched = [&] { ++taps; };
  touch(eng::TouchPhase::Began, 100, 100);
  // Moving 4 px on both axes is still a tap although the straight distance is about 5.7 px, so the
  // limit of 5 is not applied to that distance.
  touch(eng::TouchPhase::Ended, 104, 96);
  EXPECT_EQ(taps, 1);
  touch(eng::TouchPhase::Began, 100, 100);
  touch(eng::TouchPhase::Ended, 105, 100);  // 5 px is no tap
  EXPECT_EQ(taps, 1);
  joy.pause();
  touch(eng::TouchPhase::Began, 100, 100);
  touch(eng::TouchPhase::Moved, 102, 100);
  touch(eng::TouchPhase::Moved, 140, 100);
  EXPECT_FALSE(joy.state.isMoving);  // a paused stick gives no movement
  // The finger went 40 px away and came back to within 2 px. The tap counts because the end point
  // is compared with the start, not the path between.
  touch(eng::TouchPhase::Ended, 102, 101);
  EXPECT_EQ(taps, 2);
  // A tap on an active button belongs to the button.
  joy.resume();
  auto* act = joy.button(1);
  ASSERT_TRUE(act);
  touch(eng::TouchPhase::Began, act->originX, act->originY);
  touch(eng::TouchPhase::Ended, act->originX, act->originY);
  EXPECT_EQ(taps, 2);
}

TEST_F(JoystickTest, MovementKeys) {
  struct Case {
    std::vector<std::string> keys;
    int xDir, yDir;
    double xSpeed, ySpeed;
    bool moving;
  } cases[] = {
      {{"a", "d"}, -1, 0, 1, 0, true},  // left wins
      {{"w", "s"}, 0, -1, 0, 2, true},  // up wins, vertical speed doubled
      {{"d"}, 1, 0, 1, 0, true},
      {{"d", "leftShift"}, 1, 0, 2, 0, true},  // run
      {{"leftShift"}, 0, 0, 0, 0, false},
      {{"up"}, 0, 0, 0, 0, true},  // an arrow alone moves nothing but counts
  };
  for (const auto& c : cases) {
    for (const auto& k : c.keys) key(eng::KeyPhase::Down, k);
    EXPECT_EQ(joy.state.xDir, c.xDir) << c.keys[0];
    EXPECT_EQ(joy.state.yDir, c.yDir) << c.keys[0];
    EXPECT_EQ(joy.state.xSpeed, c.xSpeed) << c.keys[0];
    EXPECT_EQ(joy.state.ySpeed, c.ySpeed) << c.keys[0];
    EXPECT_EQ(joy.state.isMoving, c.moving) << c.keys[0];
    // Key states last until the release, so the keys of one row must be let go before the next row
    // is tried.
    for (const auto& k : c.keys) key(eng::KeyPhase::Up, k);
    EXPECT_FALSE(joy.state.isMoving);
  }
}

TEST_F(JoystickTest, PausedGivesNoMovementAndResumeReadsHeldKeys) {
  joy.pause();
  key(eng::KeyPhase::Down, "d");
  EXPECT_TRUE(joy.keyDownList["d"]);  // still recorded
  EXPECT_EQ(joy.state.xDir, 0);
  EXPECT_FALSE(joy.state.isMoving);
  key(eng::KeyPhase::Down, "o");  // the settings key gets through a pause, movement does not
  key(eng::KeyPhase::Up, "o");
  EXPECT_FALSE(joy.state.isMoving);
  joy.resume();  // no new press needed
  EXPECT_EQ(joy.state.xDir, 1);
  EXPECT_EQ(joy.state.xSpeed, 1);
  key(eng::KeyPhase::Up, "d");
  EXPECT_EQ(joy.state.xDir, 0);
}

TEST_F(JoystickTest, KeyEventsBeforeTheFirstInitAreIgnored) {
  vgtest::TestGame fresh;
  eng::KeyEvent e;
  e.phase = eng::KeyPhase::Down;
  e.keyName = "d";
  fresh.engine.events.dispatch(e);
  EXPECT_TRUE(fresh.game.joystick.keyDownList.empty());
  EXPECT_FALSE(fresh.game.joystick.state.isMoving);
}

TEST_F(JoystickTest, SettingsKeyFiresUnderEverySuppression) {
  countPresses();
  const std::size_t act = 0, settings = 2;
  // The counts are read by position, so this pins index 2 to the settings button before the loop
  // relies on it.
  ASSERT_EQ(joy.buttons[settings]->tipoBottone, "oo");
  struct Case {
    const char* name;
    bool suppressKey, suppressActions, paused;
  } cases[] = {{"manual cinematic", true, false, false},
               {"dialogue line", false, true, false},
               {"paused", false, false, true},
               {"all", true, true, true}};
  int n = 0;
  for (const auto& c : cases) {
    joy.suppressKey = c.suppressKey;
    joy.suppressActionsKey = c.suppressActions;
    if (c.paused) joy.pause();
    key(eng::KeyPhase::Down, "o");
    key(eng::KeyPhase::Up, "o");
    key(eng::KeyPhase::Down, "e");
    key(eng::KeyPhase::Up, "e");
    ++n;
    EXPECT_EQ((*presses)[settings], n) << c.name;
    EXPECT_EQ((*presses)[act], 0) << c.name;
    joy.resume();
  }
  // With the flags cleared the same key works, which shows that the zeros above came from the
  // suppression and not from a dead key.
  joy.suppressKey = joy.suppressActionsKey = false;
  key(eng::KeyPhase::Down, "e");
  EXPECT_EQ((*presses)[act], 1);  // fires on the press, not the release
  key(eng::KeyPhase::Up, "e");
  EXPECT_EQ((*presses)[act], 1);
}

TEST_F(JoystickTest, TwoRowsOnOneKeyFireOnlyTheFirst) {
  countPresses();
  // The e key now serves two buttons, ee and ff, and one press may trigger just the first in
  // button order.
  t.game.util.dftKeyboard["ff"] = "e";
  key(eng::KeyPhase::Down, "e");
  EXPECT_EQ((*presses)[0], 1);
  EXPECT_EQ((*presses)[1], 0);
}

TEST_F(JoystickTest, LastVisibilityCallDecidesTheBars) {
  joy.hide();
  // The wait is shorter than a whole fade, so show() has to take over from a hide() still under
  // way. If the older fade went on, it would leave the bars dimmed.
  runMs(400);
  joy.show();
  runMs(1200);
  EXPECT_FLOAT_EQ(joy.topGrp->alpha, 1);
  EXPECT_FLOAT_EQ(joy.bottomGrp->alpha, 1);
  joy.show();
  joy.hidden();
  runMs(1200);
  EXPECT_FLOAT_EQ(joy.topGrp->alpha, 0.5f);
  EXPECT_FLOAT_EQ(joy.bottomGrp->alpha, 0.5f);
}

TEST_F(JoystickTest, HiddenSettingsButtonStaysTappableOutsideTheMenu) {
  countPresses();
  auto* s = joy.buttonFor("oo");
  auto* act = joy.buttonFor("ee");
  ASSERT_TRUE(s && act);
  joy.hide();
  runMs(1100);
  EXPECT_FLOAT_EQ(s->img->xScale, vg::JoystickButton::kIconShrunkScale);
  EXPECT_FLOAT_EQ(s->img->x, s->originX + 10);
  EXPECT_FLOAT_EQ(s->touch->xScale, 0.075f);
  // The shrunk icon has moved 10 to the right, so the tap is aimed there and not at the button's
  // origin.
  touch(eng::TouchPhase::Began, s->originX + 10, s->originY - 5);
  touch(eng::TouchPhase::Ended, s->originX + 10, s->originY - 5);
  EXPECT_EQ((*presses)[2], 1);
  touch(eng::TouchPhase::Began, act->originX, act->originY);
  touch(eng::TouchPhase::Ended, act->originX, act->originY);
  EXPECT_EQ((*presses)[0], 0);  // faded: the touch is the play area's
  // In the menu scene the shrunk settings button is faded too.
  runMs(600);  // past the re-tap guard
  // The flag is set before hidden() so that the fade takes the settings button along; the count
  // then stays at 1.
  t.game.util.isInMenu = true;
  joy.hidden();
  touch(eng::TouchPhase::Began, s->originX + 10, s->originY - 5);
  touch(eng::TouchPhase::Ended, s->originX + 10, s->originY - 5);
  EXPECT_EQ((*presses)[2], 1);
}

TEST_F(JoystickTest, AFadedSceneHandsItsFadeToTheNext) {
  joy.hidden();
  joy.free();
  joy.init();
  auto* act = joy.buttonFor("ee");
  auto* s = joy.buttonFor("oo");
  ASSERT_TRUE(act && s);
  EXPECT_FLOAT_EQ(joy.topGrp->alpha, 1);  // a new scene's bars start shown
  // The fade outlives free(), so the new buttons begin transparent and fade in within about a
  // second. They already count as active in the meantime.
  EXPECT_FLOAT_EQ(act->group->alpha, 0);  // the buttons come back from faded
  EXPECT_TRUE(act->isActive);
  runMs(1100);
  EXPECT_FLOAT_EQ(act->group->alpha, 1);
  EXPECT_FLOAT_EQ(s->img->xScale, vg::JoystickButton::kIconScale);
  // The record was used up: the next scene starts shown at once.
  joy.free();
  joy.init();
  EXPECT_FLOAT_EQ(joy.buttonFor("ee")->group->alpha, 1);
}

TEST_F(JoystickTest, FreeClearsActionsButKeepsTheKeyState) {
  countPresses();
  key(eng::KeyPhase::Down, "d");
  joy.free();
  // With no buttons left the press has nothing to fire, but it is still recorded, and d goes on
  // giving a direction. A key held across a change of scene therefore needs no second press.
  key(eng::KeyPhase::Down, "e");
  EXPECT_TRUE(joy.keyDownList["e"]);
  EXPECT_EQ(joy.state.xDir, 1);
  EXPECT_TRUE(joy.buttons.empty());
  joy.init();
  for (const auto& b : joy.buttons) EXPECT_FALSE(b->cbAction);
}

TEST_F(JoystickTest, BlinkPulsesUntilEndBlink) {
  auto* b = joy.button(1);
  b->blink();
  runMs(250);
  EXPECT_GT(b->touch->alpha, 0.3f);
  EXPECT_GT(b->img->alpha, 0.6f);
  runMs(250);
  // endBlink() has to stop the pulse as well as clear the alpha: a pulse still running would light
  // the touch area again within the 200 ms below.
  b->endBlink();
  EXPECT_FLOAT_EQ(b->touch->alpha, 0);
  runMs(200);
  EXPECT_FLOAT_EQ(b->touch->alpha, 0);
}

}  // namespace
