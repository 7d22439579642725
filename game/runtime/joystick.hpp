// `joystick`: where raw touches and key presses become movement input and button presses. The
// floating touch stick over the play area, the five on-screen buttons in their two bars, and the
// key state: the held-key map, the movement keys turned into direction and speed, and the
// on-screen button each pressed key fires. One joystick for the whole run; the key listener and
// the held-key map outlive every scene.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/display/display_object.hpp"
#include "engine/input/events.hpp"
#include "game/runtime/room_seams.hpp"

namespace vg {

class Runtime;
class Room;

// One on-screen button, in a group of its own inside its bar.
class JoystickButton {
 public:
  std::shared_ptr<eng::Group> group;
  std::shared_ptr<eng::Image> touch;  // the hit image (invisible unless pressed or blinking)
  std::shared_ptr<eng::Image> img;    // the icon
  std::function<void()> cbAction;     // none: a press does nothing
  std::string tipoBottone;            // the action name of its row ("ee", "oo", ...)
  float originX = 0, originY = 0;     // home position
  std::function<void()> tmpAction;    // the action set aside while a tutorial blocks the buttons
  bool isSettings() const { return tipoBottone == "oo"; }
  bool isActive = true;   // reacting to touches
  bool isShrunk = false;  // the settings button while faded
  bool isBlinking = false;
  float iconScale = kIconScale;

  // Endless pulse of the touch image and the icon; endBlink stops it.
  void blink();
  void endBlink();

  static constexpr float kIconScale = 0.25f, kIconShrunkScale = 0.15f;
  static constexpr float kTouchScale = 0.12f;

 private:
  friend class Joystick;
  Runtime* game_ = nullptr;
};

// The movement state the walker and the camera read.
struct JoystickState {
  int xDir = 0, yDir = 0;         // -1, 0, 1 (y: -1 towards the top)
  double xSpeed = 0, ySpeed = 0;  // 0, 1 walk, 2 run
  bool isMoving = false;
};

class Joystick : public JoystickSeam {
 public:
  explicit Joystick(Runtime& game);
  ~Joystick() override;
  Joystick(const Joystick&) = delete;
  Joystick& operator=(const Joystick&) = delete;

  // Builds the display parts and the buttons for the scene of `room` (a second call before free
  // does nothing), resets the stick, resumes, and applies the fade carried over from the last scene.
  void init(Room* room = nullptr);
  void free();
  bool isInit() const { return isInit_; }

  void show();
  void hide();
  void hidden();
  void pause() override;
  void resume() override;

  // JoystickSeam.
  bool isMoving() const override { return state.isMoving; }
  int xDir() const override { return state.xDir; }
  int yDir() const override { return state.yDir; }
  double xSpeed() const override { return state.xSpeed; }
  double ySpeed() const override { return state.ySpeed; }
  bool isPaused() const override { return paused; }
  const HeldKeys& heldKeys() const override { return keyDownList; }

  JoystickState state;
  // `isPaused`: a few rooms and the ghost spot write it directly, without the clearing of pause().
  bool paused = false;
  // Key name -> held; one map for the whole run (the room key handler drops Escape once it acted).
  HeldKeys keyDownList;

  std::string currentEpisode;             // folder of the button icons
  std::function<void()> onScreenTouched;  // a tap of the play area
  bool suppressKey = false;               // a manual cinematic holds the keys
  bool suppressActionsKey = false;        // a choice list, the board or the settings panel shows

  // Display parts (null between scenes).
  std::shared_ptr<eng::Group> grp, topGrp, bottomGrp;
  std::shared_ptr<eng::RectShape> touchArea;
  std::shared_ptr<eng::Image> stick, pallino;
  // In row order: [0] act, [1] special item, [2] settings, [3] inventory, [4] history.
  std::vector<std::shared_ptr<JoystickButton>> buttons;
  // By the game's 1-based index (1 is always the act button); null when out of range.
  JoystickButton* button(int oneBased) const;
  JoystickButton* buttonFor(const std::string& tipoBottone) const;

  // The touch stick's listener (the touch area's); never takes the touch.
  bool onTouch(const eng::TouchEvent& e);
  // The application-wide key listener.
  void onKey(const eng::KeyEvent& e);

  static constexpr float kDirPx = 5, kRunPx = 20, kTapPx = 5, kKnobRadius = 18;
  static constexpr double kFadeMs = 1000, kSettingsMs = 300, kPressMs = 100, kBlinkMs = 500;

 private:
  enum class Shown { None, Shown, Faded };
  void processKey(const eng::KeyEvent& e);
  void clearMovement();
  void resetStick();
  void fire(JoystickButton& b);
  void buildButtons();
  void fadeBars(float alpha, double ms);
  void setButtonActive(JoystickButton& b, bool active, double ms);
  void setSettingsShrunk(JoystickButton& b, bool shrunk, double ms);
  void pressFeedback(JoystickButton& b, bool began);
  bool inMenu() const;

  Runtime& game_;
  eng::ListenerId keyListener_ = 0;
  bool everInit_ = false;
  bool isInit_ = false;
  std::optional<std::pair<float, float>> origin_;  // drag origin, one for all touches
  float restX_ = 0, restY_ = 0;
  Shown lastShown_ = Shown::None;
};

}  // namespace vg
