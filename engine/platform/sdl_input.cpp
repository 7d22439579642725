/*
 * Translates SDL events into the engine's own and queues them on an Events object. handle takes
 * one event at a time and returns true when it has dealt with it, false when it passes it over.
 * Between calls the object remembers whether the left button is down, which fingers are touching,
 * and which controllers are open with the state of their triggers, because later events are read
 * against these. Controllers enter through open, from openConnected or from an SDL device event,
 * and leave on the removal event or in the destructor.
 */
#include "engine/platform/sdl_input.hpp"

#include "engine/input/events.hpp"
#include "engine/input/keynames.hpp"

namespace eng {

namespace sdl_input_detail {

// Trigger pulled past this counts as a button press; released below the lower mark.
constexpr float kTriggerDown = 0.5f, kTriggerUp = 0.3f;

KeyEvent padKey(KeyPhase phase, std::string_view name, const std::string& device) {
  KeyEvent k;
  k.phase = phase;
  k.keyName = std::string(name);
  k.device = "gamepad";
  k.deviceName = device;
  return k;
}

}  // namespace sdl_input_detail

using namespace sdl_input_detail;

SdlInput::SdlInput() = default;

SdlInput::~SdlInput() {
  for (auto& [_, p] : controllers_)
    if (p.gc) SDL_GameControllerClose(p.gc);
}

void SdlInput::point(float wx, float wy, float& cx, float& cy) const {
  // Window coordinates go through the toContent callback when one is set, and otherwise pass
  // unchanged.
  if (toContent)
    toContent(wx, wy, cx, cy);
  else
    cx = wx, cy = wy;
}

void SdlInput::open(int deviceIndex, Events& out) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
  if (!gc) return;
  // deviceIndex is a position in SDL's current list, whereas controllers_ is keyed by the instance
  // id, which stays the same while the device is connected and is what later events carry.
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
  if (controllers_.count(id)) {
    SDL_GameControllerClose(gc);  // opened twice: SDL counts references
    return;
  }
  Pad p;
  p.gc = gc;
  const char* n = SDL_GameControllerName(gc);
  p.name = n ? n : "gamepad";
  controllers_[id] = p;
  InputDeviceEvent ev;
  ev.connected = true;
  ev.deviceName = p.name;
  out.queue(ev);
}

void SdlInput::openConnected(Events& out) {
  // A controller SDL also announces by event is not added twice, since open drops a known one.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i, out);
}

void SdlInput::rumble(int ms) {
  for (auto& [_, p] : controllers_) SDL_GameControllerRumble(p.gc, 0xC000, 0xC000, Uint32(ms));
}

bool SdlInput::handle(const SDL_Event& e, Events& out) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return false;  // the game sees one down per press
      bool down = e.type == SDL_KEYDOWN;
      SDL_Keycode sym = e.key.keysym.sym;
      // Editing keys go out as text input as well as key events; Backspace sets backspace, and
      // either Enter key sets submit.
      if (textInput && down && (sym == SDLK_BACKSPACE || sym == SDLK_RETURN || sym == SDLK_KP_ENTER)) {
        TextInputEvent t;
        t.backspace = sym == SDLK_BACKSPACE;
        t.submit = !t.backspace;
        out.queue(t);
      }
      std::string_view name = keyNameForSdlKey(sym);
      if (name.empty()) return false;
      KeyEvent k;
      k.phase = down ? KeyPhase::Down : KeyPhase::Up;
      k.keyName = std::string(name);
      k.device = "keyboard";
      k.deviceName = "keyboard";
      Uint16 mod = e.key.keysym.mod;
      k.isShiftDown = (mod & KMOD_SHIFT) != 0;
      k.isCtrlDown = (mod & KMOD_CTRL) != 0;
      k.isAltDown = (mod & KMOD_ALT) != 0;
      out.queue(k);
      return true;
    }
    case SDL_TEXTINPUT: {
      if (!textInput) return false;
      TextInputEvent t;
      t.text = e.text.text;
      out.queue(t);
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;  // fingers arrive on their own
      MouseEvent m;
      point(float(e.motion.x), float(e.motion.y), m.x, m.y);
      m.isPrimaryButtonDown = (e.motion.state & SDL_BUTTON_LMASK) != 0;
      m.isSecondaryButtonDown = (e.motion.state & SDL_BUTTON_RMASK) != 0;
      out.queue(m);
      // Dragging with the left button held moves touch 0, the id used at its press.
      if (mouseDown_) {
        TouchEvent t;
        t.phase = TouchPhase::Moved;
        t.id = 0;
        t.x = m.x;
        t.y = m.y;
        out.queue(t);
      }
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      MouseEvent m;
      point(float(e.button.x), float(e.button.y), m.x, m.y);
      // The polled state may not match the moment of this event, so the button it names is forced
      // on for a press and off for a release.
      Uint32 state = SDL_GetMouseState(nullptr, nullptr);
      m.isPrimaryButtonDown = (state & SDL_BUTTON_LMASK) != 0 || (down && e.button.button == SDL_BUTTON_LEFT);
      m.isSecondaryButtonDown =
          (state & SDL_BUTTON_RMASK) != 0 || (down && e.button.button == SDL_BUTTON_RIGHT);
      if (!down) {
        if (e.button.button == SDL_BUTTON_LEFT) m.isPrimaryButtonDown = false;
        if (e.button.button == SDL_BUTTON_RIGHT) m.isSecondaryButtonDown = false;
      }
      out.queue(m);
      // Only a change is passed on, so a mouse touch that ends has begun and a stray release gives
      // nothing.
      if (e.button.button == SDL_BUTTON_LEFT && down != mouseDown_) {
        // The desktop mouse also plays the first finger.
        mouseDown_ = down;
        TouchEvent t;
        t.phase = down ? TouchPhase::Began : TouchPhase::Ended;
        t.id = 0;
        t.x = m.x;
        t.y = m.y;
        t.xStart = m.x;
        t.yStart = m.y;
        out.queue(t);
      }
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
      MouseEvent m;
      int mx = 0, my = 0;
      Uint32 state = SDL_GetMouseState(&mx, &my);
      point(float(mx), float(my), m.x, m.y);
      m.isPrimaryButtonDown = (state & SDL_BUTTON_LMASK) != 0;
      m.isSecondaryButtonDown = (state & SDL_BUTTON_RMASK) != 0;
      // The sign is turned: SDL's 1 gives scrollY -1. The whole-step y serves when preciseY is 0.
      m.scrollY = e.wheel.preciseY != 0 ? -e.wheel.preciseY : -float(e.wheel.y);
      out.queue(m);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window: x 0.25 in a window 800 wide becomes
      // 200. Without windowSize, a size of 1 by 1 leaves the fraction as it is.
      auto [w, h] = windowSize ? windowSize() : std::pair<int, int>{1, 1};
      TouchEvent t;
      point(e.tfinger.x * float(w), e.tfinger.y * float(h), t.x, t.y);
      auto it = fingers_.find(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        if (it == fingers_.end()) {
          // Without multitouch a second finger is refused while one is down; being unrecorded, its
          // later motion and lift are ignored below too.
          if (!multitouch && !fingers_.empty()) return false;
          it = fingers_.emplace(e.tfinger.fingerId, nextFinger_++).first;
        }
        t.phase = TouchPhase::Began;
        t.xStart = t.x;
        t.yStart = t.y;
      } else {
        if (it == fingers_.end()) return false;
        t.phase = e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
      }
      t.id = it->second;
      // Erased after its id was copied; the same SDL finger gets a new number at its next press.
      if (e.type == SDL_FINGERUP) fingers_.erase(it);
      out.queue(t);
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
      open(e.cdevice.which, out);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
      // Removal carries an instance id, whereas the added event above carries a device index.
      auto it = controllers_.find(e.cdevice.which);
      if (it == controllers_.end()) return false;
      InputDeviceEvent ev;
      ev.connected = false;
      ev.deviceName = it->second.name;
      SDL_GameControllerClose(it->second.gc);
      controllers_.erase(it);
      out.queue(ev);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto it = controllers_.find(e.cbutton.which);
      std::string_view name = buttonNameForSdlButton(e.cbutton.button);
      if (name.empty()) return false;
      out.queue(padKey(e.type == SDL_CONTROLLERBUTTONDOWN ? KeyPhase::Down : KeyPhase::Up, name,
                       it == controllers_.end() ? "gamepad" : it->second.name));
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      auto it = controllers_.find(e.caxis.which);
      std::string device = it == controllers_.end() ? "gamepad" : it->second.name;
      std::string_view axis = axisNameForSdlAxis(e.caxis.axis);
      if (axis.empty()) return false;
      AxisEvent a;
      a.axis = std::string(axis);
      a.value = normalizeAxis(e.caxis.value);
      a.deviceName = device;
      out.queue(a);
      std::string_view trig = triggerButtonName(e.caxis.axis);
      if (!trig.empty() && it != controllers_.end()) {
        // Each trigger also acts as a button with two marks, so small tremors do not repeat the
        // press: values 0.6, 0.4, 0.2 give Down, nothing, Up.
        bool& held = it->second.triggerDown[e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? 0 : 1];
        if (!held && a.value > kTriggerDown) {
          held = true;
          out.queue(padKey(KeyPhase::Down, trig, device));
        } else if (held && a.value < kTriggerUp) {
          held = false;
          out.queue(padKey(KeyPhase::Up, trig, device));
        }
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace eng
