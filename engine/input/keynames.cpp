/*
 * Translates between SDL's codes and the game's names for keys, controller buttons and axes. Keys
 * are held in a table built on first use and buttons in a constant one; both are searched from the
 * front, in either direction, so the first match wins. Axes need only a switch, and the two
 * triggers have a second name for when they act as buttons. The names are string literals, so the
 * views handed out stay valid for the whole run.
 */
#include "engine/input/keynames.hpp"

#include <SDL.h>

#include <algorithm>

namespace eng {

namespace {

std::vector<KeyNameEntry> buildKeyNameTable() {
  std::vector<KeyNameEntry> t;
  static const char* const letters[26] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                          "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
  // SDL's letter keycodes are the lowercase ASCII codes, so they run without gaps: SDLK_a + 2 is
  // SDLK_c. The digits below work the same way.
  for (int i = 0; i < 26; ++i) t.push_back({SDLK_a + i, letters[i]});
  static const char* const digits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  for (int i = 0; i < 10; ++i) t.push_back({SDLK_0 + i, digits[i]});
  static const char* const fkeys[12] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                        "F7", "F8", "F9", "F10", "F11", "F12"};
  // F1 to F12 are consecutive in SDL; F13 and up are not, so this sum must not be stretched past
  // 12.
  for (int i = 0; i < 12; ++i) t.push_back({SDLK_F1 + i, fkeys[i]});
  static const char* const numpad[10] = {"numPad0", "numPad1", "numPad2", "numPad3", "numPad4",
                                         "numPad5", "numPad6", "numPad7", "numPad8", "numPad9"};
  // Listed one by one because SDL puts keypad 0 after keypad 9, so SDLK_KP_0 + i would give wrong
  // keys.
  static const int numpadKeys[10] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                     SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};
  for (int i = 0; i < 10; ++i) t.push_back({numpadKeys[i], numpad[i]});
  const KeyNameEntry rest[] = {
      {SDLK_RETURN, "enter"},
      {SDLK_SPACE, "space"},
      {SDLK_ESCAPE, "escape"},
      {SDLK_TAB, "tab"},
      {SDLK_BACKSPACE, "deleteBack"},
      {SDLK_DELETE, "deleteForward"},
      {SDLK_AC_BACK, "back"},
      {SDLK_LSHIFT, "leftShift"},
      {SDLK_RSHIFT, "rightShift"},
      {SDLK_LCTRL, "leftCtrl"},
      {SDLK_RCTRL, "rightCtrl"},
      {SDLK_LALT, "leftAlt"},
      {SDLK_RALT, "rightAlt"},
      {SDLK_LGUI, "leftCommand"},
      {SDLK_RGUI, "rightCommand"},
      {SDLK_CAPSLOCK, "capsLock"},
      {SDLK_UP, "up"},
      {SDLK_DOWN, "down"},
      {SDLK_LEFT, "left"},
      {SDLK_RIGHT, "right"},
      {SDLK_PAGEUP, "pageUp"},
      {SDLK_PAGEDOWN, "pageDown"},
      {SDLK_HOME, "home"},
      {SDLK_END, "end"},
      {SDLK_INSERT, "insert"},
      {SDLK_MENU, "menu"},
      {SDLK_KP_ENTER, "numPadEnter"},
      {SDLK_KP_PLUS, "numPad+"},
      {SDLK_KP_MINUS, "numPad-"},
      {SDLK_KP_MULTIPLY, "numPad*"},
      {SDLK_KP_DIVIDE, "numPad/"},
      {SDLK_KP_PERIOD, "numPad."},
      {SDLK_MINUS, "-"},
      {SDLK_EQUALS, "="},
      {SDLK_LEFTBRACKET, "["},
      {SDLK_RIGHTBRACKET, "]"},
      {SDLK_BACKSLASH, "\\"},
      {SDLK_SEMICOLON, ";"},
      {SDLK_QUOTE, "'"},
      {SDLK_BACKQUOTE, "`"},
      {SDLK_COMMA, ","},
      {SDLK_PERIOD, "."},
      {SDLK_SLASH, "/"},
  };
  t.insert(t.end(), std::begin(rest), std::end(rest));
  return t;
}

struct ButtonName {
  int sdl;
  std::string_view name;
};

// The d-pad shares "up", "down", "left" and "right" with the arrow keys, which is why buttons have
// a table of their own: "up" is SDLK_UP in one and the d-pad button in the other. The triggers are
// missing here because SDL reports them as axes; triggerButtonName() names them.
constexpr ButtonName kButtonNames[] = {
    {SDL_CONTROLLER_BUTTON_A, "buttonA"},
    {SDL_CONTROLLER_BUTTON_B, "buttonB"},
    {SDL_CONTROLLER_BUTTON_X, "buttonX"},
    {SDL_CONTROLLER_BUTTON_Y, "buttonY"},
    {SDL_CONTROLLER_BUTTON_BACK, "buttonSelect"},
    {SDL_CONTROLLER_BUTTON_GUIDE, "buttonMode"},
    {SDL_CONTROLLER_BUTTON_START, "buttonStart"},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, "leftJoystickButton"},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "rightJoystickButton"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "leftShoulderButton1"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "rightShoulderButton1"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "up"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "down"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "right"},
    {SDL_CONTROLLER_BUTTON_MISC1, "buttonC"},
    {SDL_CONTROLLER_BUTTON_PADDLE1, "button1"},
    {SDL_CONTROLLER_BUTTON_PADDLE2, "button2"},
    {SDL_CONTROLLER_BUTTON_PADDLE3, "button3"},
    {SDL_CONTROLLER_BUTTON_PADDLE4, "button4"},
    {SDL_CONTROLLER_BUTTON_TOUCHPAD, "buttonZ"},
};

}  // namespace

// The static is initialised once, even with several threads calling, and the reference stays good
// until the program exits.
const std::vector<KeyNameEntry>& keyNameTable() {
  static const std::vector<KeyNameEntry> table = buildKeyNameTable();
  return table;
}

std::string_view keyNameForSdlKey(int sdlKeycode) {
  for (const auto& e : keyNameTable())
    if (e.sdlKey == sdlKeycode) return e.name;
  return {};
}

// The match is exact, including case: "F1" is found, "f1" gives SDLK_UNKNOWN, and so does a
// controller name such as "buttonA".
int sdlKeyForKeyName(std::string_view name) {
  for (const auto& e : keyNameTable())
    if (e.name == name) return e.sdlKey;
  return SDLK_UNKNOWN;
}

std::string_view buttonNameForSdlButton(int sdlButton) {
  for (const auto& b : kButtonNames)
    if (b.sdl == sdlButton) return b.name;
  return {};
}

// Trigger names such as "leftShoulderButton2" are not in the table and come back as invalid.
int sdlButtonForButtonName(std::string_view name) {
  for (const auto& b : kButtonNames)
    if (b.name == name) return b.sdl;
  // Zero could not mean "none" here, since it is the code of SDL_CONTROLLER_BUTTON_A.
  return SDL_CONTROLLER_BUTTON_INVALID;
}

std::string_view axisNameForSdlAxis(int sdlAxis) {
  switch (sdlAxis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return "leftX";
    case SDL_CONTROLLER_AXIS_LEFTY:
      return "leftY";
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return "rightX";
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return "rightY";
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return "leftTrigger";
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return "rightTrigger";
    default:
      return {};
  }
}

std::string_view triggerButtonName(int sdlAxis) {
  if (sdlAxis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) return "leftShoulderButton2";
  if (sdlAxis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return "rightShoulderButton2";
  return {};
}

// The raw range has one more step below zero than above, so each side has its own divisor: 32767
// gives exactly 1 and -32768 exactly -1, with 0 staying 0. The clamp matters only for input
// outside that range, such as 40000, which becomes 1.
float normalizeAxis(int rawValue) {
  float v = rawValue >= 0 ? float(rawValue) / 32767.0f : float(rawValue) / 32768.0f;
  return std::clamp(v, -1.0f, 1.0f);
}

}  // namespace eng
