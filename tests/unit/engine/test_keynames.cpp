/*
 * Checks the mapping between SDL's key, button and axis codes and the engine's own names, in both
 * directions. The key table is walked as a whole for uniqueness and round trips, while fixed lists
 * pin down particular names, so a consistent renaming that passes the first check still fails the
 * second. Codes and names without a partner, and the scaling of raw axis values, are covered too.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/input/keynames.hpp"

namespace {

TEST(KeyNames, TableRoundTripsAndNamesAreUnique) {
  std::set<std::string_view> names;
  std::set<int> keys;
  for (const auto& e : eng::keyNameTable()) {
    // insert reports false for a value already in the set. A repeated name or key would make one
    // direction of the lookup ambiguous, so both columns must be unique.
    EXPECT_TRUE(names.insert(e.name).second) << "name twice: " << e.name;
    EXPECT_TRUE(keys.insert(e.sdlKey).second) << "key twice: " << e.name;
    EXPECT_EQ(eng::keyNameForSdlKey(e.sdlKey), e.name);
    EXPECT_EQ(eng::sdlKeyForKeyName(e.name), e.sdlKey);
  }
}

// These names are saved in the players' settings: they must never change.
TEST(KeyNames, SavedNamesStayPut) {
  struct Case {
    int key;
    const char* name;
  };
  const Case cases[] = {
      {SDLK_a, "a"},
      {SDLK_z, "z"},
      {SDLK_0, "0"},
      {SDLK_9, "9"},
      {SDLK_RETURN, "enter"},
      {SDLK_SPACE, "space"},
      {SDLK_ESCAPE, "escape"},
      {SDLK_TAB, "tab"},
      {SDLK_LSHIFT, "leftShift"},
      {SDLK_RSHIFT, "rightShift"},
      {SDLK_UP, "up"},
      {SDLK_DOWN, "down"},
      {SDLK_LEFT, "left"},
      {SDLK_RIGHT, "right"},
      {SDLK_BACKSPACE, "deleteBack"},
      {SDLK_AC_BACK, "back"},
      {SDLK_F1, "F1"},
      {SDLK_F12, "F12"},
  };
  for (const auto& c : cases) EXPECT_EQ(eng::keyNameForSdlKey(c.key), c.name) << c.name;
  // A key outside the table gives an empty name, and an unknown name gives SDLK_UNKNOWN; neither
  // lookup falls back to a neighbour.
  EXPECT_EQ(eng::keyNameForSdlKey(SDLK_PRINTSCREEN), "");
  EXPECT_EQ(eng::sdlKeyForKeyName("noSuchKey"), SDLK_UNKNOWN);
}

TEST(KeyNames, ControllerButtonsAndAxes) {
  struct Case {
    int button;
    const char* name;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, "buttonA"},
      {SDL_CONTROLLER_BUTTON_B, "buttonB"},
      {SDL_CONTROLLER_BUTTON_X, "buttonX"},
      {SDL_CONTROLLER_BUTTON_Y, "buttonY"},
      {SDL_CONTROLLER_BUTTON_START, "buttonStart"},
      {SDL_CONTROLLER_BUTTON_BACK, "buttonSelect"},
      {SDL_CONTROLLER_BUTTON_GUIDE, "buttonMode"},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "leftShoulderButton1"},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "rightShoulderButton1"},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, "leftJoystickButton"},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "rightJoystickButton"},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, "up"},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "down"},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left"},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "right"},
  };
  // The directional pad shares "up", "down", "left" and "right" with the arrow keys, so a name
  // alone does not tell which device it came from.
  for (const auto& c : cases) {
    EXPECT_EQ(eng::buttonNameForSdlButton(c.button), c.name);
    EXPECT_EQ(eng::sdlButtonForButtonName(c.name), c.button);
  }
  // Triggers are axes in SDL but also have button names here; a stick axis has none and gives an
  // empty string.
  EXPECT_EQ(eng::triggerButtonName(SDL_CONTROLLER_AXIS_TRIGGERLEFT), "leftShoulderButton2");
  EXPECT_EQ(eng::triggerButtonName(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), "rightShoulderButton2");
  EXPECT_EQ(eng::triggerButtonName(SDL_CONTROLLER_AXIS_LEFTX), "");
  EXPECT_EQ(eng::axisNameForSdlAxis(SDL_CONTROLLER_AXIS_LEFTY), "leftY");
  EXPECT_EQ(eng::axisNameForSdlAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), "rightTrigger");
  // The raw range is lopsided, -32768 to 32767, yet both ends must reach exactly 1 in size.
  // Dividing by 32768 throughout would leave the top at about 0.99997.
  EXPECT_FLOAT_EQ(eng::normalizeAxis(32767), 1);
  EXPECT_FLOAT_EQ(eng::normalizeAxis(-32768), -1);
  EXPECT_FLOAT_EQ(eng::normalizeAxis(0), 0);
}

}  // namespace
