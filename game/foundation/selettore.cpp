/*
 * Turns key presses into moves over a list of buttons and into the action of the selected one. A
 * key event is matched against the game's key map and ends in a move or an activation; a move
 * repaints the buttons, steps with wrap-around and highlights where it lands. The shared position
 * idx_ counts from 1, and 0 means nothing is selected. A shared_ptr must own the object, since the
 * lock timer and the key handler take weak references from it.
 */
#include "game/foundation/selettore.hpp"

#include <cstdlib>

#include "game/foundation/context.hpp"
#include "game/foundation/key_map.hpp"
#include "game/foundation/ui_kit.hpp"
#include "game/foundation/util_color.hpp"

namespace vg {

Selettore::Selettore(Foundation& game, std::vector<eng::ObjPtr> list, bool horizontal, bool wasd)
    : buttons(std::move(list)), game_(game), horizontal_(horizontal), wasd_(wasd) {}

// The lock timer holds the selector weakly, so it dies quietly with it; the game may be gone by then.
Selettore::~Selettore() = default;

std::shared_ptr<Selettore> creaSelettoreTastiera(Foundation& game, std::vector<eng::ObjPtr> list,
                                                 bool horizontal, bool wasd) {
  auto sel = std::make_shared<Selettore>(game, std::move(list), horizontal, wasd);
  for (auto& b : sel->buttons) {
    if (!b) continue;
    // A strong pointer inside a hook kept on the button itself would keep that button alive for
    // ever. The hooks touch suppressCbAction, which stops activate; the moves skip on another
    // flag, disabled.
    eng::ObjWeak weak = b;
    setHook(*b, "disable", [weak] {
      if (auto o = weak.lock()) setObjFlag(*o, "suppressCbAction", true);
    });
    setHook(*b, "enable", [weak] {
      if (auto o = weak.lock()) setObjFlag(*o, "suppressCbAction", false);
    });
  }
  return sel;
}

void Selettore::highlight(eng::DisplayObject& b) {
  if (objFlag(b, "disabled")) return;
  setFillColor(&b, Json::array({0.9, 0.7, 0.2, 1}));
}

void Selettore::plain(eng::DisplayObject& b) {
  if (objFlag(b, "disabled")) return;
  if (!callIfPresent(b, "customNoLight")) setFillColor(&b, Json::array({1, 1, 1, 1}));
}

eng::ObjPtr Selettore::getSelButton() const {
  if (idx_ < 1 || idx_ > int(buttons.size())) return nullptr;
  return buttons[idx_ - 1];
}

// Of duplicates in the list the last one wins. A button that is not in the list clears the
// highlights but leaves idx_ where it was. onSelected is not called here.
void Selettore::select(const eng::ObjPtr& button) {
  int found = 0;
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i] && buttons[i] == button) found = int(i) + 1;
  if (found) idx_ = found;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (!buttons[i]) continue;
    if (found && int(i) + 1 == found)
      highlight(*buttons[i]);
    else
      plain(*buttons[i]);
  }
}

void Selettore::unselect() {
  idx_ = 0;
  for (auto& b : buttons)
    if (b) plain(*b);
}

// Wraps after each single step, so the index ends within 1..n: with five buttons, +3 from 4 goes
// 5, 1, 2. From 0, +1 gives the first button and -1 the last.
void Selettore::step(int d) {
  const int n = int(buttons.size());
  int single = d > 0 ? 1 : -1;
  for (int k = 0; k < std::abs(d); ++k) {
    idx_ += single;
    if (idx_ < 1) idx_ = n;
    if (idx_ > n) idx_ = 1;
  }
}

void Selettore::move(int d) {
  const int n = int(buttons.size());
  if (n == 0 || isPaused || d == 0) return;
  for (auto& b : buttons) {
    if (!b) continue;
    plain(*b);
    callIfPresent(*b, "onUnselected");
  }
  step(d);
  int extra = 0;
  auto isDisabled = [&] {
    auto b = getSelButton();
    return !b || objFlag(*b, "disabled");
  };
  while (isDisabled()) {
    // Ends the search when no button reached can be selected: a list of three gets six more tries,
    // then the selection is cleared without onSelected. Null entries count as disabled.
    if (++extra > 2 * n) {
      unselect();
      return;
    }
    step(d);
  }
  if (auto b = getSelButton()) {
    highlight(*b);
    if (onSelected) onSelected(b);
  }
}

void Selettore::activate() {
  if (!timeOutValue) timeOutValue = 250;
  if (locked_) return;
  // Locked before the button is looked at, so a press that finds nothing to run also holds off the
  // next one until the timer fires.
  locked_ = true;
  std::weak_ptr<Selettore> weak = weak_from_this();
  lockTimer_ = game_.util.makeTimer(
      *timeOutValue,
      [weak] {
        if (auto s = weak.lock()) {
          s->locked_ = false;
          s->lockTimer_ = 0;
        }
      },
      1, weak);
  auto b = getSelButton();
  if (!b || !b->isVisible || b->alpha <= 0) return;
  if (objFlag(*b, "suppressCbAction")) return;
  if (hasAction(*b)) runAction(*b, Json{{"selector", true}});
}

bool Selettore::onKeyPresssing(const eng::KeyEvent& e) {
  if (tastieraDisabled) return false;
  if (onCheckBlock && !onCheckBlock()) return false;
  if (e.phase != eng::KeyPhase::Down) return true;
  const auto& km = game_.util.dftKeyboard;
  auto is = [&](std::string_view action) {
    auto k = keyFor(km, action);
    return !k.empty() && k == e.keyName;
  };
  const char* left = wasd_ ? "aa" : "left";
  const char* right = wasd_ ? "dd" : "right";
  const char* up = wasd_ ? "ww" : "up";
  const char* down = wasd_ ? "ss" : "down";
  // Tested in this order, so of two actions on one key the earlier wins.
  if (quadNav) {
    // A count of 0 would make up and down do nothing, and a negative one would reverse them.
    int cols = columnsNum > 0 ? columnsNum : 1;
    if (is(left))
      move(-1);
    else if (is(right))
      move(1);
    else if (is(up))
      move(-cols);
    else if (is(down))
      move(cols);
    else if (is("ee"))
      activate();
  } else if (horizontal_) {
    if (is(left))
      move(-1);
    else if (is(right))
      move(1);
    else if (is(up) || is(down)) {
    } else if (is("ee"))
      activate();
  } else {
    if (is(left) || is(right)) {
    } else if (is(up))
      move(-1);
    else if (is(down))
      move(1);
    else if (is("ee"))
      activate();
  }
  return true;
}

std::function<void(const eng::KeyEvent&)> Selettore::keyHandler() {
  std::weak_ptr<Selettore> weak = weak_from_this();
  return [weak](const eng::KeyEvent& e) {
    if (auto s = weak.lock()) s->onKeyPresssing(e);
  };
}

}  // namespace vg
