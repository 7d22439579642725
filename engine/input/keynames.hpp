// The stable table from SDL's keys, controller buttons and axes to the game's key names.
// Key names are saved in the settings (key bindings), so entries are only ever added, never renamed.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct KeyNameEntry {
  int sdlKey;             // SDL_Keycode
  std::string_view name;  // the game's name
};

// Every keyboard key the game names, in table order.
const std::vector<KeyNameEntry>& keyNameTable();
// The game's name of an SDL keycode; "" for keys the game does not name.
std::string_view keyNameForSdlKey(int sdlKeycode);
// The SDL keycode of a game key name; 0 (SDLK_UNKNOWN) when no key has that name.
int sdlKeyForKeyName(std::string_view name);

// Controller buttons (SDL_GameControllerButton) and their names ("buttonA", "leftShoulderButton1",
// the d-pad as "up"/"down"/"left"/"right", ...); "" for buttons the game does not name.
std::string_view buttonNameForSdlButton(int sdlButton);
// SDL_CONTROLLER_BUTTON_INVALID (-1) when no button has that name.
int sdlButtonForButtonName(std::string_view name);

// Controller axes (SDL_GameControllerAxis): "leftX", "leftY", "rightX", "rightY", "leftTrigger",
// "rightTrigger"; "" for others.
std::string_view axisNameForSdlAxis(int sdlAxis);
// The triggers also act as buttons: their button names, "" for the sticks.
std::string_view triggerButtonName(int sdlAxis);
// Axis value -1..1 from SDL's raw value (sticks -32768..32767, triggers 0..32767).
float normalizeAxis(int rawValue);

}  // namespace eng
