#include "game/runtime/props/water.hpp"

#include <memory>
#include <stdexcept>
#include <string>

#include "game/runtime/context.hpp"
#include "game/runtime/object_factory.hpp"
#include "game/runtime/props/prop_kit.hpp"

namespace vg {

namespace water_detail {

using props::rnd;

constexpr const char* kDrops[] = {"lib/img/oggetti/waterDrop1.png", "lib/img/oggetti/waterDrop2.png",
                                  "lib/img/oggetti/waterDrop3.png"};

eng::ObjPtr sea(Runtime& g, float x, float y, eng::Group& layer, ObjDef& row) {
  AnimOptions o;
  o.fileName = props::rowText(row, "fileName");
  if (o.fileName.empty()) throw std::runtime_error("sea row without fileName");
  if (!row.w) row.w = props::roomParallaxW(row);
  if (!row.h) row.h = 50;
  auto water = g.imgLoader.createNewRect(x, y, *row.w, *row.h, &layer);
  std::optional<float> variation;
  if (auto v = props::rowNumber(row, "variation")) variation = float(*v);
  g.animations.sea(water, variation, o);
  return water;
}

eng::ObjPtr onde(Runtime& g, float x, float y, eng::Group& layer, ObjDef&) {
  auto grp = g.engine.display.newGroup(&layer);
  grp->x = x;
  grp->y = y;
  for (int i = 1; i <= 10; ++i) {
    auto wave = g.imgLoader.newSmartSprite("onda.png", "go", grp.get(), -500.0f + 101.0f * i, 0);
    props::start(g, wave, props::swing({{"y", i % 2 == 1 ? 5.0f : -5.0f}}, 1000));
  }
  return grp;
}

// The group the drops and bubbles stand in: at the layer's origin, since they place themselves by
// the screen's centre.
std::shared_ptr<eng::Group> screenGroup(Runtime& g, eng::Group& layer) {
  return g.engine.display.newGroup(&layer);
}

std::shared_ptr<eng::RectShape> droplet(Runtime& g, eng::Group& grp, float x, const char* image) {
  auto d = g.imgLoader.createNewRect(x, 0, 20, 20, &grp);
  d->alpha = 0;
  d->vars["step"] = 0;
  props::imageFill(g, *d, image);
  return d;
}

// The tween of a drop's or bubble's step 0 (which also sets it up again) or step 1.
using CycleStep = eng::TweenParams (*)(Runtime& g, eng::DisplayObject& o, int step);

// Steps 0 and 1 each run their tween; step 2 goes back to step 0 at once.
void cycle(Runtime& g, const eng::ObjPtr& o, CycleStep make) {
  if (!o || o->isRemoved() || !o->parent()) return;
  int step = o->vars.value("step", 0);
  if (step >= 2) step = 0;
  auto p = make(g, *o, step);
  o->vars["step"] = step + 1;
  p.onComplete = [&g, weak = eng::ObjWeak(o), make] { cycle(g, weak.lock(), make); };
  props::start(g, o, std::move(p));
}

// A drop shows up falling while it fades in, falls further fading out, and starts again.
eng::TweenParams dropStep(Runtime& g, eng::DisplayObject& drop, int step) {
  if (step == 1)
    return props::tween({{"y", drop.y + 20.0f * rnd(g, 5, 10)}, {"alpha", 0}}, 1000.0 * rnd(g, 1, 10));
  drop.alpha = 0;
  drop.xScale = drop.yScale = rnd(g, 1, 2) / 2.0f;
  props::imageFill(g, drop, kDrops[rnd(g, 0, 2)]);
  const bool red = props::flag(*drop.parent(), "isRed");
  drop.fill.color = red ? eng::Color{0.5f, 0, 0.05f, 1} : eng::Color{};
  drop.y = g.engine.display.metrics.centerY() - 100 + 20.0f * rnd(g, 1, 5);
  return props::tween({{"y", drop.y + 20.0f * rnd(g, 5, 10)}, {"alpha", red ? 1.0f : 0.2f}},
                      1000.0 * rnd(g, 1, 10));
}

eng::ObjPtr waterDrops(Runtime& g, float, float, eng::Group& layer, ObjDef&) {
  auto grp = screenGroup(g, layer);
  const float cx = g.engine.display.metrics.centerX();
  for (int i = 1; i <= 10; ++i)
    cycle(g, droplet(g, *grp, cx - 200 + 40.0f * i - 20, kDrops[rnd(g, 0, 2)]), dropStep);
  return grp;
}

// A bubble rises from below the centre, fading in and then half out.
eng::TweenParams bubbleStep(Runtime& g, eng::DisplayObject& bubble, int step) {
  if (step == 1)
    return props::tween({{"y", bubble.y - 30.0f * rnd(g, 7, 10)}, {"alpha", 0.3f}}, 200.0 * rnd(g, 7, 10));
  bubble.alpha = 0;
  bubble.xScale = bubble.yScale = rnd(g, 1, 2) / 3.0f;
  bubble.y = g.engine.display.metrics.centerY() + 100 + 40.0f * rnd(g, 1, 5);
  return props::tween({{"y", bubble.y - 30.0f * rnd(g, 7, 10)}, {"alpha", 0.6f}}, 200.0 * rnd(g, 7, 10));
}

eng::ObjPtr bolle(Runtime& g, float, float, eng::Group& layer, ObjDef&) {
  auto grp = screenGroup(g, layer);
  const float cx = g.engine.display.metrics.centerX();
  for (int i = 1; i <= 20; ++i) cycle(g, droplet(g, *grp, cx - 200 + 20.0f * i - 20, kDrops[1]), bubbleStep);
  return grp;
}

}  // namespace water_detail

void registerWaterProps(ObjectFactory& f, Runtime& g) {
  using namespace water_detail;
  props::addProps(f, g, {{"sea", sea}, {"onde", onde}, {"waterDrops", waterDrops}, {"bolle", bolle}});
}

}  // namespace vg
