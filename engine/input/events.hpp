// Input and system events, their listener lists, and the queue that platform and script feed.
#pragma once
#include <deque>
#include <map>
#include <string>
#include <variant>

#include "engine/core/error.hpp"
#include "engine/core/signal.hpp"
#include "engine/display/display.hpp"

namespace eng {

enum class KeyPhase { Down, Up };
enum class TouchPhase { Began, Moved, Ended, Cancelled };
// The names records and logs show: "down", "up"; "began", "moved", "ended", "cancelled".
const char* phaseName(KeyPhase phase);
const char* phaseName(TouchPhase phase);

struct KeyEvent {
  KeyPhase phase = KeyPhase::Down;
  std::string keyName;  // the game's key names: "a", "enter", "space", "leftShift", "buttonA", ...
  std::string device = "keyboard";  // "keyboard", "gamepad", "mouse"
  std::string deviceName;
  bool isMine = false;  // synthetic, sent by the program itself
  bool isShiftDown = false, isCtrlDown = false, isAltDown = false;
};

struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  int id = 0;
  float x = 0, y = 0, xStart = 0, yStart = 0;
  DisplayObject* target = nullptr;
};

struct TapEvent {
  float x = 0, y = 0;
  int numTaps = 1;
  DisplayObject* target = nullptr;
};

struct MouseEvent {
  float x = 0, y = 0;
  bool isPrimaryButtonDown = false, isSecondaryButtonDown = false;
  float scrollY = 0;
};

struct AxisEvent {
  std::string axis;  // "leftX", "leftY", "rightX", "rightY", "leftTrigger", "rightTrigger"
  float value = 0;   // -1 .. 1
  std::string device = "gamepad";
  std::string deviceName;
};

struct InputDeviceEvent {
  bool connected = false;
  std::string type = "gamepad";
  std::string deviceName;
};

struct SystemEvent {
  // "applicationStart", "applicationSuspend", "applicationResume", "applicationExit", and
  // "memoryWarning" when the system runs low on memory.
  std::string type;
};

struct TextInputEvent {
  std::string text;       // UTF-8 typed text
  bool backspace = false;
  bool submit = false;
};

struct ResizeEvent {};

using InputEvent = std::variant<KeyEvent, TouchEvent, MouseEvent, AxisEvent, InputDeviceEvent, SystemEvent,
                                TextInputEvent, ResizeEvent>;

class Events {
 public:
  Events(Display& display, ErrorBoundary& errors) : display_(display), errors_(errors) {}

  Signal<const KeyEvent&> key;
  Signal<const TouchEvent&> touch;  // touches no object took
  Signal<const TapEvent&> tap;      // taps no object took
  Signal<const MouseEvent&> mouse;
  Signal<const AxisEvent&> axis;
  Signal<const InputDeviceEvent&> inputDevice;
  Signal<const SystemEvent&> system;
  Signal<const TextInputEvent&> textInput;
  Signal<const ResizeEvent&> resize;
  Signal<double> enterFrame;  // argument: frame time in ms

  // Queued events are dispatched at the start of the next frame.
  void queue(InputEvent ev) { queue_.push_back(std::move(ev)); }
  void flushQueue();
  // Immediate dispatch, from anywhere (synthetic key events are sent through here).
  void dispatch(const InputEvent& ev);
  void dispatchKey(const KeyEvent& ev);

  // Touch focus: later phases of that touch go only to `obj` (nullptr clears).
  void setFocus(const ObjPtr& obj, int touchId);
  // Movement under which a touch release still counts as a tap.
  float tapSlop = 10;

  void emitEnterFrame(double t);

 private:
  void dispatchTouch(TouchEvent ev);
  Display& display_;
  ErrorBoundary& errors_;
  std::deque<InputEvent> queue_;
  std::deque<InputEvent> flushing_;  // reused by flushQueue
  std::map<int, ObjWeak> focus_;
  struct TouchStart { float x, y; bool moved; };
  std::map<int, TouchStart> starts_;
};

}  // namespace eng
