// The controller adapter: turns game-controller buttons and stick directions into key events for the
// keyboard key bound to the same logical action, so the rest of the game only ever sees keyboard keys.
// It also holds the controller map and names controller inputs for the binding screens.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/json.hpp"
#include "engine/core/signal.hpp"
#include "engine/input/events.hpp"

namespace vg {

class Runtime;
using eng::Json;

// Logical action -> controller input name ("buttonA", "leftX+", ...), in the order of the default map.
using ControllerMap = std::vector<std::pair<std::string, std::string>>;
// The input mapped to an action, "" when none.
std::string inputFor(const ControllerMap& map, std::string_view action);

class ControllerAdapter {
 public:
  explicit ControllerAdapter(Runtime& game);
  ~ControllerAdapter();
  ControllerAdapter(const ControllerAdapter&) = delete;
  ControllerAdapter& operator=(const ControllerAdapter&) = delete;

  // ee buttonA, ff buttonB, hh buttonSelect, oo buttonStart, ii buttonY, zz buttonX,
  // leftShift rightShoulderButton1, and the left stick for ww, ss, aa, dd.
  static ControllerMap defaultMap();
  // The saved map checked entry by entry: an entry for an action of the default map whose value is a
  // controller input name replaces the default; anything else keeps the default.
  static ControllerMap sanitizeMap(const Json& saved);
  static Json mapToJson(const ControllerMap& m);

  // Once: takes the saved map, installs the axis, key and device listeners; returns the map in force.
  Json init(const Json& saved);
  bool isInit() const { return installed_; }

  // Display name of a controller input ("Left Stick ↑" for "leftY-"); other names come back with
  // "-" and "+" replaced by "m" and "p".
  std::string getNomeBottone(std::string_view name) const;
  static std::string displayName(std::string_view name);
  static bool isButtonName(std::string_view name);
  static bool isDirectionName(std::string_view name);
  // A button or direction name.
  static bool isControllerKey(const eng::KeyEvent& e);
  // Not a button name (the d-pad directions share their names with the arrow keys).
  static bool isKeyboardKey(const eng::KeyEvent& e);
  // The filter the joystick and the binding screens apply: every event passes.
  bool isKeyLegit(const eng::KeyEvent&) const { return true; }

  // Sends "up" for every action this adapter holds down and forgets the stick positions.
  void releaseAll();

  ControllerMap dftMap = defaultMap();
  const ControllerMap unmutable = {{"ww", "leftY-"}, {"ss", "leftY+"}, {"aa", "leftX-"}, {"dd", "leftX+"}};
  bool isConfiguring = false;  // a binding screen is open: nothing is translated

  // The last phase sent per action.
  const std::map<std::string, eng::KeyPhase>& heldPhases() const { return lastPhase_; }

 private:
  void onAxis(const eng::AxisEvent& e);
  void onKey(const eng::KeyEvent& e);
  void onDevice(const eng::InputDeviceEvent& e);
  void onFrame();
  // Sends `phase` for every action mapped to the input, when that action's last phase differs.
  void sendFor(const std::string& input, eng::KeyPhase phase);
  void send(const std::string& action, eng::KeyPhase phase);

  Runtime& game_;
  bool installed_ = false;
  eng::ListenerId axisId_ = 0, keyId_ = 0, deviceId_ = 0, frameId_ = 0;
  std::map<std::string, eng::KeyPhase> lastPhase_;
  std::map<std::string, int> axisDir_;  // axis type -> -1, 0, 1 (absent: none seen yet)
};

}  // namespace vg
