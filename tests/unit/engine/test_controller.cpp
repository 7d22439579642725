// Controller buttons and axes through SDL's virtual joystick, translated to the game's names.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/error.hpp"
#include "engine/display/display.hpp"
#include "engine/input/events.hpp"
#include "engine/platform/sdl_input.hpp"

// SDL's D-Bus client (session bus for screensavers and input methods) keeps a buffer until exit.
// Only that library's allocations are left out of the leak check.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

// Gives each test its own virtual pad. A test sets the pad's state through joy, pump() carries it
// through SDL and SdlInput into Events, and the listeners record what comes out in keys, axes and
// devices.
struct VirtualPad : ::testing::Test {
  eng::Display display;
  eng::ErrorBoundary errors;
  eng::Events events{display, errors};
  eng::SdlInput input;
  std::vector<eng::KeyEvent> keys;
  std::vector<eng::AxisEvent> axes;
  std::vector<eng::InputDeviceEvent> devices;
  SDL_Joystick* joy = nullptr;
  int index = -1;

  void SetUp() override {
    // SDL drops joystick input while the program has no focused window, and this test opens none.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc d;
    SDL_zero(d);
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = "Test Pad";
    index = SDL_JoystickAttachVirtualEx(&d);
    ASSERT_GE(index, 0) << SDL_GetError();
    events.key.add([this](const eng::KeyEvent& k) { keys.push_back(k); });
    events.axis.add([this](const eng::AxisEvent& a) { axes.push_back(a); });
    events.inputDevice.add([this](const eng::InputDeviceEvent& e) { devices.push_back(e); });
    // The listeners must be in place before this first pump: it handles the pad's arrival, which
    // opens the controller and records the connect event that the tests find in devices[0].
    pump();
    // A second handle to the pad, used to set its state. SDL counts the opens, so closing this one
    // leaves the handle held by input open.
    joy = SDL_JoystickOpen(index);
    ASSERT_TRUE(joy) << SDL_GetError();
    ASSERT_EQ(input.openControllers(), 1);
  }
  // Runs even when SetUp stopped early or the test has already removed the pad, hence the two
  // guards.
  void TearDown() override {
    if (joy) SDL_JoystickClose(joy);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    SDL_Event e;
    // Empties SDL's queue so that this pad's removal does not reach the next test.
    while (SDL_PollEvent(&e)) {
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
  }
  // SDL turns the virtual state into events only on an update, so a change is seen only after a
  // pump.
  void pump() {
    SDL_JoystickUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) input.handle(e, events);
    events.flushQueue();
  }
};

TEST_F(VirtualPad, ConnectsWithItsName) {
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_TRUE(devices[0].connected);
  EXPECT_EQ(devices[0].deviceName, "Test Pad");
}

TEST_F(VirtualPad, ButtonsArriveAsGameKeyNames) {
  struct Case {
    int button;
    const char* name;
  };
  const Case cases[] = {{SDL_CONTROLLER_BUTTON_A, "buttonA"},
                        {SDL_CONTROLLER_BUTTON_START, "buttonStart"},
                        {SDL_CONTROLLER_BUTTON_BACK, "buttonSelect"},
                        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "rightShoulderButton1"},
                        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left"}};
  for (const auto& c : cases) {
    keys.clear();
    SDL_JoystickSetVirtualButton(joy, c.button, 1);
    // Without a pump between the two calls, the release would overwrite the press before SDL had
    // read it.
    pump();
    SDL_JoystickSetVirtualButton(joy, c.button, 0);
    pump();
    ASSERT_EQ(keys.size(), 2u) << c.name;
    EXPECT_EQ(keys[0].keyName, c.name);
    EXPECT_EQ(keys[0].phase, eng::KeyPhase::Down);
    EXPECT_EQ(keys[0].device, "gamepad");
    EXPECT_EQ(keys[1].phase, eng::KeyPhase::Up);
  }
}

TEST_F(VirtualPad, AxesAreNormalisedAndTriggersAlsoPress) {
  // The raw range is lopsided, -32768 to 32767, yet both ends must map to a full -1 and 1.
  // Dividing by 32768 throughout would leave the right end just short of 1.
  SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  pump();
  ASSERT_GE(axes.size(), 2u);
  bool sawX = false, sawY = false;
  for (const auto& a : axes) {
    if (a.axis == "leftX") {
      sawX = true;
      EXPECT_FLOAT_EQ(a.value, 1);
    }
    if (a.axis == "leftY") {
      sawY = true;
      EXPECT_FLOAT_EQ(a.value, -1);
    }
  }
  EXPECT_TRUE(sawX && sawY);

  keys.clear();
  SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  pump();
  // The value changes but stays pressed, so no second Down may follow; the count of 2 below checks
  // this.
  SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);  // still held
  pump();
  SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
                             -32768);  // a raw trigger rests at the bottom
  pump();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].keyName, "rightShoulderButton2");
  EXPECT_EQ(keys[0].phase, eng::KeyPhase::Down);
  EXPECT_EQ(keys[1].phase, eng::KeyPhase::Up);
}

TEST_F(VirtualPad, RemovalIsReported) {
  SDL_JoystickClose(joy);
  // Clearing joy and index keeps TearDown from closing and detaching the pad a second time.
  joy = nullptr;
  SDL_JoystickDetachVirtual(index);
  index = -1;
  pump();
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_FALSE(devices[1].connected);
  EXPECT_EQ(input.openControllers(), 0);
}

}  // namespace
