/*
 * Touches reach onTouch, which measures the drag, and keys reach onKey, which updates the held map
 * before processKey reads it. Both paths write the same movement state, so the later event decides
 * what its readers see, and pausing forces it to zero. init builds the display parts and ends in
 * resume; free drops them but keeps the held keys and the last fade, which the next init picks up.
 * A button action runs from its own touch callback or through fire when its bound key goes down.
 */
#include "game/runtime/joystick.hpp"

#include <cmath>

#include "game/runtime/context.hpp"
#include "game/runtime/room.hpp"

namespace vg {

namespace {

constexpr const char* kJoystickBg = "lib/img/GUI/joystickBg.png";
constexpr const char* kJoystickKnob = "lib/img/GUI/joystickButton.png";
constexpr const char* kJoystickTouchImg = "lib/img/GUI/button.png";
// A release that matches no binding: resume() runs the key processing with it.
constexpr const char* kJoystickNoKey = "\x01joystick-resume";

// The threshold itself still counts as rest: 5 gives 0, 6 gives 1 and -6 gives -1.
int joystickDir(float d) { return d > Joystick::kDirPx ? 1 : d < -Joystick::kDirPx ? -1 : 0; }
// Uses the distance only, the sign being joystickDir's part: 5 gives 0, 20 gives 1 and 21 gives 2.
double joystickSpeed(float d) {
  const float a = std::abs(d);
  return a > Joystick::kRunPx ? 2 : a > Joystick::kDirPx ? 1 : 0;
}

void joystickTween(Runtime& g, const eng::ObjPtr& o, eng::TweenParams p) {
  if (!o) return;
  g.engine.transitions.to(o, std::move(p));
}

}  // namespace

void JoystickButton::blink() {
  if (!game_ || !touch || !img) return;
  auto& tr = game_->engine.transitions;
  // Stops an earlier pulse first, so a second call does not stack tweens on the same images.
  endBlink();
  isBlinking = true;
  eng::TweenParams a;
  a.time = Joystick::kBlinkMs;
  a.iterations = -1;
  a.easing = eng::Easing::ContinuousLoop;
  a.set("alpha", 0.5f);
  touch->alpha = 0;
  tr.to(touch, a);
  // The copy keeps time, repetition and easing, so both images pulse in step; only the target
  // alpha differs.
  eng::TweenParams b = a;
  b.props.clear();
  b.set("alpha", 1);
  img->alpha = 0;
  tr.to(img, b);
}

void JoystickButton::endBlink() {
  isBlinking = false;
  if (!game_) return;
  auto& tr = game_->engine.transitions;
  if (touch) {
    tr.cancel(touch.get());
    touch->alpha = 0;
  }
  if (img) {
    tr.cancel(img.get());
    img->alpha = 1;
  }
}

Joystick::Joystick(Runtime& game) : game_(game) {
  // The listener captures this, so the destructor has to remove it.
  keyListener_ = game_.engine.events.key.add([this](const eng::KeyEvent& e) { onKey(e); });
}

Joystick::~Joystick() {
  if (keyListener_) game_.engine.events.key.remove(keyListener_);
}

bool Joystick::inMenu() const { return game_.util.isInMenu; }

JoystickButton* Joystick::button(int oneBased) const {
  if (oneBased < 1 || oneBased > static_cast<int>(buttons.size())) return nullptr;
  return buttons[static_cast<std::size_t>(oneBased - 1)].get();
}

JoystickButton* Joystick::buttonFor(const std::string& tipoBottone) const {
  for (const auto& b : buttons)
    if (b->tipoBottone == tipoBottone) return b.get();
  return nullptr;
}

void Joystick::init(Room* room) {
  if (isInit_) return;
  isInit_ = true;
  // Not cleared by free(), so keys pressed or released between two scenes still reach the held
  // map.
  everInit_ = true;
  auto& d = game_.engine.display;
  const auto& m = d.metrics;
  eng::Group* parent = &d.stage();
  // Placed beside the room's main frame instead of inside it; without a room or a parent the stage
  // takes the group.
  if (room && room->mainFrame && room->mainFrame->parent()) parent = room->mainFrame->parent();
  grp = d.newGroup(parent);
  grp->name = "joystick";
  topGrp = d.newGroup(grp.get());
  bottomGrp = d.newGroup(grp.get());
  restX_ = m.centerX() - 175;
  restY_ = m.centerY() + 80;
  buildButtons();

  // Above both bars, so it sees every touch first; it never takes one.
  touchArea = d.newRect(grp.get(), m.left(), m.top(), m.actualWidth, m.actualHeight);
  touchArea->anchorX = touchArea->anchorY = 0;
  touchArea->x = m.left();
  touchArea->y = m.top();
  touchArea->alpha = 0;
  touchArea->isHitTestable = true;
  touchArea->name = "joystickTouchArea";
  touchArea->touchListener = [this](eng::TouchEvent& e) { return onTouch(e); };

  stick = game_.imgLoader.createNewImage(kJoystickBg, restX_, restY_, grp.get(), true);
  stick->xScale = stick->yScale = 0.25f;
  stick->alpha = 0;
  pallino = game_.imgLoader.createNewImage(kJoystickKnob, restX_, restY_, grp.get(), true);
  pallino->xScale = pallino->yScale = 0.05f;
  pallino->alpha = 0;

  // Has to come before resume(): resetStick clears the movement, and resume then rebuilds it from
  // the keys still held. In the other order a key held across the scene change would give no
  // movement until the next key event.
  resetStick();
  resume();

  // The last scene ended faded: start faded and come back as show() brings the buttons back.
  if (!inMenu() && lastShown_ == Shown::Faded) {
    // The first pass sets the faded look at once and the second tweens away from it. In a menu
    // neither runs and lastShown_ stays Faded, so the fade waits for the next scene outside the
    // menu.
    for (auto& b : buttons) {
      setButtonActive(*b, false, 0);
      if (b->isSettings()) setSettingsShrunk(*b, true, 0);
    }
    for (auto& b : buttons) {
      setButtonActive(*b, true, kFadeMs);
      if (b->isSettings()) setSettingsShrunk(*b, false, kSettingsMs);
    }
    lastShown_ = Shown::None;
  }
}

void Joystick::buildButtons() {
  auto& d = game_.engine.display;
  const auto& m = d.metrics;
  const auto& gs = game_.gameSettings;
  buttons.clear();
  for (const auto& row : gs.buttons) {
    auto b = std::make_shared<JoystickButton>();
    b->game_ = &game_;
    b->tipoBottone = row.label;
    const bool top = row.yPos == "up";
    b->group = d.newGroup(top ? topGrp.get() : bottomGrp.get());
    // xPos counts steps of 35 from the centre, so -2 lies 70 to the left.
    const float x = m.centerX() + static_cast<float>(row.xPos) * 35;
    const float y = top ? m.centerY() - 80 : m.centerY() + 80;
    b->originX = x;
    b->originY = y;
    b->touch = game_.imgLoader.createNewImage(kJoystickTouchImg, x, y, b->group.get(), true);
    b->touch->xScale = b->touch->yScale = JoystickButton::kTouchScale;
    b->touch->alpha = 0;
    b->touch->isHitTestable = true;
    const std::string icon =
        currentEpisode.empty() ? gs.baseGuiPath + row.img : gs.baseGuiPath + currentEpisode + "/" + row.img;
    b->img = game_.imgLoader.createNewImage(icon, x, y, b->group.get(), true);
    b->img->xScale = b->img->yScale = JoystickButton::kIconScale;
    // With no episode there is no icon folder, so the icon stays hidden while the touch image
    // still works.
    if (currentEpisode.empty()) b->img->isVisible = false;
    // The callbacks hold the button weakly: a strong copy would keep it alive for as long as they
    // are stored, even after free() emptied the list.
    std::weak_ptr<JoystickButton> weak = b;
    game_.uiKit.createButton(
        b->touch,
        [weak](const Json&) {
          auto bb = weak.lock();
          if (bb && bb->cbAction) {
            // Called through a copy, because the action may replace or clear cbAction while it
            // runs, as free() does.
            auto fn = bb->cbAction;
            fn();
          }
        },
        true);
    setHook(*b->touch, "onCustomTouchBegan", [this, weak] {
      if (auto bb = weak.lock()) pressFeedback(*bb, true);
    });
    setHook(*b->touch, "onCustomTouchEnded", [this, weak] {
      if (auto bb = weak.lock()) pressFeedback(*bb, false);
    });
    buttons.push_back(std::move(b));
  }
}

void Joystick::pressFeedback(JoystickButton& b, bool began) {
  if (!b.touch || !b.img) return;
  b.touch->alpha = began ? 0.1f : 0;
  if (b.isShrunk) return;  // the shrunk settings button does not grow
  auto& tr = game_.engine.transitions;
  tr.cancel(b.img.get());
  eng::TweenParams p;
  p.time = kPressMs;
  if (began) {
    // A press starts from the home size and place, so quick repeated presses do not build on a
    // half-finished tween. The icon grows from 0.25 to 0.28, and the release shrinks it from
    // whatever size it has reached.
    b.img->xScale = b.img->yScale = b.iconScale;
    b.img->x = b.originX;
    b.img->y = b.originY;
    p.set("xScale", b.iconScale + 0.03f).set("yScale", b.iconScale + 0.03f);
  } else {
    p.set("xScale", b.iconScale).set("yScale", b.iconScale);
  }
  tr.to(b.img, std::move(p));
}

// Callbacks go first, so a button or touch area still held elsewhere can no longer act on this
// scene. The held keys, everInit_ and lastShown_ are left for the next init.
void Joystick::free() {
  if (touchArea) touchArea->touchListener = nullptr;
  for (auto& b : buttons) {
    b->cbAction = nullptr;
    b->tmpAction = nullptr;
  }
  resetStick();
  if (grp) grp->removeSelf();
  grp.reset();
  topGrp.reset();
  bottomGrp.reset();
  touchArea.reset();
  stick.reset();
  pallino.reset();
  buttons.clear();
  origin_.reset();
  isInit_ = false;
}

void Joystick::clearMovement() { state = JoystickState{}; }

// Also clears movement that came from keys, since stick and keys share one state. Works without
// display parts, so it can be called before they are built or after they are gone.
void Joystick::resetStick() {
  if (stick) {
    stick->x = restX_;
    stick->y = restY_;
    stick->alpha = 0;
  }
  if (pallino) {
    pallino->x = restX_;
    pallino->y = restY_;
    pallino->alpha = 0;
  }
  clearMovement();
  origin_.reset();
}

// The held map is left alone and onKey goes on updating it, which lets resume() pick up a key that
// is still down.
void Joystick::pause() {
  paused = true;
  clearMovement();
  if (stick) stick->alpha = 0;
  if (pallino) pallino->alpha = 0;
}

// The flag must drop before processKey, which would otherwise return early. The placeholder is a
// release, so it recomputes the movement without firing a button.
void Joystick::resume() {
  paused = false;
  eng::KeyEvent placeholder;
  placeholder.phase = eng::KeyPhase::Up;
  placeholder.keyName = kJoystickNoKey;
  placeholder.isMine = true;
  processKey(placeholder);
}

bool Joystick::onTouch(const eng::TouchEvent& e) {
  if (!stick || !pallino) return false;
  const bool ending = e.phase == eng::TouchPhase::Ended || e.phase == eng::TouchPhase::Cancelled;
  // Until the first move sets the origin, the base jumps to the finger; from then on it stays put
  // and only the knob follows.
  if (!origin_) {
    stick->x = e.x;
    stick->y = e.y;
  }
  if (e.phase == eng::TouchPhase::Began || e.phase == eng::TouchPhase::Moved) {
    // While the bars are faded or still fading the stick is not drawn, yet a drag still gives
    // movement.
    if (topGrp && topGrp->alpha == 1) {
      stick->alpha = 0.2f;
      pallino->alpha = 0.5f;
    }
    const float dx = e.x - stick->x, dy = e.y - stick->y;
    const float dist = std::hypot(dx, dy);
    if (dist <= kKnobRadius) {
      pallino->x = e.x;
      pallino->y = e.y;
    } else {
      // Keeps the direction and limits the length to 18: a drag of (30, 40) has length 50 and puts
      // the knob at (10.8, 14.4). The length is above 18 here, so the division cannot hit zero.
      pallino->x = stick->x + dx / dist * kKnobRadius;
      pallino->y = stick->y + dy / dist * kKnobRadius;
    }
  } else if (ending) {
    pallino->x = stick->x;
    pallino->y = stick->y;
  }
  if (e.phase == eng::TouchPhase::Began) {
    // Hides what was just made visible, so a plain tap shows no stick; it appears with the first
    // move.
    stick->alpha = 0;
    pallino->alpha = 0;
  } else if (e.phase == eng::TouchPhase::Moved) {
    game_.engine.events.setFocus(touchArea, e.id);
    // The origin is the first move, not the press, so that event itself gives no movement. With a
    // first move at x 103, a later one at 130 gives 27: direction 1, speed 2.
    if (!origin_) origin_ = std::make_pair(e.x, e.y);
    const float dx = e.x - origin_->first, dy = e.y - origin_->second;
    state.xDir = joystickDir(dx);
    state.yDir = joystickDir(dy);
    state.xSpeed = joystickSpeed(dx);
    state.ySpeed = joystickSpeed(dy);
    state.isMoving = state.xSpeed > 0 || state.ySpeed > 0;
  } else if (ending) {
    game_.engine.events.setFocus(nullptr, e.id);
    // Both axes must stay under 5 from the press point: (4, 4) is a tap, (5, 0) is not. Pausing
    // does not block it.
    if (std::abs(e.x - e.xStart) < kTapPx && std::abs(e.y - e.yStart) < kTapPx && onScreenTouched) {
      auto fn = onScreenTouched;
      fn();
    }
    resetStick();
  }
  // Comes last so that it overrides the drag just measured, also where paused was written
  // directly.
  if (paused) clearMovement();
  return false;
}

void Joystick::onKey(const eng::KeyEvent& e) {
  if (!everInit_) return;
  if (!game_.controllerAdapter.isKeyLegit(e)) return;
  // Recorded before processKey and whatever the pause state, since the movement is worked out from
  // this map and not from the event.
  keyDownList[e.keyName] = e.phase == eng::KeyPhase::Down;
  processKey(e);
}

void Joystick::processKey(const eng::KeyEvent& e) {
  const KeyMap& map = game_.util.dftKeyboard;
  auto held = [this](const std::string& key) {
    // An action without a bound key counts as not held.
    if (key.empty()) return false;
    auto it = keyDownList.find(key);
    return it != keyDownList.end() && it->second;
  };
  const std::string settingsKey = keyFor(map, "oo");
  const bool isSettingsKey = !settingsKey.empty() && e.keyName == settingsKey;
  if (paused && !isSettingsKey) {
    clearMovement();
    return;
  }
  if (paused) {
    // The settings key still works while paused, but a paused joystick gives no movement.
    clearMovement();
  } else {
    JoystickState s;
    // With opposite keys held, up wins over down and left over right.
    s.yDir = held(keyFor(map, "ww")) ? -1 : held(keyFor(map, "ss")) ? 1 : 0;
    s.xDir = held(keyFor(map, "aa")) ? -1 : held(keyFor(map, "dd")) ? 1 : 0;
    // Horizontal speed is 1, or 2 with the shift key; vertical speed is 2 with or without it.
    s.xSpeed = s.xDir != 0 ? 1 : 0;
    if (s.xDir != 0 && held(keyFor(map, "leftShift"))) s.xSpeed *= 2;
    s.ySpeed = s.yDir != 0 ? 2 : 0;
    s.isMoving = s.xSpeed > 0 || s.ySpeed > 0;
    // Arrow keys only mark movement here; direction and speed come from the movement keys above.
    for (const char* arrow : {"up", "down", "left", "right"})
      if (held(keyFor(map, arrow))) s.isMoving = true;
    state = s;
  }
  // Checked after the state is set, so suppression stops button actions but not movement.
  if (suppressKey && !isSettingsKey) return;
  if (e.phase != eng::KeyPhase::Down) return;
  for (auto& b : buttons) {
    if (suppressActionsKey && !b->isSettings()) continue;
    const std::string key = keyFor(map, b->tipoBottone);
    if (key.empty() || key != e.keyName) continue;
    fire(*b);
    // One press fires at most one button. Leaving at once also matters because the action may have
    // called free(), which empties the list being walked.
    break;
  }
}

void Joystick::fire(JoystickButton& b) {
  if (paused && !b.isSettings()) return;
  if (!b.cbAction) return;
  auto fn = b.cbAction;  // the action may replace itself
  fn();
}

void Joystick::fadeBars(float alpha, double ms) {
  auto& tr = game_.engine.transitions;
  for (const auto& bar : {topGrp, bottomGrp}) {
    if (!bar) continue;
    // A running fade would overwrite the new alpha, so it is cancelled even when the value is set
    // at once.
    tr.cancel(bar.get());
    if (ms <= 0) {
      bar->alpha = alpha;
      continue;
    }
    eng::TweenParams p;
    p.time = ms;
    p.set("alpha", alpha);
    tr.to(bar, std::move(p));
  }
}

// Touches are switched at once, while only the look takes ms to follow. Keys are not affected:
// processKey and fire do not look at isActive.
void Joystick::setButtonActive(JoystickButton& b, bool active, double ms) {
  b.isActive = active;
  if (b.touch) {
    b.touch->isHitTestable = active;
    setObjFlag(*b.touch, "sospendiAzione", !active);
  }
  if (!b.group) return;
  auto& tr = game_.engine.transitions;
  tr.cancel(b.group.get());
  const float to = active ? 1.0f : 0.0f;
  if (ms <= 0) {
    b.group->alpha = to;
    return;
  }
  eng::TweenParams p;
  p.time = ms;
  p.set("alpha", to);
  tr.to(b.group, std::move(p));
}

void Joystick::setSettingsShrunk(JoystickButton& b, bool shrunk, double ms) {
  b.isShrunk = shrunk;
  b.iconScale = shrunk ? JoystickButton::kIconShrunkScale : JoystickButton::kIconScale;
  // Measured from the home position, so repeated calls do not drift: shrunk sits 10 right and 5
  // up, at scale 0.15 for the icon and 0.075 for the touch image.
  const float x = shrunk ? b.originX + 10 : b.originX;
  const float y = shrunk ? b.originY - 5 : b.originY;
  const float touchScale = b.iconScale / 2;
  auto& tr = game_.engine.transitions;
  for (auto [o, s] : {std::pair{b.img, b.iconScale}, std::pair{b.touch, touchScale}}) {
    if (!o) continue;
    tr.cancel(o.get());
    // The cancel may have stopped a blink halfway, which would leave the touch image visible.
    if (o == b.touch) o->alpha = 0;
    if (ms <= 0) {
      o->x = x;
      o->y = y;
      o->xScale = o->yScale = s;
      continue;
    }
    eng::TweenParams p;
    p.time = ms;
    p.set("x", x).set("y", y).set("xScale", s).set("yScale", s);
    joystickTween(game_, o, std::move(p));
  }
}

void Joystick::show() {
  fadeBars(1, kFadeMs);
  for (auto& b : buttons) {
    setButtonActive(*b, true, kFadeMs);
    if (b->isSettings()) setSettingsShrunk(*b, false, kSettingsMs);
  }
  lastShown_ = Shown::Shown;
}

void Joystick::hide() {
  fadeBars(0.5f, kFadeMs);
  if (stick) stick->alpha = 0;
  if (pallino) pallino->alpha = 0;
  for (auto& b : buttons) {
    if (b->isSettings()) {
      setSettingsShrunk(*b, true, kSettingsMs);
      // Outside the menu the settings button stays touchable while shrunk; in the menu it goes
      // inactive like the others.
      if (inMenu()) setButtonActive(*b, false, kFadeMs);
    } else {
      setButtonActive(*b, false, kFadeMs);
    }
  }
  lastShown_ = Shown::Faded;
}

// Reaches the same end state as hide() with no tweens, for a scene that has to start faded.
void Joystick::hidden() {
  fadeBars(0.5f, 0);
  if (stick) stick->alpha = 0;
  if (pallino) pallino->alpha = 0;
  for (auto& b : buttons) {
    if (b->isSettings()) {
      setSettingsShrunk(*b, true, 0);
      if (inMenu()) setButtonActive(*b, false, 0);
    } else {
      setButtonActive(*b, false, 0);
    }
  }
  lastShown_ = Shown::Faded;
}

}  // namespace vg
