/*
 * Walks display objects along x towards a target, a fixed number of pixels per room frame. moveTo,
 * walkIn, giraInTondo and follow write a FollowerState and register an entry; the closure that
 * init adds to the room's frame list then runs step, which hands each due entry to stepTowards.
 * Entries are keyed by id and states by address, both through weak pointers, and free must drop
 * them when the room ends. Ghost spots and stairs skip that machinery and append their own
 * closures to the frame list, so they need an open room when called.
 */
#include "game/runtime/behaviours.hpp"

#include <cmath>
#include <cstdio>

#include "game/runtime/camera.hpp"
#include "game/runtime/context.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg {

namespace {

SmartSprite* behavioursSprite(const eng::ObjPtr& o) { return dynamic_cast<SmartSprite*>(o.get()); }

// Only the first layer is asked; null, an object that is no SmartSprite, or one without layers
// counts as having no sequence.
bool behavioursHasSeq(const eng::ObjPtr& o, const std::string& name) {
  auto* s = behavioursSprite(o);
  return s && !s->layers.empty() && s->layers[0] && s->layers[0]->hasSequence(name);
}

// Starts a sequence unless it is the current one (the sequence method of a smart sprite).
void behavioursPlay(const eng::ObjPtr& o, const std::string& name, std::function<void()> cb = {}) {
  if (auto* s = behavioursSprite(o)) s->runSequenceMethod(name, std::move(cb));
}

bool behavioursValid(const eng::ObjPtr& o) { return isDisplayObjValid(o); }

}  // namespace

Behaviours::Behaviours(Runtime& game) : game_(game) {}

Room* Behaviours::room() const { return game_.baseSceneHelper.room().get(); }

// An object without an id is keyed by its address. Two objects with the same id share one entry,
// so entering the second replaces the first; isActive therefore compares the object as well as the
// key.
std::string Behaviours::keyOf(const eng::DisplayObject& obj) {
  if (auto* e = objExt(&obj); e && !e->id.empty()) return e->id;
  char buf[32];
  std::snprintf(buf, sizeof buf, "#%p", static_cast<const void*>(&obj));
  return buf;
}

// The reference stays valid while other states are added, because map nodes do not move, but
// free() ends it. For null the scratch state is wiped on each call, so nothing written to it
// lasts.
FollowerState& Behaviours::follower(const eng::ObjPtr& obj) {
  if (!obj) {
    scratch_ = FollowerState{};
    return scratch_;
  }
  auto& slot = states_[obj.get()];
  if (slot.owner.lock() != obj) {
    // A new object at the address of a dead one starts clean.
    slot.owner = obj;
    slot.st = FollowerState{};
  }
  return slot.st;
}

// Unlike follower(), this creates nothing. A slot whose owner died gives null even if a new object
// now has that address.
const FollowerState* Behaviours::findFollower(const eng::DisplayObject* obj) const {
  auto it = states_.find(obj);
  if (it == states_.end()) return nullptr;
  auto o = it->second.owner.lock();
  return o.get() == obj ? &it->second.st : nullptr;
}

// hasTarget stays true after the target dies, so the weak pointer has to be tested too.
bool Behaviours::hasFollowTarget(const eng::DisplayObject* obj) const {
  const auto* st = findFollower(obj);
  return st && st->hasTarget && !st->toFollow.expired();
}

bool Behaviours::isActive(const eng::DisplayObject* obj) const {
  if (!obj) return false;
  auto it = followers_.find(keyOf(*obj));
  return it != followers_.end() && !it->second.nonSeguire && it->second.obj.lock().get() == obj;
}

// Overwriting the entry also clears nonSeguire, which is how an object stopped by resetFollow gets
// stepped again. obj must not be null.
void Behaviours::enter(const eng::ObjPtr& obj) { followers_[keyOf(*obj)] = Entry{obj, false}; }

void Behaviours::init(Room& r) {
  // The room's list holds this closure and may outlive the Behaviours object; alive_ expires with
  // it, and step() is then not called on a dead this.
  std::weak_ptr<char> alive = alive_;
  r.onFrameT.push_back([this, alive] {
    if (!alive.expired()) step();
  });
}

void Behaviours::free() {
  followers_.clear();
  states_.clear();
  snapshot_.clear();
  mainCharacter.reset();
  isFantasmaVisible = false;
  ++generation_;
}

// The entry is marked rather than erased, and the state is cleared in place, so a reference that
// stepTowards holds still points at a live state when this runs inside a callback.
void Behaviours::resetFollow(const eng::ObjPtr& obj) {
  if (!obj) return;
  if (auto it = followers_.find(keyOf(*obj)); it != followers_.end()) it->second.nonSeguire = true;
  auto& st = follower(obj);
  const std::string turnSeq = st.turnSeq;  // the room's, not the walk's
  st = FollowerState{};
  st.turnSeq = turnSeq;
}

// Order matters: resetFollow wipes the previous walk and its callback first, then the new state is
// filled, and enter re-arms the entry last. An earlier walk that is cut short never runs its
// callback.
void Behaviours::moveTo(const eng::ObjPtr& obj, const eng::ObjPtr& target, std::optional<double> speed,
                        Hook cb, std::optional<double> shift, Hook onIterationStarted) {
  if (!obj) return;
  resetFollow(obj);
  auto& st = follower(obj);
  st.toFollow = target;
  st.hasTarget = static_cast<bool>(target);
  st.moveToSpeed = speed;
  st.moveToShift = shift;
  st.onIterationStarted = std::move(onIterationStarted);
  st.followingDone = false;
  st.movingSpecial = true;
  eng::ObjWeak weak = obj;
  // The walk is reset before cb runs, so cb can start another moveTo on the same object without
  // having it wiped afterwards.
  st.moveToCallBack = [this, weak, cb = std::move(cb)] {
    if (auto o = weak.lock()) resetFollow(o);
    if (cb) cb();
  };
  enter(obj);
}

void Behaviours::walkIn(const eng::ObjPtr& obj, const std::string& side, std::optional<double> speed, Hook cb,
                        std::optional<double> shift) {
  if (!obj) return;
  auto layerPtr = obj->parentShared();
  // The walk's target is the layer itself, so the goal is the layer's absolute x plus shift. With
  // minX 0, side "L" starts at x -50; with maxX 480, the other side starts at 530. If the parent
  // is not a LayerGroup, obj starts from where it stands.
  if (auto* layer = dynamic_cast<LayerGroup*>(layerPtr.get()))
    obj->x = side == "L" ? layer->minX - 50 : layer->maxX + 50;
  moveTo(obj, layerPtr, speed, std::move(cb), shift);
}

// Arrival at one end starts the leg to the other through the moveTo callback. The weak pointers
// let the patrol end by itself: once obj or the next end is gone, nothing is re-armed.
void Behaviours::patrolLeg(const eng::ObjWeak& obj, const eng::ObjWeak& a, const eng::ObjWeak& b,
                           double speed, bool towardsB) {
  auto o = obj.lock();
  auto t = (towardsB ? b : a).lock();
  if (!o || !t) return;
  moveTo(o, t, speed, [this, obj, a, b, speed, towardsB] { patrolLeg(obj, a, b, speed, !towardsB); });
}

void Behaviours::giraInTondo(const eng::ObjPtr& obj, const eng::ObjPtr& a, const eng::ObjPtr& b,
                             std::optional<double> speed) {
  patrolLeg(obj, a, b, speed.value_or(kDefaultSpeed), true);
}

// Differs from moveTo in that it neither resets the state nor sets movingSpecial. Fields not
// assigned here, such as shift and pauseFor, keep their values, and from a fresh state the
// follower sets off again when its target moves away. moveToCallBack runs on every pass that finds
// it arrived.
void Behaviours::follow(const eng::ObjPtr& obj, const eng::ObjPtr& target, FollowOptions o) {
  if (!obj) return;
  enter(obj);
  auto& st = follower(obj);
  st.toFollow = target;
  st.hasTarget = static_cast<bool>(target);
  st.toFollowMargin = o.margin;
  st.pauseFollow = o.pauseFollow;
  st.moveToCallBack = std::move(o.moveToCallBack);
  st.moveToSpeed = o.moveToSpeed;
  st.onIterationStarted = std::move(o.onIterationStarted);
  st.isFollowing = true;
}

void Behaviours::step() {
  // A callback that calls step() again would rebuild snapshot_ while the loop below is reading it.
  if (stepping_) return;
  Room* r = room();
  stepping_ = true;
  // Callbacks may add, remove or re-arm followers, or end the room: walk a snapshot and look
  // each entry up again before it steps.
  snapshot_.clear();
  for (const auto& [key, e] : followers_)
    if (!e.nonSeguire) snapshot_.push_back(Visit{key, e.obj});
  const unsigned gen = generation_;
  // The generation is compared first, so r is not read once free() has run during this pass.
  auto over = [&] { return gen != generation_ || (r && r->tornDown); };
  for (std::size_t i = 0; i < snapshot_.size(); ++i) {
    if (over()) break;
    auto it = followers_.find(snapshot_[i].key);
    if (it == followers_.end() || it->second.nonSeguire) continue;
    auto f = it->second.obj.lock();
    // The key may have been taken over by another object since the snapshot; that one waits for
    // the next pass.
    if (!f || f != snapshot_[i].obj.lock() || !behavioursValid(f)) continue;
    // The hook is copied because it may reset the state that stores it. It runs even while the
    // follower is paused or resting, and a change it makes to pauseFollow counts in this same
    // pass.
    if (auto fn = follower(f).onIterationStarted) {
      fn();
      if (over()) break;
    }
    auto& st = follower(f);
    // A target that was set and has died gives null, and stepTowards then does nothing;
    // mainCharacter serves only followers that had no target.
    auto t = st.hasTarget ? st.toFollow.lock() : mainCharacter.lock();
    if (st.pauseFollow || st.followingDone) continue;
    if (st.pauseFor == 0)
      stepTowards(f, st, t);
    else
      --st.pauseFor;
  }
  stepping_ = false;
}

// Picks a direction d of -1, 0 or 1 from absolute positions, then moves the local x by d times the
// speed. A d of 0 means arrived: the object stands, rests and runs its callback.
void Behaviours::stepTowards(const eng::ObjPtr& f, FollowerState& st, const eng::ObjPtr& t) {
  if (!behavioursValid(f) || !behavioursValid(t)) return;
  const double s = st.moveToShift.value_or(0);
  if (!st.toFollowMargin) st.toFollowMargin = kDefaultMargin;
  const double m = *st.toFollowMargin;
  const double fx = getAbsoluteX(*f), tx = getAbsoluteX(*t), g = tx + s;
  const double dist = std::abs(fx - g);
  int d = 0;
  // Three bands around the goal. With margin 50, closer than 40 px backs away from the target, 40
  // up to 50 stands, and farther approaches. With the default 10 the first band is empty, so it
  // never backs away.
  if (dist < m - 10)
    d = fx < tx ? -1 : 1;
  else if (dist < m)
    d = 0;
  else
    d = fx < g ? 1 : fx > g ? -1 : 0;
  if (Room* r = room()) {
    auto limL = r->obj("limitL"), limR = r->obj("limitR");
    if (behavioursValid(limL) && behavioursValid(limR)) {
      const double lx = getAbsoluteX(*limL), rx = getAbsoluteX(*limR);
      // The room's limits stop a walk only when the goal lies between them; a goal outside lets
      // the object walk past. With margin 10, heading right within 2.5 px of limitR gives d 0,
      // which counts as arrival and runs the callback.
      if (g > lx && g < rx) {
        if (d > 0 && std::abs(fx - rx) < m / 4) d = 0;
        if (d < 0 && std::abs(fx - lx) < m / 4) d = 0;
      }
    }
  }
  const double v = st.moveToSpeed.value_or(kDefaultSpeed);
  if (d != 0) {
    const double nx = f->x + d * v;
    // A step that lands within 1 px of the target's own x keeps the present facing.
    if (std::abs(nx - t->x) > 1) {
      // With a turn sequence the flip waits for its end, and the return below holds the object in
      // place meanwhile. Without one it flips at once. The absolute value keeps the size: scale
      // -0.8 with d 1 becomes 0.8.
      if (behavioursHasSeq(f, "turn")) {
        if ((f->xScale > 0 && d < 0) || (f->xScale < 0 && d > 0)) {
          eng::ObjWeak weak = f;
          behavioursPlay(f, "turn", [weak, d] {
            auto o = weak.lock();
            if (!o) return;
            behavioursPlay(o, "stay");
            o->xScale = static_cast<float>(d) * std::abs(o->xScale);
          });
        }
        auto* sp = behavioursSprite(f);
        const std::string cur = sp ? sp->currSeq() : std::string();
        if ((sp && cur == sp->seqFor("turn")) || (!st.turnSeq.empty() && cur == st.turnSeq)) return;
      } else {
        f->xScale = static_cast<float>(d) * std::abs(f->xScale);
      }
    }
    f->x = static_cast<float>(nx);
    // The default speed of 2 walks; 3 or more runs.
    behavioursPlay(f, v < 3 ? "walk" : "run");
  } else {
    behavioursPlay(f, "stay");
    // The cast truncates before the multiplication, so the rest is a whole number of tens of
    // frames, at least 30. step() counts it down and moves the object again on the pass after it
    // reaches 0.
    st.pauseFor = static_cast<int>(game_.engine.random.range(3, 5)) * 10;
    if (st.movingSpecial) {
      st.followingDone = true;
      st.movingSpecial = false;
    }
    // Called through a copy, since moveTo's callback resets the state that holds the original.
    if (auto cb = st.moveToCallBack) {
      st.pauseFor = 0;
      cb();  // may re-arm this follower or end the room: st is not touched after it
    }
  }
}

// The object's fadeOut method and the frame closure share one Spot. It holds weak pointers, so the
// closure stored in obj does not keep obj alive.
void Behaviours::fantasmaSpot(const eng::ObjPtr& obj) {
  Room* r = room();
  if (!r || !obj) return;
  struct Spot {
    eng::ObjWeak obj;
    std::weak_ptr<eng::Emitter> effect;
    eng::ObjWeak mirror;
    bool done = false;
  };
  auto spot = std::make_shared<Spot>();
  spot->obj = obj;
  // The mirror is taken once, here; a later change of specialItem is not noticed.
  spot->mirror = r->specialItem;
  if (auto* parent = obj->parent()) {
    if (auto fx = game_.effects.createEffect(parent, "spirit2")) {
      fx->x = obj->x;
      fx->y = obj->y;
      fx->alpha = 0.8f;
      spot->effect = fx;
      ensureObjExt(*obj).effect = fx;
    }
  }
  obj->alpha = 0;
  Runtime* g = &game_;
  obj->methods["fadeOut"] = [g, spot](eng::MethodCall&) -> Json {
    if (auto fx = spot->effect.lock()) fx->stop();
    // Ends the frame closure's writes to alpha, which would otherwise override the tween below.
    // The tween is relative, so -alpha brings the opacity to 0.
    spot->done = true;
    if (auto o = spot->obj.lock()) {
      o->vars["done"] = true;
      eng::TweenParams p;
      p.delta = true;
      p.set("alpha", -o->alpha).set("x", 10).set("y", -10);
      g->engine.transitions.to(o, std::move(p));
    }
    g->behaviours.isFantasmaVisible = false;
    return nullptr;
  };
  std::weak_ptr<Room> roomWeak = g->baseSceneHelper.room();
  r->onFrameT.push_back([g, spot, roomWeak] {
    auto rr = roomWeak.lock();
    auto o = spot->obj.lock();
    if (!rr || rr->tornDown || spot->done || !isDisplayObjValid(o)) return;
    auto& self = g->behaviours;
    auto mirror = spot->mirror.lock();
    float alpha = 0;
    bool inSight = false;
    if (mirror && !mirror->isRemoved() && mirror->isVisible && mirror->alpha > 0) {
      const double d = std::abs(getAbsoluteX(*o) - getAbsoluteX(*mirror));
      // At 25 px the opacity is 75 / 150 = 0.5, at 0 px about 0.67, and from 100 px on it is 0.
      alpha = std::max(0.0f, static_cast<float>((100 - d) / 150));
      // The distance decides: the opacity at 32.5 px falls just short of 0.45 in floats.
      inSight = d <= kRevealDistance;
    }
    o->alpha = alpha;
    auto visibleHook = o->methods.find("onFantasmaVisible");
    // The flag makes the hook fire once per appearance. It is cleared only at opacity 0.1 or less,
    // about 85 px away, so small moves around the reveal distance do not fire it again.
    if (inSight && visibleHook != o->methods.end() && visibleHook->second && !self.isFantasmaVisible) {
      self.isFantasmaVisible = true;
      auto hook = visibleHook->second;  // the room clears its hook inside it
      eng::ObjPtr redoz;
      if (auto it = rr->characters.find(kRedoz); it != rr->characters.end()) redoz = it->second;
      auto reveal = [hook, o, redoz] {
        if (auto* c = character(redoz)) c->osserva(o);
        eng::MethodCall call;
        hook(call);
      };
      if (redoz && std::abs(getAbsoluteX(*redoz) - getAbsoluteX(*o)) < 20) {
        g->joystick.paused = true;
        g->walker.paused = true;
        eng::TweenParams p;
        p.delta = true;
        p.set("x", 30);
        // The effect's tween is started before onComplete is set, so only the object's tween calls
        // reveal.
        if (auto fx = spot->effect.lock()) g->engine.transitions.to(fx, p);
        // Control comes back before the hook, so a cinematic the hook starts keeps it.
        p.onComplete = [g, reveal] {
          g->joystick.paused = false;
          g->walker.paused = false;
          reveal();
        };
        g->engine.transitions.to(o, std::move(p));
      } else {
        reveal();
      }
    } else if (alpha <= 0.1f) {
      self.isFantasmaVisible = false;
      auto hiding = o->methods.find("onFantasmaHiding");
      if (hiding != o->methods.end() && hiding->second) {
        // This hook runs on every pass while the spot is hidden, not just on the change.
        auto fn = hiding->second;
        eng::MethodCall call;
        fn(call);
      }
    }
  });
}

// Adds a closure that sets the current character's y near the room's edges for as long as the room
// lasts; the fourth argument is ignored.
void Behaviours::setScala(bool left, bool right, bool down, bool) {
  Room* r = room();
  if (!r) return;
  std::weak_ptr<Room> roomWeak = game_.baseSceneHelper.room();
  r->onFrameT.push_back([roomWeak, left, right, down] {
    auto rr = roomWeak.lock();
    if (!rr || rr->tornDown) return;
    auto limL = rr->obj("limitL"), limR = rr->obj("limitR");
    if (!isDisplayObjValid(limL) || !isDisplayObjValid(limR)) return;
    const double sy = rr->decl.squadY.value_or(0);
    for (const auto& [id, ch] : rr->characters) {
      if (!ch || !ch->vars.value("isCurrentCharacter", false)) continue;
      if (!(ch->x + 30 > limL->x)) continue;
      const double dL = getAbsoluteX(*limL) - getAbsoluteX(*ch);
      const double dR = getAbsoluteX(*limR) - getAbsoluteX(*ch);
      // Slope of one in three, meeting the floor at 150 px from the edge. With squadY 200 and down
      // set, 150 px gives 200 + 50 - 50 = 200 and 30 px gives 240; without down, 30 px gives 160.
      auto at = [&](double d) { return down ? sy + 50 - std::abs(d) / 3 : sy - 50 + std::abs(d) / 3; };
      double y = sy;
      if (left && dL > -150)
        y = at(dL);
      else if (right && dR < 150)
        y = at(dR);
      ch->y = static_cast<float>(y);
    }
  });
}

// Replaces the whole onView record, so whatever obj had there before is dropped.
void Behaviours::portaChiusa(const eng::ObjPtr& obj) {
  if (!obj) return;
  OnView v;
  v.descr = 421;
  v.animatedAction = "apri";
  v.suono = "portaChiusa";
  v.suonoDelay = 0;
  ensureObjExt(*obj).onView = v;
}

void Behaviours::portaApribile(const eng::ObjPtr& obj) {
  if (!obj) return;
  auto& ext = ensureObjExt(*obj);
  // Read before the record is replaced below; the action passes it back to setChangeSceneToIdx
  // once the door is used. Without an index the door only plays its sequence.
  const std::optional<int> idx = ext.onView ? ext.onView->changeSceneToIdx : std::nullopt;
  OnView v;
  v.animatedAction = "apri";
  eng::ObjWeak weak = obj;
  Runtime* g = &game_;
  v.action = [g, weak, idx] {
    auto o = weak.lock();
    if (!o) return;
    behavioursPlay(o, "apri");
    if (idx) g->baseSceneHelper.setChangeSceneToIdx(o, *idx, false);
  };
  ext.onView = v;
}

}  // namespace vg
