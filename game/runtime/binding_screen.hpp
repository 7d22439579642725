// The binding screens `keyboardSettings` and `controllerSettings`: drawn inside the settings panel,
// they rebind the keyboard keys (or the controller inputs) of ten actions in one pass, one row after
// another, and store the new map only when the tenth row is bound.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/json.hpp"
#include "engine/core/signal.hpp"
#include "engine/core/timers.hpp"
#include "engine/display/display_object.hpp"
#include "engine/input/events.hpp"

namespace vg {

class Runtime;
using eng::Json;

class BindingScreen {
 public:
  enum class Kind { Keyboard, Controller };
  // The actions, in binding order.
  static const std::vector<std::string>& actions();

  BindingScreen(Runtime& game, Kind kind);
  ~BindingScreen();
  BindingScreen(const BindingScreen&) = delete;
  BindingScreen& operator=(const BindingScreen&) = delete;

  // Opens the screen in parent (nothing while it is open); the key listener (and for the controller
  // the axis listener) comes when the fade-in ends.
  void show(eng::Group& parent);
  // Removes the screen and its listeners at once and clears the adapter's isConfiguring.
  void hide();

  bool isShowed = false;
  const Kind kind;

  // The row being bound (from 1), the title's text and a row's value label (for tests and the state line).
  int row() const { return row_; }
  std::string titleText() const;
  std::shared_ptr<eng::Text> valueLabel(int row) const;

 private:
  void prompt();
  void onKey(const eng::KeyEvent& e);
  void onAxis(const eng::AxisEvent& e);
  void released(const std::string& name);
  // Why the input cannot be bound to the current row: false when it can.
  bool refused(const std::string& name) const;
  void refuse(const std::string& name);
  void accept(const std::string& name);
  void save();
  void close();
  void removeListeners();
  std::string shown(const std::string& name) const;

  Runtime& game_;
  std::shared_ptr<eng::Group> grp_;
  std::shared_ptr<eng::Text> title_;
  std::vector<std::shared_ptr<eng::Text>> values_;
  Json work_;  // the working copy of the whole map
  int row_ = 0;
  std::string lastDown_;
  bool configuring_ = false, busy_ = false;
  eng::TimerId stepTimer_ = 0;
  eng::ListenerId keyId_ = 0, axisId_ = 0;
  std::shared_ptr<char> alive_;  // one per opening: late fades and timers of an old one do nothing
};

}  // namespace vg
