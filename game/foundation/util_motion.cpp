// util's small animation and touch routines: the scroller, the shimmer and the knob.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/json_numbers.hpp"
#include "game/foundation/context.hpp"
#include "game/foundation/util.hpp"

namespace vg {

namespace {

constexpr double kShimmerMs = 3000;
// Degrees per move event, however far the finger travelled in it.
constexpr float kKnobStep = 0.5f;

// Angle of the point (x, y) as seen from the item's absolute position, from -180 to 180 degrees.
double degreesFrom(const eng::DisplayObject& item, float x, float y) {
  return std::atan2(double(y) - item.absY(), double(x) - item.absX()) * 180.0 / std::numbers::pi;
}

// One half of the shimmer: to the target, then the other half.
void shimmer(eng::Transitions& tr, std::weak_ptr<eng::DisplayObject> weak, float peak, bool up) {
  // The chain holds the object weakly, so it does not keep it alive and ends by itself once the
  // object is removed or destroyed.
  auto o = weak.lock();
  if (!o || o->isRemoved()) return;
  const float target = up ? peak : 0.0f;
  o->vars["nextAlpha"] = target;
  eng::TweenParams p;
  p.set("alpha", target);
  p.time = kShimmerMs;
  // Flipping up makes the halves alternate: with a peak of 0.6, alpha is 0.6 after 3000 ms and 0
  // after 6000. tr is captured by reference and must outlive the tween.
  p.onComplete = [&tr, weak, peak, up] { shimmer(tr, weak, peak, !up); };
  tr.to(o, std::move(p));
}

}  // namespace

void Util::looper(std::vector<std::function<void()>>& onFrameT, const eng::ObjPtr& a, const eng::ObjPtr& b,
                  double speed) {
  auto& metrics = game_.engine.display.metrics;
  std::weak_ptr<eng::DisplayObject> wa = a, wb = b;
  // The closure stays in the caller's list and holds both objects weakly; one that is gone is
  // skipped while the other keeps scrolling.
  onFrameT.push_back([&metrics, wa, wb, speed] {
    // A NaN or infinite speed would spoil y for good, so it moves nothing.
    if (!std::isfinite(speed)) return;
    const float centreY = metrics.centerY();
    for (const auto& w : {wa, wb}) {
      auto o = w.lock();
      if (!o || o->isRemoved()) continue;
      o->y += float(speed);
      // With the centre at 160 and a height of 320, an object reaching 482 is put at -155. The
      // mirrored test below serves upward movement, and speed 0 triggers neither.
      if (speed > 0 && o->y > centreY + o->height) o->y = centreY - o->height + 5;
      if (speed < 0 && o->y < centreY - o->height) o->y = centreY + o->height - 5;
    }
  });
}

void Util::riflesso(const eng::ObjPtr& obj, float alpha) {
  if (!obj) return;
  obj->vars["speed"] = kShimmerMs;
  obj->vars["count"] = 0;
  shimmer(game_.engine.transitions, obj, alpha, true);
}

bool Util::TouchRotante(const eng::TouchEvent& e, eng::DisplayObject& area, const eng::ObjPtr& movingItem) {
  auto paused = area.vars.find("isPaused");
  if (paused != area.vars.end() && paused->is_boolean() && paused->get<bool>()) return true;
  auto& events = game_.engine.events;
  if (e.phase == eng::TouchPhase::Began) {
    if (!movingItem) return true;
    knobItem_ = movingItem;
    events.setFocus(area.shared_from_this(), e.id);
    // The starting angle is the reference for the first move, so touching the knob does not turn
    // it.
    knobAngle_ = degreesFrom(*movingItem, e.x, e.y);
    return true;
  }
  auto item = knobItem_.lock();
  // Moves and releases without a knob in hand, or whose item has been destroyed, end here.
  if (!item) return true;
  if (e.phase == eng::TouchPhase::Moved) {
    const double angle = degreesFrom(*item, e.x, e.y);
    // The size of the change does not count: going from 10 to 14 degrees turns the item by 0.5.
    item->rotation += angle > knobAngle_ ? kKnobStep : -kKnobStep;
    auto bound = [&item](const char* key, float dflt) {
      auto v = eng::numberIn(item->vars.value(key, Json()), -1e9, 1e9);
      return v ? float(*v) : dflt;
    };
    const float lo = bound("minDegree", -1e9f), hi = bound("maxDegree", 1e9f);
    // std::clamp needs its bounds in order, so swapped ones are sorted: minDegree 90 with
    // maxDegree -90 allows -90..90.
    item->rotation = std::clamp(item->rotation, std::min(lo, hi), std::max(lo, hi));
    knobAngle_ = angle;
  } else if (e.phase == eng::TouchPhase::Ended || e.phase == eng::TouchPhase::Cancelled) {
    while (item->rotation > 360) item->rotation -= 360;
    while (item->rotation < -360) item->rotation += 360;
    // The rotation has been brought within -360..360 by now, 725 having become 5. Dropping the
    // item and this touch's focus lets the next touch begin afresh.
    knobItem_.reset();
    events.setFocus(nullptr, e.id);
  }
  return true;
}

}  // namespace vg
