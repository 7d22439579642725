/*
 * Moves float properties of a target over time, from one frame's update to the next. add stores a
 * tween with pointers to the properties; once its delay has passed, update calls begin to fix the
 * start and end values and then apply to write the eased ones. The tween holds its target weakly,
 * so update and finish lock it before they touch those pointers. User callbacks run through
 * errors_ and may cancel or pause tweens, which is why the flags are read again after onStart.
 */
#include "engine/anim/transitions.hpp"

#include <algorithm>

namespace eng {

TweenId Transitions::to(std::shared_ptr<Tweenable> target, TweenParams p) {
  return add(std::move(target), std::move(p), false);
}

TweenId Transitions::from(std::shared_ptr<Tweenable> target, TweenParams p) {
  return add(std::move(target), std::move(p), true);
}

TweenId Transitions::add(std::shared_ptr<Tweenable> target, TweenParams p, bool isFrom) {
  if (!target) return 0;
  auto t = std::make_shared<Tween>();
  t->target = target;
  t->raw = target.get();
  t->isFrom = isFrom;
  t->p = std::move(p);
  t->tag = t->p.tag;
  // Folds the negative "for ever" values into 0, so update needs only one test for an endless
  // tween.
  if (t->p.iterations < 0) t->p.iterations = 0;
  t->props.reserve(t->p.props.size());
  for (auto& [name, v] : t->p.props) {
    float* ptr = target->tweenProperty(name);
    // A name the target does not know is skipped. The tween is still added, even with no
    // properties left, and keeps its timing and callbacks.
    if (!ptr) continue;
    Prop pr;
    pr.ptr = ptr;
    pr.name = name;
    pr.given = v;
    if (isFrom) {
      // The object shows the start values from now on, also during the delay.
      pr.to = *ptr;
      *ptr = t->p.delta ? *ptr + v : v;
    }
    t->props.push_back(std::move(pr));
  }
  if (isFrom && !t->props.empty()) target->tweenChanged();
  t->startAt = clock_.now() + std::max(0.0, t->p.delay);
  return tweens_.add(std::move(t));
}

void Transitions::begin(Tween& t, const std::shared_ptr<Tweenable>&) {
  t.started = true;
  for (auto& pr : t.props) {
    // The start value is read only now, so changes made during the delay count. With delta, a
    // value of 10 and a given 5 end at 15; a from tween keeps the end value that add saved.
    pr.from = *pr.ptr;
    if (!t.isFrom) pr.to = t.p.delta ? pr.from + pr.given : pr.given;
  }
  if (t.p.onStart) errors_.run("transition onStart", t.tag, t.p.onStart);
}

void Transitions::apply(Tween& t, const std::shared_ptr<Tweenable>& target, float progress) {
  const float k = ease(t.p.easing, progress);
  for (auto& pr : t.props) *pr.ptr = pr.from + (pr.to - pr.from) * k;
  if (!t.props.empty()) target->tweenChanged();
}

namespace {
auto byTarget(const Tweenable* target) {
  return [target](const auto& t) { return t.raw == target; };
}
auto resumeShift() {
  // Moves the start by the length of the pause. Started at 1000, paused at 1200 and resumed at
  // 1500, startAt becomes 1300, so 200 ms have still run.
  return [](auto& t, double now) { t.startAt += now - t.pausedAt; };
}
}  // namespace

template <class Pred>
void Transitions::kill(Pred pred) {
  tweens_.cancel(pred, [this](Tween& t) {
    if (t.p.onCancel) errors_.run("transition onCancel", t.tag, t.p.onCancel);
  });
}

void Transitions::cancel(TweenId id) { kill(tweens_.byId(id)); }
void Transitions::cancel(const Tweenable* target) { kill(byTarget(target)); }
void Transitions::cancelProps(const Tweenable* target, std::string_view prefix) {
  // Compares the names the caller gave. One match cancels the whole tween, its other properties
  // included.
  kill([target, prefix](const Tween& t) {
    if (t.raw != target) return false;
    for (const auto& [name, _] : t.p.props)
      if (name.starts_with(prefix)) return true;
    return false;
  });
}
void Transitions::cancelProperty(const Tweenable* target, std::string_view name) {
  kill([target, name](const Tween& t) {
    if (t.raw != target) return false;
    for (const auto& [prop, _] : t.p.props) {
      const std::string_view n = prop;
      // The size test comes first, so the character after the name is read only when n is longer.
      if (n.starts_with(name) && (n.size() == name.size() || n[name.size()] == '.')) return true;
    }
    return false;
  });
}
void Transitions::cancelTag(const std::string& tag) { kill(tweens_.byTag(tag)); }
void Transitions::cancelAll() { kill(tweens_.all()); }

void Transitions::pause(TweenId id) { tweens_.pause(tweens_.byId(id)); }
void Transitions::pause(const Tweenable* target) { tweens_.pause(byTarget(target)); }
void Transitions::pauseTag(const std::string& tag) { tweens_.pause(tweens_.byTag(tag)); }
void Transitions::pauseAll() { tweens_.pause(tweens_.all()); }
void Transitions::resume(TweenId id) { tweens_.resume(tweens_.byId(id), resumeShift()); }
void Transitions::resume(const Tweenable* target) { tweens_.resume(byTarget(target), resumeShift()); }
void Transitions::resumeTag(const std::string& tag) { tweens_.resume(tweens_.byTag(tag), resumeShift()); }
void Transitions::resumeAll() { tweens_.resume(tweens_.all(), resumeShift()); }

void Transitions::finish(TweenId id) {
  std::shared_ptr<Tween> keep = tweens_.share(tweens_.find(id));
  if (!keep) return;
  Keeper<Tween>::Hold hold(tweens_);
  auto target = keep->target.lock();
  if (!target || !target->tweenAlive()) {
    // With the target gone there is nothing to write, and neither onComplete nor onCancel runs.
    tweens_.kill(*keep);
    return;
  }
  if (!keep->started) begin(*keep, target);
  // onStart may have cancelled this tween, and then it must not jump to its end.
  if (keep->dead) return;
  apply(*keep, target, 1);
  tweens_.kill(*keep);
  if (keep->p.onComplete) errors_.run("transition onComplete", keep->tag, keep->p.onComplete);
}

bool Transitions::exists(TweenId id) const { return tweens_.exists(id); }

std::size_t Transitions::live() const { return tweens_.live(); }

std::size_t Transitions::liveFor(const Tweenable* target) const { return tweens_.count(byTarget(target)); }

void Transitions::update() {
  const double now = clock_.now();
  Keeper<Tween>::Hold hold(tweens_);
  // Tweens made by callbacks during this pass wait for the next frame.
  const std::size_t n = tweens_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Tween* t = &tweens_[i];  // stays valid: nothing is freed while the hold lives
    if (t->dead || t->paused) continue;
    std::shared_ptr<Tweenable> target = t->target.lock();
    if (!target || !target->tweenAlive()) {
      tweens_.kill(*t);
      continue;
    }
    if (!t->started) {
      if (now < t->startAt) continue;
      begin(*t, target);
      if (t->dead || t->paused) continue;
    }
    const double time = t->p.time;
    // A tween with no duration counts as complete at once, which also avoids dividing by zero.
    const double progress = time > 0 ? (now - t->startAt) / time : 1.0;
    if (progress < 1) {
      apply(*t, target, float(progress));
      continue;
    }
    apply(*t, target, 1);
    ++t->iteration;
    if (t->p.iterations > 0 && t->iteration >= t->p.iterations) {
      tweens_.kill(*t);
      if (t->p.onComplete) errors_.run("transition onComplete", t->tag, t->p.onComplete);
    } else {
      t->startAt += time;
      // Carries the remainder into the next round: with time 500, startAt 1000 and now 1520, the
      // round starts at 1500. If a whole further round has passed too, as at 2100, it starts at
      // now, so missed rounds are not replayed.
      if (now - t->startAt >= time) t->startAt = now;
      if (t->p.onRepeat) errors_.run("transition onRepeat", t->tag, t->p.onRepeat);
    }
  }
}

}  // namespace eng
