/*
 * Scrolls a room's parallax layers, each by its own factor xMov, and tweens them for framing and
 * zooms. prepareLevel copies the room's settings and records a layer's rest height, init borrows
 * the layer list and hooks step into the room's frames, and destroy drops those pointers.
 * Joystick, paced and wobble motion all pass through move, which tests the horizontal bounds on
 * one reference layer for the whole set. The framing and zoom calls write layer or mainFrame
 * properties directly or by tween, without move's checks.
 */
#include "game/runtime/camera.hpp"

#include <algorithm>
#include <cmath>

#include "game/foundation/util.hpp"
#include "game/runtime/context.hpp"
#include "game/runtime/room.hpp"

namespace vg {

namespace {

double cameraRound3(double v) { return std::round(v * 1000.0) / 1000.0; }

// One wobble phase: advance, read, then bounce off +-5.
double cameraPhaseStep(double& phase, double& step, double mult, double k) {
  phase += step * mult;
  // Read before the clamp below, so the result may slightly pass the range. With phase 2, step
  // -0.1, mult 4 and k 4 the phase becomes 1.6 and 0.064 is returned.
  const double out = phase * k / 100.0;
  if (phase <= -5) {
    phase = -5;
    step = 0.1;
  } else if (phase >= 5) {
    phase = 5;
    step = -0.1;
  }
  return cameraRound3(out);
}

// Eases every layer that moves with the scroll to the scale scaleOf gives it; still layers keep theirs.
template <class ScaleOf>
void cameraScaleMovingLayers(eng::Transitions& tr, LayerList& layers, double ms, ScaleOf scaleOf) {
  for (auto& l : layers) {
    if (l->xMov == 0) continue;
    tr.cancel(l.get());
    const float s = scaleOf(*l);
    eng::TweenParams p;
    p.time = ms;
    p.easing = eng::Easing::OutCubic;
    p.set("xScale", s).set("yScale", s);
    tr.to(l, std::move(p));
  }
}

}  // namespace

Camera::Camera(Runtime& game) : game_(game) { prevTime_ = game.engine.clock.now(); }

void Camera::prepareLevel(LayerGroup& layer, const CameraSettings* s) {
  if (!s) return;
  const auto& m = game_.engine.display.metrics;
  layer.xMov = s->speedOf(layer.idx);
  // The layer must already stand at its rest height here: move later allows only parallaxH * xMov
  // above and below this value.
  layer.dftY = layer.y;
  layer.minX = m.centerX() - s->parallaxW / 2;
  layer.maxX = m.centerX() + s->parallaxW / 2;
  layer.isCameraLevel = true;
  parallaxW = s->parallaxW;
  parallaxH = s->parallaxH.value_or(10);
  charactersGrp = s->charactersGrp;
  parallaxOff = s->parallaxOff;
  yFastModeOn = s->yFastModeOn;
  noTremolio = s->noTremolio;
  toGoStepX.reset();
  toGoSlowlyX = 0;
  toGoSlowlyCallback = nullptr;
}

void Camera::init(LayerList& layers, JoystickSeam* joy, Room& room) {
  // Only the address is kept, so the list must stay alive until destroy.
  grps_ = &layers;
  joystick = joy;
  scene = &room;
  isInit = isOn = true;
  zoom = 1;
  hotSpotZoomed.reset();
  // destroy does not take this entry back out; step returns early on isInit instead.
  room.onFrameT.push_back([this] { step(game_.engine.clock.now()); });
}

void Camera::destroy() {
  isInit = isOn = isPaused = false;
  joystick = nullptr;
  walker = nullptr;
  scene = nullptr;
  hotSpotZoomed.reset();
  zoom = 1;
  grps_ = nullptr;
  mainFrame.reset();
  doingIntoScene = false;
}

LayerGroup* Camera::referenceLayer() const {
  // By layer index, not by place in the list: a room that leaves a layer below the characters'
  // unused would otherwise scroll by the wrong layer.
  if (!grps_) return nullptr;
  for (const auto& l : *grps_)
    if (l->idx == charactersGrp) return l.get();
  return nullptr;
}

std::pair<float, float> Camera::getCurrentPos() const {
  if (auto* r = referenceLayer()) return {r->x, r->y};
  return {0.f, 0.f};
}

// How far the reference layer may travel from 0 to either side, with the visible width capped at
// 400. For parallaxW 800 on a 400 wide screen that is 200. Zoom mode 2 gives 600, which the two
// bounds shift by centerX and rescale: with centerX 200 they become -800 and 400.
double Camera::halfSpan() const {
  const double w = std::min<double>(game_.engine.display.metrics.actualWidth, 400.0);
  return zoom == 2 ? (2.0 * parallaxW - w) / 2.0 : (parallaxW - w) / 2.0;
}

double Camera::lowerBound() const {
  const auto& m = game_.engine.display.metrics;
  const double b = halfSpan();
  if (zoom == 2) return (-b - m.centerX()) * 400.0 / m.actualWidth;
  return -b;
}

double Camera::upperBound() const {
  const auto& m = game_.engine.display.metrics;
  const double b = halfSpan();
  if (zoom == 2) return (b - m.centerX()) * 400.0 / m.actualWidth;
  return b;
}

std::pair<double, double> Camera::wobble() {
  if (!tremolioOn || noTremolio) return {0.0, 0.0};
  const double k = isMovingFast ? 4.0 : 1.0;
  // Fast motion makes x run four times as quickly and four times as wide; y only gets wider.
  const double wx = cameraPhaseStep(phaseX_, stepX_, k, k);
  const double wy = cameraPhaseStep(phaseY_, stepY_, 1.0, k);
  return {wx, wy};
}

void Camera::move(double dx, double dy) {
  if (isPaused || !grps_) return;
  auto [wx, wy] = wobble();
  dx += wx;
  dy += wy;
  for (auto& l : *grps_) {
    const double r = parallaxH * l->xMov;
    // A layer that a framing call put outside its vertical range is left there. With parallaxH 10
    // and xMov 0.5 the range is 5 each way, and dy 4 without yFastModeOn shifts the layer by 1.
    if (l->y >= l->dftY - r && l->y <= l->dftY + r) {
      const double amount = (yFastModeOn ? dy : dy / 2.0) * l->xMov;
      l->y = static_cast<float>(std::clamp<double>(l->y - amount, l->dftY - r, l->dftY + r));
    }
  }
  isMovingFast = false;
  if (auto* ref = referenceLayer(); ref && ref->xMov != 0) {
    const double n = ref->x - ref->xMov * dx;
    // No layer moves horizontally when the reference layer would come within 2 of a bound, which
    // keeps their offsets in proportion. The vertical part above has already been applied.
    if (n < lowerBound() + 2 || n > upperBound() - 2) {
      if (toGoStepX) {
        // Meeting the edge ends a paced scroll: a remainder of 1 is below the limits that step
        // tests, so step finishes it.
        if (*toGoStepX > 1) toGoSlowlyX = 1;
        if (*toGoStepX < -1) toGoSlowlyX = -1;
      }
      return;
    }
    isMovingFast = std::abs(dx) > 1.5;
  }
  for (auto& l : *grps_)
    if (l->xMov != 0) l->x = static_cast<float>(l->x - l->xMov * dx);
}

void Camera::step(double nowMs) {
  // A pause or a stalled frame must not turn into one big jump.
  const double dt = std::clamp(nowMs - prevTime_, 0.0, kMaxStepMs);
  prevTime_ = nowMs;
  if (!isInit) return;
  const bool nobodyWalks = !walker || !walker->character() || walker->isPaused();
  if (nobodyWalks && isOn && joystick && joystick->isMoving() && !parallaxOff) {
    move(joystick->xDir() * (joystick->xSpeed() + dt / 1000.0),
         joystick->yDir() * (joystick->ySpeed() + dt / 1000.0));
  }
  if (toGoStepX) {
    const double stepX = *toGoStepX;
    auto finish = [this] {
      // The callback is moved out and the state cleared before it runs, so a callback that starts
      // another toSlowly keeps its new scroll. Both uses of finish first test that a callback
      // exists, since calling an empty std::function throws.
      auto cb = std::move(toGoSlowlyCallback);
      toGoStepX.reset();
      toGoSlowlyX = 0;
      toGoSlowlyCallback = nullptr;
      cb();
    };
    if (std::abs(toGoSlowlyX) > 2) {
      to(getCurrentPos().first - stepX);
      toGoSlowlyX += stepX * dt / 1000.0;
      if (std::abs(toGoSlowlyX) - std::abs(stepX) < 2) {
        toGoSlowlyX = 0;
        if (toGoSlowlyCallback) finish();
      }
    } else if (toGoSlowlyCallback) {
      finish();
    }
  }
  // Keeps the wobble going on frames without input. It must come before the reset below, since a
  // fast joystick move earlier in the frame widens it.
  move(0, 0);
  isMovingFast = false;
}

void Camera::to(double x, std::function<void()> cb) {
  const double c = getCurrentPos().first;
  const double s = x >= c ? 1.0 : -1.0;
  // Unit moves, one more than the whole part of the distance: 3.4 gives 4 calls. Each is scaled by
  // xMov and checked against the bounds, so the scroll stops at an edge, and cb still runs.
  const long calls = static_cast<long>(std::floor(std::abs(x - c))) + 1;
  for (long i = 0; i < calls; ++i) move(s, 0);
  if (cb) cb();
}

void Camera::left(std::function<void()> cb) { to(lowerBound(), std::move(cb)); }
void Camera::right(std::function<void()> cb) { to(upperBound(), std::move(cb)); }

// Only records the request; step carries it out over later frames. The step has the opposite sign
// to x, so adding it brings the remainder towards 0.
void Camera::toSlowly(double x, std::function<void()> cb) {
  toGoStepX = x < 0 ? 1.5 : -1.5;
  toGoSlowlyX = x;
  toGoSlowlyCallback = std::move(cb);
}
void Camera::leftSlowly(std::function<void()> cb) { toSlowly(lowerBound(), std::move(cb)); }
void Camera::rightSlowly(std::function<void()> cb) { toSlowly(upperBound(), std::move(cb)); }

void Camera::specialPos(float x, std::optional<double> ms, std::optional<float> y) {
  if (!grps_) return;
  const auto& m = game_.engine.display.metrics;
  double t = m.centerX() - x;
  // Keeps the pan 1 inside the bounds. With centerX 200 and lower bound -200, x 500 gives t -300,
  // which becomes -199. Each layer then goes to t * xMov, so one with factor 0 returns to 0.
  if (x > m.centerX() && t < lowerBound()) t = lowerBound() + 1;
  if (x < m.centerX() && t > upperBound()) t = upperBound() - 1;
  auto& tr = game_.engine.transitions;
  for (auto& l : *grps_) {
    tr.cancel(l.get());
    eng::TweenParams p;
    p.time = ms.value_or(250);
    p.easing = eng::Easing::OutCubic;
    p.set("x", static_cast<float>(t * l->xMov));
    if (y) p.set("y", (m.centerY() - *y) * l->xMov);
    tr.to(l, std::move(p));
  }
}

void Camera::inquadraOggetto(const eng::DisplayObject& obj, std::optional<double> ms) {
  specialPos(obj.x, ms, obj.y);
}

void Camera::zoomObjIn(int level) {
  if (hotSpotZoomed == level || !grps_) return;
  hotSpotZoomed = level;
  // Counted from 1, not from the present scale, so levels can change without zooming out first:
  // xMov 1 at level 2 gives 1.04.
  cameraScaleMovingLayers(game_.engine.transitions, *grps_, 1000, [level](const LayerGroup& l) {
    return 1 + l.xMov / 50 * static_cast<float>(level);
  });
}

void Camera::zoomObjOut() {
  if (!hotSpotZoomed || !grps_) return;
  hotSpotZoomed.reset();
  cameraScaleMovingLayers(game_.engine.transitions, *grps_, 1000, [](const LayerGroup&) { return 1.0f; });
}

void Camera::intoScene() {
  if (!grps_) return;
  doingIntoScene = true;
  // Start close up, then ease back out.
  for (auto& l : *grps_)
    if (l->xMov != 0) l->xScale = l->yScale = 1 + l->xMov / 5;
  cameraScaleMovingLayers(game_.engine.transitions, *grps_, 3000, [](const LayerGroup&) { return 1.0f; });
  // The flag clears after 1 second, while the layers go on easing for 2 more.
  game_.util.makeTimer(1000, [this] { doingIntoScene = false; });
}

void Camera::zoom2(const eng::DisplayObject* target, float scale, double ms) {
  // Acts on the whole frame, and only while parallaxH is 10. Without a target, a scale other than
  // 1 leaves the position as it is.
  if (parallaxH != 10 || !mainFrame) return;
  auto& tr = game_.engine.transitions;
  tr.cancel(mainFrame.get());
  eng::TweenParams p;
  p.time = ms;
  p.set("xScale", scale).set("yScale", scale);
  if (scale == 1) {
    p.set("x", 0).set("y", 0);
  } else if (target) {
    p.set("x", -target->absX()).set("y", -target->y);
  }
  tr.to(mainFrame, std::move(p));
}

void Camera::zoomIn() {
  if (!joystick || joystick->isPaused() || !walker || !mainFrame) return;
  auto ch = walker->character();
  if (!ch || zoom != 1 || parallaxH != 10) return;
  // Also switches the scroll bounds to their zoomed formula.
  zoom = 2;
  mainFrame->xScale = mainFrame->yScale = 2;
  mainFrame->y = 30 - ch->y;
  mainFrame->x = -ch->absX();
}

void Camera::zoomOut() {
  if (!walker || !walker->character() || zoom != 2 || parallaxH != 10) return;
  zoom = 1;
  if (mainFrame) {
    mainFrame->xScale = mainFrame->yScale = 1;
    mainFrame->x = mainFrame->y = 0;
  }
  // Lifts a pause on the walker and the camera, whoever set it.
  walker->resume();
  resume();
}

void Camera::zoomInOut() {
  if (zoom == 1)
    zoomIn();
  else
    zoomOut();
}

void Camera::specialZoom(float scale, std::optional<double> ms, bool flat) {
  if (!grps_) return;
  for (auto& l : *grps_) {
    const float f = l->xMov != 0 ? l->xMov : 1.0f;
    // scale is added to the factor: 0.5 with xMov 0.5 gives 1, while a still layer gets 1.5.
    const float target = flat ? 1.0f : scale + f;
    eng::TweenParams p;
    p.time = ms.value_or(250);
    p.easing = eng::Easing::OutCubic;
    p.set("xScale", target).set("yScale", target);
    game_.engine.transitions.to(l, std::move(p));
  }
}

void Camera::specialPosY(float y, std::optional<float> x, double ms, std::function<void()> onComplete,
                         eng::Easing easing, int iterations, std::optional<float> xShift,
                         std::optional<float> rotation, std::optional<float> startRotation) {
  if (!grps_) return;
  auto& tr = game_.engine.transitions;
  for (auto& l : *grps_) {
    eng::TweenParams p;
    p.time = ms;
    p.easing = easing;
    p.iterations = iterations;
    // Each layer's tween carries its own copy of the callback, so it is not a single signal for
    // the whole move.
    p.onComplete = onComplete;
    if (xShift)
      p.set("x", l->x + *xShift * l->xMov);
    else if (x)
      p.set("x", *x * l->xMov);
    if (startRotation) l->rotation = *startRotation;
    tr.cancel(l.get());
    p.set("y", y * l->xMov);
    if (rotation) p.set("rotation", *rotation);
    tr.to(l, std::move(p));
  }
}

void Camera::sclera(int n) {
  auto* ref = referenceLayer();
  // Without a reference layer the shake is taken around y 0.
  const float y = ref ? ref->y : 0.f;
  specialPosY(y + 2, std::nullopt, 200, {}, eng::Easing::ContinuousLoop, n, 2.f, 0.2f, -0.2f);
  if (scene) scene->vibra(n);
}

void Camera::cancelTransitions() {
  if (!grps_) return;
  for (auto& l : *grps_) game_.engine.transitions.cancel(l.get());
}

}  // namespace vg
