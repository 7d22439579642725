/*
 * Runs the screen fader, the looping effects on room objects and a small gravity simulation. The
 * fades share one rectangle, which initFader must create in the scene's group; without it they
 * only keep time for their callbacks. Object effects are started directly or through byName, and
 * run on endless tweens, shader parameters or timers that hold the object weakly. Thrown objects
 * keep their motion in their own vars, and enterFrame, hooked into the frame list by init, moves
 * them one step per frame.
 */
#include "game/foundation/animations.hpp"

#include <cmath>
#include <utility>

#include "game/foundation/context.hpp"
#include "game/foundation/filters.hpp"

namespace vg {

namespace anim_detail {

constexpr float kFaderW = 2000, kFaderH = 500;
constexpr const char* kSeaWaves = "lib/img/oggetti/onde2.png";
constexpr const char* kBurnNoise = "lib/img/oggetti/noise.jpg";
constexpr const char* kBurnDefaultImage = "lib/img/oggetti/buio3.png";

// A looping tween of one property: from its current value to `to` and back, each iteration `ms`.
eng::TweenParams loopTo(const char* prop, float to, double ms) {
  eng::TweenParams p;
  p.set(prop, to);
  p.time = ms;
  // Repeats without end; panicFade puts its own finite count in place of this.
  p.iterations = -1;
  p.easing = eng::Easing::ContinuousLoop;
  return p;
}

bool hasFill(const eng::DisplayObject& o) { return o.fill.type != eng::Paint::Type::None; }

eng::Paint compositeOf(const std::string& first, const std::string& second) {
  eng::Paint p;
  p.type = eng::Paint::Type::Composite;
  p.image1 = first;
  p.image2 = second;
  return p;
}

// A missing key or a value that is not a number gives the default, so callers need no check of
// their own.
double numberVar(const eng::DisplayObject& o, const char* key, double dflt) {
  auto it = o.vars.find(key);
  return it != o.vars.end() && it->is_number() ? it->get<double>() : dflt;
}

bool flagVar(const eng::DisplayObject& o, const char* key) {
  auto it = o.vars.find(key);
  return it != o.vars.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace anim_detail

Animations::Animations(Foundation& game) : game_(game) {}

// Wraps a callback that wants only the tick count into the engine's event form; pick the owner
// with care, as it is passed on to makeTimer with the timer.
eng::TimerId Animations::timer(double delay, std::function<void(int)> fn, int iterations,
                               std::weak_ptr<void> owner) {
  return game_.util.makeTimer(delay,
                              eng::Timers::Fn([f = std::move(fn)](const eng::TimerEvent& e) { f(e.count); }),
                              iterations, std::move(owner));
}

// A whole number from 1 to 3, used to vary times and speeds between objects.
double Animations::pick13() { return double(game_.engine.random.range(1, 3)); }

// --- fader ---

bool Animations::faderAlive() const { return fader_ && !fader_->isRemoved(); }

void Animations::initFader(eng::Group& parent) {
  // Only one fader exists at a time: the one left from before is removed first.
  if (faderAlive()) fader_->removeSelf();
  const auto& m = game_.engine.display.metrics;
  fader_ = game_.engine.display.newRect(&parent, m.contentWidth / 2, m.contentHeight / 2,
                                        anim_detail::kFaderW, anim_detail::kFaderH);
  fader_->fill = eng::Paint::solid({0, 0, 0, 1});
  fader_->alpha = 0;
}

void Animations::fadeTo(float from, float to, double ms, std::function<void()> cb) {
  if (!faderAlive()) {
    // No fader in this scene: keep the caller's timing all the same.
    if (cb) game_.engine.timers.after(ms, std::move(cb));
    return;
  }
  auto& tr = game_.engine.transitions;
  // An earlier fade must be cancelled first, or two tweens would drive the same alpha.
  tr.cancel(fader_.get());
  fader_->alpha = from;
  eng::TweenParams p;
  p.set("alpha", to);
  p.time = ms;
  p.onComplete = std::move(cb);
  tr.to(fader_, std::move(p));
}

void Animations::fadeIn(double ms, std::function<void()> cb) { fadeTo(1, 0, ms, std::move(cb)); }

void Animations::fadeOut(double ms, std::function<void()> cb) { fadeTo(0, 1, ms, std::move(cb)); }

void Animations::fadeOutAndIn(double ms, std::function<void()> cbEnd, std::function<void()> cbMiddle) {
  // Each half lasts ms: with 500, cbMiddle runs at 500 with the screen covered and cbEnd at 1000.
  // The second half looks up the fader again, so it also works if cbMiddle has made a new one.
  fadeOut(ms, [this, ms, cbEnd = std::move(cbEnd), cbMiddle = std::move(cbMiddle)] {
    if (cbMiddle) cbMiddle();
    fadeIn(ms, cbEnd);
  });
}

void Animations::panicFade(int iterations, std::function<void()> cb) {
  if (!faderAlive()) {
    // Same length as the real flashes, 100 ms each: five iterations call back after 500 ms.
    if (cb) game_.engine.timers.after(100.0 * iterations, std::move(cb));
    return;
  }
  auto& tr = game_.engine.transitions;
  tr.cancel(fader_.get());
  fader_->alpha = 0;
  if (iterations <= 0) {  // 0 would flash for ever
    if (cb) cb();
    return;
  }
  auto p = anim_detail::loopTo("alpha", 1, 100);
  p.iterations = iterations;
  p.onComplete = std::move(cb);
  tr.to(fader_, std::move(p));
}

void Animations::blackout() {
  if (!faderAlive()) return;
  game_.engine.transitions.cancel(fader_.get());
  fader_->alpha = 1;
}

void Animations::noFader() {
  if (!faderAlive()) return;
  game_.engine.transitions.cancel(fader_.get());
  fader_->alpha = 0;
}

// The colour belongs to the current rectangle: initFader makes a new one, which is black again.
void Animations::setFaderColor(float r, float g, float b, float a) {
  if (fader_) fader_->fill = eng::Paint::solid({r, g, b, a});
}

// --- object animations ---

void Animations::swirl(const eng::ObjPtr& obj, float intensity, const AnimOptions& row) {
  // Without a fill there is nothing to distort, so such objects are left alone.
  if (!obj || !anim_detail::hasFill(*obj)) return;
  obj->effect = "filter.swirl";
  obj->effectParams["intensity"] = -intensity;
  // With the default speed one iteration takes 10, 20 or 30 seconds, swinging from -intensity to
  // +intensity and back.
  double legTime = pick13() * row.speed.value_or(10000);
  auto p = anim_detail::loopTo("effect.intensity", intensity, legTime);
  // A wait of 500, 1000 or 1500 ms keeps neighbouring objects from swirling in step.
  if (!row.delayOff) p.delay = pick13() * 500;
  game_.engine.transitions.to(obj, std::move(p));
}

void Animations::paleInOut(const eng::ObjPtr& obj, float amount, const AnimOptions& row) {
  if (!obj) return;
  // amount is in tenths of alpha: 3 on an opaque object dims it to 0.7. A row time of 1000 means
  // 1000 ms down and 1000 back, a loop of 2000.
  double leg = row.time ? *row.time : pick13() * 100;
  // Written as a negation so that NaN is refused along with zero and negative times.
  if (!(leg > 0)) return;
  // One iteration of the loop is a leg down and a leg back up.
  game_.engine.transitions.to(obj, anim_detail::loopTo("alpha", obj->alpha - amount / 10, 2 * leg));
}

void Animations::animate(const eng::ObjPtr& obj, float n) {
  if (!obj) return;
  obj->effect = "filter.pixelate";
  obj->effectParams["numPixels"] = n;
  // Drifts by only half a pixel unit over 100 seconds, so the image shimmers slowly instead of
  // jumping.
  game_.engine.transitions.to(obj, anim_detail::loopTo("effect.numPixels", n + 0.5f, 100000));
}

void Animations::upDown(const eng::ObjPtr& obj, float seconds, const AnimOptions& row) {
  if (!obj || !(seconds > 0)) return;
  // Floats 5 units above the current position; seconds is the full trip up and back.
  auto p = anim_detail::loopTo("y", obj->y - 5, seconds * 1000.0);
  if (row.rotation) p.set("rotation", *row.rotation);
  game_.engine.transitions.to(obj, std::move(p));
}

void Animations::swing(const eng::ObjPtr& obj, float degrees) {
  if (!obj || degrees == 0) return;
  // The sign of degrees chooses the side, while the time uses its size: 2 or -2 both take 6000 ms.
  double ms = std::abs(degrees) * 3000.0;
  game_.engine.transitions.to(obj, anim_detail::loopTo("rotation", degrees, ms));
}

void Animations::illumina(const eng::ObjPtr& obj, float intensity) {
  if (!obj) return;
  if (obj->isGroup()) {
    auto* g = static_cast<eng::Group*>(obj.get());
    // A group passes the intensity down to its children, and the effect lands on the leaves. The
    // test before the decrement lets the unsigned index end at 0 and copes with an empty group.
    for (std::size_t i = g->numChildren(); i-- > 0;) illumina(g->child(i), intensity);
    return;
  }
  obj->effect = "filter.brightness";
  obj->effectParams["intensity"] = intensity;
}

// Leaves the object dark grey and gives it two methods: lampo sets it lit or grey at once,
// stopLampi asks the flashing to end. A timer starts a burst of flicker every two seconds.
void Animations::lampi(const eng::ObjPtr& obj) {
  if (!obj) return;
  eng::ObjWeak weak = obj;
  auto setLit = [weak](bool on) {
    if (auto o = weak.lock()) {
      float v = on ? 1.0f : 0.2f;
      o->fill = eng::Paint::solid({v, v, v, 1});
    }
  };
  setLit(false);
  obj->methods["lampo"] = [setLit](eng::MethodCall& c) {
    setLit(!c.args.empty() && c.args[0].is_boolean() && c.args[0].get<bool>());
    return Json();
  };
  obj->methods["stopLampi"] = [weak](eng::MethodCall&) {
    // Only raises a flag; the flash timer reads it at its next tick and is stopped there.
    if (auto o = weak.lock()) o->vars["lampiStopped"] = true;
    return Json();
  };
  eng::TimerId flash = timer(
      2000,
      [this, weak, setLit](int) {
        auto o = weak.lock();
        if (!o) return;
        if (anim_detail::flagVar(*o, "lampiStopped") && o->vars.contains("timerFlash"))
          game_.util.stopTimer(o->vars["timerFlash"].get<eng::TimerId>());
        static constexpr int kBursts[] = {7, 9, 15, 21, 31};
        // At 50 ms a tick the shortest burst lasts 350 ms and the longest 1550, so one is over
        // before the next is due at 2000.
        int count = kBursts[game_.engine.random.range(0, 4)];
        // Odd counts: the burst always ends on grey.
        timer(
            50, [setLit](int n) { setLit(n % 2 == 0); }, count, o);
      },
      -1, obj);
  // Stored after the timer is made because the id is known only then; the first tick comes two
  // seconds later and finds it.
  obj->vars["timerFlash"] = flash;
}

void Animations::glint(const eng::ObjPtr& obj, float n, AnimOptions row) {
  if (!obj) return;
  // The copied row is completed from n where it is silent: n = 5 gives speed 1.25, size 0.05 and
  // alpha 1.
  if (!row.speed) row.speed = n / 4.0;
  if (!row.size) row.size = n / 100.0;
  if (!row.alpha) row.alpha = n / 5.0;
  obj->alpha = float(*row.alpha);
  Filters::apply(*obj, kGlintEffect);
  obj->effectParams["size"] = float(*row.size);
  obj->effectParams["speed"] = float(*row.speed);
  obj->effectParams["intensity"] = 0.5f;
}

void Animations::sea(const eng::ObjPtr& obj, std::optional<float> step, const AnimOptions& row) {
  if (!obj) return;
  // Set before the setting is read, so with the sea switched off the picture still appears, just
  // without motion.
  obj->fill = anim_detail::compositeOf(row.fileName, anim_detail::kSeaWaves);
  float inc = step.value_or(0.0005f);
  if (game_.gameProgress.settingText("sea") == "OFF") return;
  Filters::apply(*obj, kSeaEffect);
  obj->effectParams["intensity"] = 0;
  eng::ObjWeak weak = obj;
  timer(
      30,
      [weak, inc](int) {
        auto o = weak.lock();
        if (!o) return;
        float& v = o->effectParams["intensity"];
        // With the default step of 0.0005 every 30 ms, the value needs about 20,000 ticks, some
        // ten minutes, to pass 10 and start again from 0.
        v += inc;
        if (v > 10) v = 0;
      },
      -1, obj);
}

void Animations::burn(const eng::ObjPtr& obj, float seconds) {
  if (!obj) return;
  // Negative and NaN durations become 0, before they reach the shader and the particle timers.
  if (!(seconds > 0)) seconds = 0;
  auto it = obj->vars.find("fileName");
  // Guarantees a string under this key, which the typed read on the next line depends on.
  if (it == obj->vars.end() || !it->is_string()) obj->vars["fileName"] = anim_detail::kBurnDefaultImage;
  obj->fill = anim_detail::compositeOf(obj->vars["fileName"].get<std::string>(), anim_detail::kBurnNoise);
  Filters::apply(*obj, kBurnEffect);
  // The programs read the engine clock in seconds.
  obj->effectParams["startTime"] = float(game_.engine.clock.now() / 1000.0);
  obj->effectParams["duration"] = seconds;

  auto* parent = obj->parent();
  const auto& m = game_.engine.display.metrics;
  struct Particles {
    const char* name;
    double stopAfterMs;
  };
  // The cenere emitter stops at half time: a burn of 4 seconds ends it at 2000 ms and the other
  // two at 4000.
  const Particles parts[] = {
      {"lapilli", seconds * 1000.0}, {"cenere", seconds * 500.0}, {"cenere2", seconds * 1000.0}};
  for (const auto& part : parts) {
    auto e = game_.effects.createEffect(parent, part.name);
    // An effect that cannot be created is skipped, and the burn goes on without it.
    if (!e) continue;
    e->x = m.centerX();
    e->y = m.bottom();
    std::weak_ptr<eng::Emitter> weak = e;
    timer(
        part.stopAfterMs,
        [weak](int) {
          if (auto em = weak.lock()) stopEffect(*em);
        },
        1, e);
  }
}

void Animations::pixelabove(const eng::ObjPtr& obj, const eng::Color& color) {
  if (!obj) return;
  Filters::apply(*obj, kPixelAboveEffect);
  obj->effectParams["intensity"] = 1;
  // The colour goes to the shader as three separate numbers; its alpha is not used.
  obj->effectParams["r"] = color.r;
  obj->effectParams["g"] = color.g;
  obj->effectParams["b"] = color.b;
}

void Animations::pixelOutline(const eng::ObjPtr& obj, const eng::Color& color) {
  if (!obj) return;
  Filters::apply(*obj, kPixelOutlineEffect);
  obj->effectParams["intensity"] = 1;
  obj->effectParams["r"] = color.r;
  obj->effectParams["g"] = color.g;
  obj->effectParams["b"] = color.b;
}

eng::TweenId Animations::transition(const eng::ObjPtr& obj, eng::TweenParams params) {
  // 0 stands for no tween, as there was no object to move.
  if (!obj) return 0;
  return game_.engine.transitions.to(obj, std::move(params));
}

void Animations::sunbeams(const eng::ObjPtr& obj) {
  if (!obj) return;
  obj->effect = "generator.sunbeams";
  obj->effectParams["posX"] = 0.5f;
  obj->effectParams["posY"] = 0.5f;
  // A height of 0 would divide by zero, so such an object counts as square.
  obj->effectParams["aspectRatio"] = obj->height > 0 ? obj->width / obj->height : 1.0f;
  obj->effectParams["seed"] = 0;
}

// Maps an animation name from a room's rows to its method and returns false for an unknown one.
// intensity changes meaning with the name: seconds for upDown and burn, degrees for swing, the
// step per tick for sea, whose own default is therefore not used from here.
bool Animations::byName(const std::string& name, const eng::ObjPtr& obj, float intensity,
                        const AnimOptions& row) {
  if (name == "swirl")
    swirl(obj, intensity, row);
  else if (name == "paleInOut")
    paleInOut(obj, intensity, row);
  else if (name == "animate")
    animate(obj, intensity);
  else if (name == "upDown")
    upDown(obj, intensity, row);
  else if (name == "swing")
    swing(obj, intensity);
  else if (name == "illumina")
    illumina(obj, intensity);
  else if (name == "lampi")
    lampi(obj);
  else if (name == "glint")
    glint(obj, intensity, row);
  else if (name == "sea")
    sea(obj, intensity, row);
  else if (name == "burn")
    burn(obj, intensity);
  else if (name == "sunbeams")
    sunbeams(obj);
  else
    return false;
  return true;
}

// --- gravity ---

void Animations::init(FrameList& onFrameT) {
  // The hook holds this object's address, so it must outlive the frame list's use of it.
  onFrameT.push_back([this] { enterFrame(); });
}

void Animations::throwObj(eng::DisplayObject& obj) {
  // Remembers the height to fall back to and wakes the object. The velocity has to be in vars
  // already, or it starts from 0.
  obj.vars["startY"] = obj.y;
  obj.vars["gravityDone"] = false;
}

void Animations::setGravityAnimation(const eng::ObjPtr& obj) {
  if (!obj) return;
  bool known = false;
  // Registered twice, an object would be moved twice in each frame.
  for (const auto& w : gravity_)
    if (w.lock() == obj) known = true;
  if (!known) gravity_.push_back(obj);
  // Registered at rest: nothing moves until throw or throwObj clears this.
  obj->vars["gravityDone"] = true;
  // A raw pointer, because a shared one stored in the object's own method would keep it alive for
  // ever.
  eng::DisplayObject* raw = obj.get();
  obj->methods["throw"] = [raw](eng::MethodCall&) {
    throwObj(*raw);
    return Json();
  };
}

void Animations::rotolaVia(const eng::ObjPtr& obj) {
  if (!obj) return;
  eng::ObjWeak weak = obj;
  timer(
      200,
      [this, weak](int) {
        auto o = weak.lock();
        if (!o) return;
        // Negative is upwards, so it hops before falling. The sideways speed comes out as 2, 4 or
        // 6 to either side.
        o->vars["velocity"] = -5;
        o->vars["velocityX"] = game_.util.randomPN() * 2 * pick13();
        o->vars["velocityRotation"] = game_.util.randomPN() * 7.5;
        setGravityAnimation(o);
        throwObj(*o);
      },
      1, obj);
}

void Animations::pallaBasket(const eng::ObjPtr& obj, float direction) {
  if (!obj) return;
  // Shared between landings: with the defaults the throws start at -15, -10, -5 and 0, and the
  // landing after that finds it no longer negative and stops.
  auto v = std::make_shared<double>(anim_detail::numberVar(*obj, "startVelocity", -15));
  double bounce = anim_detail::numberVar(*obj, "bouncingPower", 5);
  obj->vars["velocity"] = *v;
  obj->vars["velocityX"] = direction < 0 ? -5 : 5;
  obj->vars["velocityRotation"] = game_.util.randomPN() * 7.5;
  setGravityAnimation(obj);
  eng::DisplayObject* raw = obj.get();
  obj->methods["onLanded"] = [this, raw, v, bounce](eng::MethodCall&) {
    if (*v < 0) {
      *v += bounce;
      // The velocity in vars is a falling one by now, so the next throw needs its upward value
      // written back first.
      raw->vars["velocity"] = *v;
      throwObj(*raw);
      if (auto* fx = game_.soundMng.effect("basket")) fx->play();
    }
    return Json();
  };
  throwObj(*obj);
}

void Animations::removeGravityObjs() {
  gravity_.clear();
  // Tells an enterFrame under way that its copied list is out of date.
  ++gravityGeneration_;
}

void Animations::enterFrame() {
  // A landing hook may register, throw or empty the list; walk what was there when the step began.
  auto list = gravity_;
  std::uint64_t generation = gravityGeneration_;
  bool dead = false;
  for (const auto& w : list) {
    // A landing hook emptied the list, so the remaining objects of the copy must not be moved.
    if (generation != gravityGeneration_) return;
    auto o = w.lock();
    if (!o || o->isRemoved()) {
      dead = true;
      continue;
    }
    if (anim_detail::flagVar(*o, "gravityDone")) continue;
    double velocity = anim_detail::numberVar(*o, "velocity", 0);
    // Moves first, then adds 1 to the speed. From -5 the object climbs 15, is back at its start
    // after 11 steps and lands on the 12th, when it would go below.
    o->y += float(velocity);
    o->vars["velocity"] = velocity + 1;
    if (!o->vars.contains("bouncingY") || !o->vars["bouncingY"].is_number())
      o->vars["bouncingY"] = anim_detail::numberVar(*o, "startY", o->y);
    // The floor is fixed at the first step and kept for later throws, so bounces do not drift in
    // height.
    double floorY = o->vars["bouncingY"].get<double>();
    if (o->y > floorY) {
      o->y = float(floorY);
      // Set before the hook runs, because onLanded may throw the object again and clear it; the
      // other order would end the bounce.
      o->vars["gravityDone"] = true;
      if (o->hasMethod("onLanded")) o->call("onLanded");
    }
    // Also applied in the step that lands, so the object still slides and turns once there.
    o->x += float(anim_detail::numberVar(*o, "velocityX", 0));
    o->rotation += float(anim_detail::numberVar(*o, "velocityRotation", 0));
  }
  // Cleans the real list, not the copy, and only after the walk, so entries added by hooks are
  // kept.
  if (dead && generation == gravityGeneration_)
    std::erase_if(gravity_, [](const eng::ObjWeak& w) {
      auto o = w.lock();
      return !o || o->isRemoved();
    });
}

}  // namespace vg
