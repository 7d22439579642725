/*
 * Delivers input to listeners, either from the queue when a frame flushes it or at once through
 * dispatch(). Most kinds go straight to their signal, with the error boundary around the
 * listeners. A touch is offered to its focused object, or else to the objects under the point
 * until one takes it, and reaches the signal only if none did. The start point kept for each touch
 * id decides whether its release is also a tap.
 */
#include "engine/input/events.hpp"

#include <cmath>

namespace eng {

const char* phaseName(KeyPhase phase) { return phase == KeyPhase::Down ? "down" : "up"; }

const char* phaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Cancelled:
      // Leaves the switch for the shared return, so a value outside the enum gets a name too.
      break;
  }
  return "cancelled";
}

namespace {
auto guardOf(ErrorBoundary& errors, const char* where) {
  return [&errors, where](auto&& f) { errors.run(where, f); };
}
}  // namespace

void Events::flushQueue() {
  // Events queued by listeners during the flush wait for the next frame; a nested flush does nothing.
  if (!flushing_.empty()) return;
  flushing_.swap(queue_);
  while (!flushing_.empty()) {
    // Moved out and popped before dispatch, so the event no longer depends on the deque while
    // listeners run.
    InputEvent ev = std::move(flushing_.front());
    flushing_.pop_front();
    dispatch(ev);
  }
}

// The branch is picked at compile time by the event's type. A kind added to InputEvent needs its
// own branch here, or it compiles and is dropped.
void Events::dispatch(const InputEvent& ev) {
  std::visit(
      [this](const auto& e) {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, KeyEvent>) {
          dispatchKey(e);
        } else if constexpr (std::is_same_v<T, TouchEvent>) {
          dispatchTouch(e);
        } else if constexpr (std::is_same_v<T, MouseEvent>) {
          mouse.emitGuarded(guardOf(errors_, "mouse listener"), e);
        } else if constexpr (std::is_same_v<T, AxisEvent>) {
          axis.emitGuarded(guardOf(errors_, "axis listener"), e);
        } else if constexpr (std::is_same_v<T, InputDeviceEvent>) {
          inputDevice.emitGuarded(guardOf(errors_, "input device listener"), e);
        } else if constexpr (std::is_same_v<T, SystemEvent>) {
          system.emitGuarded(guardOf(errors_, "system listener"), e);
        } else if constexpr (std::is_same_v<T, TextInputEvent>) {
          textInput.emitGuarded(guardOf(errors_, "text input listener"), e);
        } else if constexpr (std::is_same_v<T, ResizeEvent>) {
          resize.emitGuarded(guardOf(errors_, "resize listener"), e);
        }
      },
      ev);
}

void Events::dispatchKey(const KeyEvent& ev) { key.emitGuarded(guardOf(errors_, "key listener"), ev); }

void Events::emitEnterFrame(double t) { enterFrame.emitGuarded(guardOf(errors_, "enterFrame listener"), t); }

void Events::setFocus(const ObjPtr& obj, int touchId) {
  if (obj)
    focus_[touchId] = obj;
  else
    focus_.erase(touchId);
}

namespace {
// Calls an object's touch listener; the object stays alive while it runs, even if it removes itself.
bool offerTouch(ErrorBoundary& errors, const ObjPtr& obj, TouchEvent& ev) {
  auto fn = obj->touchListener;  // the listener may replace itself
  if (!fn) return false;
  // ev is shared by the whole chain, so target is set anew for each object tried.
  ev.target = obj.get();
  bool took = false;
  errors.run("touch listener", obj->name, [&] { took = fn(ev); });
  return took;
}
}  // namespace

void Events::dispatchTouch(TouchEvent ev) {
  if (ev.phase == TouchPhase::Began) {
    starts_[ev.id] = {ev.x, ev.y, false};
  }
  auto st = starts_.find(ev.id);
  if (st != starts_.end()) {
    ev.xStart = st->second.x;
    ev.yStart = st->second.y;
    // Once set, moved stays set, so dragging back to the start does not make a tap again. With a
    // slop of 10, a shift of (6, 8) is exactly 10 and still a tap; (7, 8) is about 10.6 and is
    // not.
    if (std::hypot(ev.x - ev.xStart, ev.y - ev.yStart) > tapSlop) st->second.moved = true;
  } else {
    ev.xStart = ev.x;
    ev.yStart = ev.y;
  }
  const bool ending = ev.phase == TouchPhase::Ended || ev.phase == TouchPhase::Cancelled;
  // Worked out before the start record is erased below, which invalidates st. A release with no
  // recorded start is never a tap.
  const bool isTap = ev.phase == TouchPhase::Ended && st != starts_.end() && !st->second.moved;

  bool took = false;
  ObjPtr focused;
  if (ev.phase != TouchPhase::Began) {
    if (auto f = focus_.find(ev.id); f != focus_.end()) {
      // The lock holds the object for the whole call; a focus on a dead or removed object is
      // dropped and the touch goes down the hit chain instead.
      focused = f->second.lock();
      if (!focused || focused->isRemoved()) {
        focused.reset();
        focus_.erase(f);
      }
    }
  }
  if (focused) {
    // Focus: the object gets the rest of the touch, whatever it returns.
    offerTouch(errors_, focused, ev);
    took = true;
  } else {
    for (auto& obj : display_.hitChain(ev.x, ev.y)) {
      if (obj->isRemoved()) continue;  // removed by a listener above it
      if (offerTouch(errors_, obj, ev)) {
        took = true;
        break;
      }
    }
  }
  if (!took) {
    ev.target = nullptr;
    touch.emitGuarded(guardOf(errors_, "touch listener"), ev);
  }
  if (ending) {
    starts_.erase(ev.id);
    focus_.erase(ev.id);
  }
  // Comes after the touch itself and does not look at took, so an object that took the release
  // does not stop the tap.
  if (isTap) {
    TapEvent tapEv;
    tapEv.x = ev.x;
    tapEv.y = ev.y;
    bool tapTaken = false;
    for (auto& obj : display_.tapChain(ev.x, ev.y)) {
      if (obj->isRemoved()) continue;
      auto fn = obj->tapListener;
      if (!fn) continue;
      tapEv.target = obj.get();
      errors_.run("tap listener", obj->name, [&] { tapTaken = fn(tapEv); });
      if (tapTaken) break;
    }
    if (!tapTaken) {
      tapEv.target = nullptr;
      tap.emitGuarded(guardOf(errors_, "tap listener"), tapEv);
    }
  }
}

}  // namespace eng
