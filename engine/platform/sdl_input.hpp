// SDL input events to the engine's events: keys with the game's names (OS key repeat dropped),
// mouse (also as touch id 0 on desktop), fingers, game controllers (buttons, axes -1..1, triggers
// also as buttons, devices added and removed). Needs no window, so tests can drive it.
#pragma once
#include <SDL.h>

#include <functional>
#include <map>
#include <string>

namespace eng {

class Events;

class SdlInput {
 public:
  SdlInput();
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Window points to content coordinates; identity when not set.
  std::function<void(float wx, float wy, float& cx, float& cy)> toContent;
  // Window size in points, for finger positions (given 0..1 across the window).
  std::function<std::pair<int, int>()> windowSize;
  // While on, typed text, Backspace and Enter also arrive as text-input events.
  bool textInput = false;
  // Until on, a finger that comes down while another is on the screen is not reported.
  bool multitouch = false;

  // Returns true when the event was turned into engine events.
  bool handle(const SDL_Event& e, Events& out);
  // Opens every controller already connected (the added events for them may have gone by).
  void openConnected(Events& out);
  int openControllers() const { return int(controllers_.size()); }
  void rumble(int ms);

 private:
  struct Pad {
    SDL_GameController* gc = nullptr;
    std::string name;
    bool triggerDown[2] = {false, false};
  };
  void open(int deviceIndex, Events& out);
  void point(float wx, float wy, float& cx, float& cy) const;
  std::map<SDL_JoystickID, Pad> controllers_;
  std::map<SDL_FingerID, int> fingers_;
  int nextFinger_ = 1;
  bool mouseDown_ = false;
};

}  // namespace eng
