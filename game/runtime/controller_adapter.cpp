/*
 * Raw axis and key events enter through onAxis and onKey, which pass an input name to sendFor; it
 * finds the mapped actions in dftMap, and send drops repeated phases and dispatches a key event
 * marked isMine. That mark makes onKey ignore the adapter's own events. util.isController gates
 * key translation: controller input turns it on, and while it is off onFrame releases whatever is
 * still held. Listeners exist only after init; the constructor installs just the action button
 * lookup.
 */
#include "game/runtime/controller_adapter.hpp"

#include <array>

#include "game/runtime/context.hpp"

namespace vg {

namespace {

constexpr std::array<std::string_view, 15> kCtrlNamedButtons = {"buttonA",
                                                                "buttonB",
                                                                "buttonC",
                                                                "buttonX",
                                                                "buttonY",
                                                                "buttonZ",
                                                                "buttonSelect",
                                                                "buttonStart",
                                                                "buttonMode",
                                                                "leftShoulderButton1",
                                                                "leftShoulderButton2",
                                                                "rightShoulderButton1",
                                                                "rightShoulderButton2",
                                                                "leftJoystickButton",
                                                                "rightJoystickButton"};

// The signed names are the ones onAxis builds: axis leftY with a value below -0.4 gives leftY-.
constexpr std::array<std::string_view, 12> kCtrlDirections = {"up",      "down",    "left",    "right",
                                                              "leftY-",  "leftY+",  "leftX-",  "leftX+",
                                                              "rightY-", "rightY+", "rightX-", "rightX+"};

// Accepts button1 to button16. The length check leaves one or two characters and the loop admits
// digits only, so stoi can neither throw nor overflow. buttonA fails the digit test, button07 the
// leading zero test and button17 the range test.
bool isNumberedButton(std::string_view n) {
  if (!n.starts_with("button") || n.size() < 7 || n.size() > 8) return false;
  std::string_view d = n.substr(6);
  for (char c : d)
    if (c < '0' || c > '9') return false;
  if (d[0] == '0') return false;
  int v = std::stoi(std::string(d));
  return v >= 1 && v <= 16;
}

std::string ctrlReplaceSigns(std::string_view name) {
  std::string out;
  for (char c : name) out += c == '-' ? 'm' : c == '+' ? 'p' : c;
  return out;
}

}  // namespace

// A linear scan, because the map is a vector that keeps its order; the first entry for an action
// wins.
std::string inputFor(const ControllerMap& map, std::string_view action) {
  for (const auto& [a, input] : map)
    if (a == action) return input;
  return "";
}

ControllerAdapter::ControllerAdapter(Runtime& game) : game_(game) {
  // Reads dftMap on each call, so a changed map takes effect without installing the lambda again.
  game_.util.getActionButton = [this] { return inputFor(dftMap, "enter"); };
}

ControllerAdapter::~ControllerAdapter() {
  // The lambda holds this and util outlives the adapter, so it is cleared even when init never
  // ran.
  game_.util.getActionButton = nullptr;
  // The listener ids mean something only once init has added the listeners.
  if (!installed_) return;
  auto& ev = game_.engine.events;
  ev.axis.remove(axisId_);
  ev.key.remove(keyId_);
  ev.inputDevice.remove(deviceId_);
  ev.enterFrame.remove(frameId_);
}

ControllerMap ControllerAdapter::defaultMap() {
  return {{"ee", "buttonA"},
          {"ff", "buttonB"},
          {"hh", "buttonSelect"},
          {"oo", "buttonStart"},
          {"ii", "buttonY"},
          {"zz", "buttonX"},
          {"leftShift", "rightShoulderButton1"},
          {"ww", "leftY-"},
          {"ss", "leftY+"},
          {"aa", "leftX-"},
          {"dd", "leftX+"}};
}

ControllerMap ControllerAdapter::sanitizeMap(const Json& saved) {
  ControllerMap m = defaultMap();
  if (!saved.is_object()) return m;
  // Looping over the defaults rather than the saved object fixes the set and order of actions.
  // With {"ee": "button3", "qq": "buttonB"} saved, ee becomes button3 and qq is dropped. Two
  // actions may end up on the same input; sendFor then serves both.
  for (auto& [action, input] : m) {
    auto it = saved.find(action);
    if (it == saved.end() || !it->is_string()) continue;
    const std::string v = it->get<std::string>();
    if (isButtonName(v) || isDirectionName(v)) input = v;
  }
  return m;
}

Json ControllerAdapter::mapToJson(const ControllerMap& m) {
  Json j = Json::object();
  for (const auto& [k, v] : m) j[k] = v;
  return j;
}

Json ControllerAdapter::init(const Json& saved) {
  game_.console.line("controller adapter init...");
  dftMap = sanitizeMap(saved);
  // A later call only replaces the map. Adding the listeners again would run each handler twice
  // and lose the first ids, which the destructor needs.
  if (!installed_) {
    installed_ = true;
    auto& ev = game_.engine.events;
    axisId_ = ev.axis.add([this](const eng::AxisEvent& e) { onAxis(e); });
    keyId_ = ev.key.add([this](const eng::KeyEvent& e) { onKey(e); });
    deviceId_ = ev.inputDevice.add([this](const eng::InputDeviceEvent& e) { onDevice(e); });
    frameId_ = ev.enterFrame.add([this](double) { onFrame(); });
  }
  return mapToJson(dftMap);
}

bool ControllerAdapter::isButtonName(std::string_view n) {
  if (isNumberedButton(n)) return true;
  for (auto b : kCtrlNamedButtons)
    if (b == n) return true;
  return false;
}

bool ControllerAdapter::isDirectionName(std::string_view n) {
  for (auto d : kCtrlDirections)
    if (d == n) return true;
  return false;
}

bool ControllerAdapter::isControllerKey(const eng::KeyEvent& e) {
  return isButtonName(e.keyName) || isDirectionName(e.keyName);
}

bool ControllerAdapter::isKeyboardKey(const eng::KeyEvent& e) { return !isButtonName(e.keyName); }

std::string ControllerAdapter::displayName(std::string_view name) {
  // Built once, on the first call, and keyed by the form without signs, so names must pass through
  // ctrlReplaceSigns before the lookup: leftY- is found as leftYm.
  static const std::map<std::string, std::string, std::less<>> table = [] {
    std::map<std::string, std::string, std::less<>> t = {
        {"buttonA", "Button A"},
        {"buttonB", "Button B"},
        {"buttonC", "Button C"},
        {"buttonX", "Button X"},
        {"buttonY", "Button Y"},
        {"buttonZ", "Button Z"},
        {"buttonSelect", "Select Button"},
        {"buttonStart", "Start Button"},
        {"buttonMode", "Mode Button"},
        {"leftShoulderButton1", "LB1"},
        {"leftShoulderButton2", "LB2"},
        {"rightShoulderButton1", "RB1"},
        {"rightShoulderButton2", "RB2"},
        {"leftJoystickButton", "Left Stick"},
        {"rightJoystickButton", "Right Stick"},
        {"up", "DPad \u2191"},
        {"down", "DPad \u2193"},
        {"left", "DPad \u2190"},
        {"right", "DPad \u2192"},
        {"leftYm", "Left Stick \u2191"},
        {"leftYp", "Left Stick \u2193"},
        {"leftXm", "Left Stick \u2190"},
        {"leftXp", "Left Stick \u2192"},
        {"rightYm", "Right Stick \u2191"},
        {"rightYp", "Right Stick \u2193"},
        {"rightXm", "Right Stick \u2190"},
        {"rightXp", "Right Stick \u2192"},
    };
    // Covers the same range, 1 to 16, that isNumberedButton accepts.
    for (int i = 1; i <= 16; ++i) t["button" + std::to_string(i)] = "Button " + std::to_string(i);
    return t;
  }();
  std::string key = ctrlReplaceSigns(name);
  auto it = table.find(key);
  return it == table.end() ? key : it->second;
}

std::string ControllerAdapter::getNomeBottone(std::string_view name) const {
  std::string key = ctrlReplaceSigns(name);
  std::string shown = displayName(name);
  game_.console.line(key + " " + shown);
  return shown;
}

void ControllerAdapter::send(const std::string& action, eng::KeyPhase phase) {
  auto it = lastPhase_.find(action);
  // Drops repeats, so a held button yields one Down. An action with no record yet passes with
  // either phase.
  if (it != lastPhase_.end() && it->second == phase) return;
  // Recorded before the dispatch, so a listener that leads back here already sees the new phase.
  // It is also recorded when no key is bound and nothing is sent.
  lastPhase_[action] = phase;
  eng::KeyEvent ev;
  ev.phase = phase;
  ev.keyName = keyFor(game_.util.dftKeyboard, action);
  if (ev.keyName.empty()) return;
  ev.device.clear();  // a synthetic event comes from no device
  ev.isMine = true;
  game_.engine.events.dispatchKey(ev);
}

void ControllerAdapter::sendFor(const std::string& input, eng::KeyPhase phase) {
  // Copy: a listener reached by the synthetic event may replace the map.
  const ControllerMap map = dftMap;
  for (const auto& [action, mapped] : map)
    if (mapped == input) send(action, phase);
}

void ControllerAdapter::onAxis(const eng::AxisEvent& e) {
  // Keyboard and touchscreen axis events must not switch the game to controller mode.
  if (e.device == "keyboard" || e.device == "touchscreen") return;
  game_.util.isController = true;
  if (isConfiguring) return;
  // Reduces the stick to three states with a dead zone: 0.5 gives 1, -0.7 gives -1, and exactly
  // 0.4 still gives 0.
  const int d = e.value > 0.4f ? 1 : e.value < -0.4f ? -1 : 0;
  auto it = axisDir_.find(e.axis);
  // An axis reports many values while it moves; only a change of state goes further.
  if (it != axisDir_.end() && it->second == d) return;
  axisDir_[e.axis] = d;
  const std::string minus = e.axis + "-", plus = e.axis + "+";
  if (d == 1) {
    // The opposite direction is released first, because a fast flick can go from -1 to 1 without
    // an event in the dead zone.
    sendFor(minus, eng::KeyPhase::Up);
    sendFor(plus, eng::KeyPhase::Down);
  } else if (d == -1) {
    sendFor(plus, eng::KeyPhase::Up);
    sendFor(minus, eng::KeyPhase::Down);
  } else {
    // Which side was held is not looked up: send drops the Up for an action whose last phase was
    // already Up.
    sendFor(minus, eng::KeyPhase::Up);
    sendFor(plus, eng::KeyPhase::Up);
  }
}

void ControllerAdapter::onKey(const eng::KeyEvent& e) {
  auto& util = game_.util;
  // The device is checked as well as the name, because arrow keys share names such as up with the
  // d-pad. The press that switches the mode on is also translated, since the test below comes
  // after.
  if (!util.isController && (e.device == "gamepad" || e.device == "joystick") && isControllerKey(e))
    util.isController = true;
  if (!util.isController || e.isMine || isConfiguring) return;
  sendFor(e.keyName, e.phase);
}

void ControllerAdapter::onDevice(const eng::InputDeviceEvent& e) {
  // A device that has gone can send no further Up, so its actions would otherwise stay held.
  if (!e.connected && e.type != "keyboard") releaseAll();
}

void ControllerAdapter::onFrame() {
  // Runs each frame, but sends something only if an action's last phase is still Down.
  if (!game_.util.isController) releaseAll();
}

void ControllerAdapter::releaseAll() {
  // Forgetting the directions makes the next event of a stick that is still tilted count as a
  // change, so it presses again.
  axisDir_.clear();
  // Names are collected before anything is sent, because a listener reached by send may replace
  // dftMap during the loop.
  std::vector<std::string> held;
  for (const auto& [action, input] : dftMap)
    if (auto it = lastPhase_.find(action); it != lastPhase_.end() && it->second == eng::KeyPhase::Down)
      held.push_back(action);
  // Adds actions that are held but no longer in the map, which would otherwise never get their Up.
  // The empty test keeps those from the first loop from being listed twice.
  for (const auto& [action, phase] : lastPhase_)
    if (phase == eng::KeyPhase::Down && inputFor(dftMap, action).empty()) held.push_back(action);
  for (const auto& a : held) send(a, eng::KeyPhase::Up);
}

}  // namespace vg
