/*
 * Builds four weather effects that keep themselves going through callbacks. Rain drops restart
 * from their tween's completion, the lightning sky sets a new timer after each flash, and the bolt
 * advances on a repeating timer; the thunder sky waits for a call to its play method. The
 * callbacks hold their display objects weakly and check for removal, so a loop ends when its
 * object leaves the room.
 */
#include "game/runtime/props/weather.hpp"

#include <memory>
#include <string>

#include "game/runtime/context.hpp"
#include "game/runtime/object_factory.hpp"
#include "game/runtime/props/prop_kit.hpp"

namespace vg {

namespace weather_detail {

using props::rnd;

constexpr const char* kRain = "lib/img/oggetti/rain.png";
constexpr eng::Color kBoltColor{0.75f, 0.8f, 1, 1};

// The rain drop's cycle: back on its point, then sucked into the centre.
void rainStep(Runtime& g, const eng::ObjPtr& drop, float px, float py, float cx, float cy) {
  if (!drop || drop->isRemoved()) return;
  drop->alpha = 0.2f;
  drop->xScale = drop->yScale = 3;
  drop->x = px;
  drop->y = py;
  // A fresh delay of 100 to 1000 ms on each round keeps the drops from falling in step.
  auto p = props::tween({{"xScale", 0.1f}, {"yScale", 0.1f}, {"x", cx}, {"y", cy}, {"alpha", 0}}, 500,
                        100.0 * rnd(g, 1, 10));
  p.onComplete = [&g, weak = eng::ObjWeak(drop), px, py, cx, cy] {
    rainStep(g, weak.lock(), px, py, cx, cy);
  };
  props::start(g, drop, std::move(p));
}

eng::ObjPtr cariddiPioggia(Runtime& g, float x, float y, eng::Group& layer, ObjDef&) {
  auto grp = g.engine.display.newGroup(&layer);
  grp->x = x;
  grp->y = y;
  for (int i = 1; i <= 50; ++i) {
    // One drop for each side of a 500 by 300 rectangle around the centre: 50 steps of 10 across
    // and of 6 down, 200 drops in all.
    const Point pts[] = {{x - 250 + 10.0 * i, y - 150},
                         {x + 250, y - 150 + 6.0 * i},
                         {x + 250 - 10.0 * i, y + 150},
                         {x - 250, y + 150 - 6.0 * i}};
    for (const auto& pt : pts) {
      auto drop = g.imgLoader.createNewImage(kRain, float(pt.x), float(pt.y), grp.get());
      drop->alpha = 0.2f;
      drop->rotation = float(90 + calculateAngleDifference({x, y}, pt));
      rainStep(g, drop, float(pt.x), float(pt.y), x, y);
    }
  }
  return grp;
}

void playThunder(Runtime& g) {
  // The draw divides the volume, giving 1, 0.5, 0.33, 0.25 or 0.2.
  if (auto* fx = g.soundMng.effect("tuono")) fx->play(1.0f / rnd(g, 1, 5));
}

// rand(3..6) quick flashes of a random strength.
void flash(Runtime& g, const eng::ObjPtr& sky) {
  // Six swings of 200 ms take 1200 ms at most, so in fulmini they are over before the next flash,
  // at least 3000 ms later.
  props::start(g, sky, props::swing({{"alpha", rnd(g, 1, 6) / 10.0f}}, 200, rnd(g, 3, 6)));
  playThunder(g);
}

// Uses a one-shot timer that it sets again on each run, so every pause is drawn anew; a repeating
// timer would keep the first one.
void fulminiFlash(Runtime& g, const eng::ObjPtr& sky) {
  if (!sky || sky->isRemoved()) return;
  flash(g, sky);
  props::after(
      g, 1000.0 * rnd(g, 3, 5), [&g, weak = eng::ObjWeak(sky)] { fulminiFlash(g, weak.lock()); }, sky);
}

eng::ObjPtr fulmini(Runtime& g, float x, float y, eng::Group& layer, ObjDef&) {
  auto sky = g.imgLoader.createNewRect(x, y, 1000, 240, &layer);
  sky->alpha = 0;
  fulminiFlash(g, sky);
  return sky;
}

eng::ObjPtr tuono(Runtime& g, float x, float y, eng::Group& layer, ObjDef&) {
  auto sky = g.imgLoader.createNewRect(x, y, 500, 240, &layer);
  sky->alpha = 0;
  // The sky stays at alpha 0 until a room calls play; each call flashes it and sounds the thunder.
  sky->methods["play"] = [&g, weak = eng::ObjWeak(sky)](eng::MethodCall&) -> Json {
    if (auto o = weak.lock(); o && !o->isRemoved()) flash(g, o);
    return nullptr;
  };
  return sky;
}

// The bolt's drawing state between ticks.
struct BoltState {
  // Ticks since the current bolt began; it decides the phase in boltTick.
  int n = 0;
  float px = 0, py = 0;
  std::weak_ptr<eng::Group> inner;
  // The same path drawn twice, as a thin opaque line and a wide faint one; both must be extended
  // with the same points.
  std::weak_ptr<eng::Line> core, glow;
};

std::shared_ptr<eng::Line> boltLine(Runtime& g, eng::Group& parent, float x1, float y1, float x2, float y2,
                                    float width, float alpha) {
  auto l = g.engine.display.newLine(&parent, x1, y1, x2, y2);
  l->stroke = eng::Paint::solid(kBoltColor);
  l->strokeWidth = width;
  l->alpha = alpha;
  return l;
}

// Points of a line are kept relative to its start.
void extend(const std::shared_ptr<eng::Line>& l, float x, float y) {
  if (l) l->append(x - l->x, y - l->y);
}

// Starts a bolt at y -100, 150 to the left or right of the middle. step scales the first segment:
// 5 gives 5 to 50 on each axis, 2 gives 2 to 20.
void newBolt(Runtime& g, BoltState& s, int step) {
  auto inner = s.inner.lock();
  if (!inner) return;
  const float sx = 150.0f * props::pn(g);
  s.px = sx + float(step * rnd(g, 1, 10));
  s.py = -100.0f + float(step * rnd(g, 1, 10));
  s.core = boltLine(g, *inner, sx, -100, s.px, s.py, 1.5f, 1);
  s.glow = boltLine(g, *inner, sx, -100, s.px, s.py, 7.5f, 0.1f);
}

// One bolt lasts 200 ticks: it grows during 1 to 29, is removed at 30, leaves the group empty
// until 199, and a new one starts at 200.
void boltTick(Runtime& g, eng::Group& outer, BoltState& s) {
  auto inner = s.inner.lock();
  if (!inner) return;
  s.n += 1;
  // Odd ticks show the group in full and even ticks at 0.1, which makes the bolt flicker.
  inner->alpha = s.n % 2 == 0 ? 0.1f : 1;
  if (s.n < 30) {
    s.px += float(rnd(g, 1, 3) * props::pn(g));
    s.py += float(2 * rnd(g, 1, 5));
    extend(s.core.lock(), s.px, s.py);
    extend(s.glow.lock(), s.px, s.py);
    // Every other tick adds a side branch from the tip. It gets n more points after its first
    // segment, so the branch of tick 3 has 4 segments and that of tick 29 has 30.
    if (s.n % 2 == 1) {
      // Drawn once for each branch, so all its segments lean to the same side, while the trunk
      // draws a side on each tick.
      const int sign = props::pn(g);
      float bx = s.px + float(2 * rnd(g, 1, 5) * sign), by = s.py + float(2 * rnd(g, 1, 5));
      auto core = boltLine(g, *inner, s.px, s.py, bx, by, 0.5f, 1);
      auto glow = boltLine(g, *inner, s.px, s.py, bx, by, 4.5f, 0.1f);
      for (int k = 0; k < s.n; ++k) {
        bx += float(2 * rnd(g, 1, 3) * sign);
        by += float(2 * rnd(g, 1, 5));
        extend(core, bx, by);
        extend(glow, bx, by);
      }
    }
  } else if (s.n == 30) {
    inner->removeSelf();
    // Removing the old group takes the trunk and its branches away together; newBolt needs this
    // empty one to draw into.
    s.inner = g.engine.display.newGroup(&outer);
  } else if (s.n == 200) {
    newBolt(g, s, 2);
    // Back to 0 so that the next tick counts as 1 and the new bolt starts growing.
    s.n = 0;
  }
}

eng::ObjPtr bolt(Runtime& g, float x, float y, eng::Group& layer, ObjDef&) {
  auto grp = g.engine.display.newGroup(&layer);
  grp->x = x;
  grp->y = y;
  auto state = std::make_shared<BoltState>();
  state->inner = g.engine.display.newGroup(grp.get());
  newBolt(g, *state, 5);
  // Every millisecond, which is once a frame.
  props::after(
      g, 1,
      [&g, weak = std::weak_ptr<eng::Group>(grp), state] {
        if (auto o = weak.lock(); o && !o->isRemoved()) boltTick(g, *o, *state);
      },
      grp, -1);
  return grp;
}

}  // namespace weather_detail

void registerWeatherProps(ObjectFactory& f, Runtime& g) {
  using namespace weather_detail;
  props::addProps(
      f, g, {{"cariddiPioggia", cariddiPioggia}, {"fulmini", fulmini}, {"tuono", tuono}, {"bolt", bolt}});
}

}  // namespace vg
