/*
 * Gives the prop files shared helpers over a row, the room it is built into, and the engine's
 * tweens and timers. Both room lookups go through rowRoom, so a row with no scene ends in an
 * exception instead of a null dereference. tween fills in the parameters and swing builds on it,
 * but nothing moves until start hands the result to the transitions.
 */
#include "game/runtime/props/prop_kit.hpp"

#include <stdexcept>

#include "game/runtime/context.hpp"
#include "game/runtime/object_factory.hpp"
#include "game/runtime/room.hpp"

namespace vg::props {

namespace prop_kit_detail {
Room& rowRoom(const ObjDef& row) {
  if (!row.scene) throw std::runtime_error("room prop built outside a room");
  return *row.scene;
}
}  // namespace prop_kit_detail

FrameList& roomFrameList(const ObjDef& row) { return prop_kit_detail::rowRoom(row).onFrameT; }

float roomParallaxW(const ObjDef& row) {
  const Room& r = prop_kit_detail::rowRoom(row);
  return r.decl.cameraSettings ? r.decl.cameraSettings->parallaxW : CameraSettings{}.parallaxW;
}

void addFrameStep(FrameList& list, const eng::ObjPtr& obj, std::function<void(eng::DisplayObject&)> step) {
  list.push_back([weak = eng::ObjWeak(obj), step = std::move(step)] {
    auto o = weak.lock();
    // o is a strong pointer, so the object cannot be destroyed while its own step runs.
    if (o && !o->isRemoved()) step(*o);
  });
}

void addProps(ObjectFactory& f, Runtime& g, std::initializer_list<std::pair<const char*, PropFn>> table) {
  for (const auto& [name, fn] : table)
    f.addProp(name, [&g, fn = fn](float x, float y, eng::Group& layer, ObjDef& row) {
      // fn is a copy because the table's array may be gone when the lambda runs; g is a reference
      // and must outlive the lambda.
      return fn(g, x, y, layer, row);
    });
}

int rnd(Runtime& g, int a, int b) { return int(g.engine.random.range(a, b)); }
int pn(Runtime& g) { return g.util.randomPN(); }

std::optional<double> rowNumber(const ObjDef& row, const char* key) {
  auto it = row.extra.find(key);
  if (it == row.extra.end() || !it->is_number()) return std::nullopt;
  return it->get<double>();
}

std::string rowText(const ObjDef& row, const char* key) {
  auto it = row.extra.find(key);
  // A missing field, a non-string and an empty string all come back empty, so a caller cannot tell
  // them apart.
  return it != row.extra.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool flag(const eng::DisplayObject& o, const char* key) {
  auto it = o.vars.find(key);
  if (it == o.vars.end()) return false;
  if (it->is_boolean()) return it->get<bool>();
  // A string or null under the key reads as false, like a missing key; a negative number reads as
  // true.
  return it->is_number() && it->get<double>() != 0;
}

eng::TweenParams tween(Props props, double ms, double delay) {
  eng::TweenParams p;
  for (const auto& [name, v] : props) p.set(name, v);
  p.time = ms;
  p.delay = delay;
  return p;
}

eng::TweenParams swing(Props props, double ms, int times, double delay) {
  auto p = tween(props, ms, delay);
  p.iterations = times;
  p.easing = eng::Easing::ContinuousLoop;
  return p;
}

eng::TweenId start(Runtime& g, const eng::ObjPtr& obj, eng::TweenParams p) {
  return obj ? g.engine.transitions.to(obj, std::move(p)) : 0;
}

eng::TimerId after(Runtime& g, double ms, std::function<void()> fn, const eng::ObjPtr& owner,
                   int iterations) {
  return g.util.makeTimer(ms, std::move(fn), iterations, owner);
}

void imageFill(Runtime& g, eng::DisplayObject& obj, const std::string& path) {
  eng::Paint p;
  p.type = eng::Paint::Type::Image;
  p.image1 = path;
  g.bundle.fill(obj, p);
}

}  // namespace vg::props
