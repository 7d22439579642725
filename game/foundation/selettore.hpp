// The keyboard selector: makes a list of buttons navigable by keys (and by a controller through
// the keys it sends), with a highlight, wrap-around moves that skip disabled buttons, and a lock
// against double activation.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/timers.hpp"
#include "engine/display/display_object.hpp"
#include "engine/input/events.hpp"

namespace vg {

class Foundation;

class Selettore : public std::enable_shared_from_this<Selettore> {
 public:
  Selettore(Foundation& game, std::vector<eng::ObjPtr> list, bool horizontal, bool wasd);
  ~Selettore();
  Selettore(const Selettore&) = delete;
  Selettore& operator=(const Selettore&) = delete;

  // The buttons, position 1 at index 0.
  std::vector<eng::ObjPtr> buttons;

  // Options and hooks the owner may set.
  bool quadNav = false;  // grid: up and down move by columnsNum
  int columnsNum = 1;
  std::optional<double> timeOutValue;  // activation lock in ms; 250 when absent (written at first activation)
  bool tastieraDisabled = false;       // every key ignored
  bool isPaused = false;               // moves do nothing
  std::function<bool()> onCheckBlock;  // returning false: the key is ignored
  std::function<void(const eng::ObjPtr&)> onSelected;

  void scrollUp() { move(-1); }
  void scrollDown() { move(1); }
  void select(const eng::ObjPtr& button);
  void unselect();
  eng::ObjPtr getSelButton() const;
  int getSelButtonIdx() const { return idx_; }
  void setSelButton(int i) { idx_ = i; }
  bool isTimedOut() const { return locked_; }
  // The key handler (three s): true when it looked at the key.
  bool onKeyPresssing(const eng::KeyEvent& e);
  // The handler to install as the active key handler; it holds the selector weakly.
  std::function<void(const eng::KeyEvent&)> keyHandler();

  // Move by d positions (see scrollUp/scrollDown); grid moves pass plus or minus columnsNum.
  void move(int d);
  void activate();

 private:
  void highlight(eng::DisplayObject& b);
  void plain(eng::DisplayObject& b);
  void step(int d);
  Foundation& game_;
  bool horizontal_, wasd_;
  int idx_ = 0;
  bool locked_ = false;
  eng::TimerId lockTimer_ = 0;
};

// Turns the list into a keyboard selector and gives each button present now its `disable` and
// `enable` methods (which set and clear its suppressCbAction).
std::shared_ptr<Selettore> creaSelettoreTastiera(Foundation& game, std::vector<eng::ObjPtr> list,
                                                 bool horizontal = false, bool wasd = false);

}  // namespace vg
