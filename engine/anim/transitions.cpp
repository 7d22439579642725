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
  t->id = ++next_;
  t->target = target;
  t->raw = target.get();
  t->isFrom = isFrom;
  t->p = std::move(p);
  if (t->p.iterations < 0) t->p.iterations = 0;
  t->props.reserve(t->p.props.size());
  for (auto& [name, v] : t->p.props) {
    float* ptr = target->tweenProperty(name);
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
  TweenId id = t->id;
  tweens_.push_back(std::move(t));
  return id;
}

void Transitions::begin(Tween& t, const std::shared_ptr<Tweenable>&) {
  t.started = true;
  for (auto& pr : t.props) {
    pr.from = *pr.ptr;
    if (!t.isFrom) pr.to = t.p.delta ? pr.from + pr.given : pr.given;
  }
  if (t.p.onStart) errors_.run("transition onStart", t.p.tag, t.p.onStart);
}

void Transitions::apply(Tween& t, const std::shared_ptr<Tweenable>& target, float progress) {
  const float k = ease(t.p.easing, progress);
  for (auto& pr : t.props) *pr.ptr = pr.from + (pr.to - pr.from) * k;
  if (!t.props.empty()) target->tweenChanged();
}

void Transitions::compact() {
  if (depth_ > 0 || !anyDead_) return;
  std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return t->dead; });
  anyDead_ = false;
}

Transitions::Tween* Transitions::find(TweenId id) {
  for (auto& t : tweens_)
    if (t->id == id && !t->dead) return t.get();
  return nullptr;
}

template <class Pred, class Op>
void Transitions::each(Pred pred, Op op) {
  ++depth_;
  // By index: callbacks may add tweens while we walk.
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    std::shared_ptr<Tween> keep = tweens_[i];
    if (!keep->dead && pred(*keep)) op(*keep);
  }
  --depth_;
  compact();
}

namespace {
auto kill(bool& anyDead, ErrorBoundary& errors) {
  return [&anyDead, &errors](auto& t) {
    t.dead = anyDead = true;
    if (t.p.onCancel) errors.run("transition onCancel", t.p.tag, t.p.onCancel);
  };
}
}  // namespace

void Transitions::cancel(TweenId id) {
  each([id](const Tween& t) { return t.id == id; }, kill(anyDead_, errors_));
}
void Transitions::cancel(const Tweenable* target) {
  each([target](const Tween& t) { return t.raw == target; }, kill(anyDead_, errors_));
}
void Transitions::cancelProps(const Tweenable* target, std::string_view prefix) {
  auto moves = [target, prefix](const Tween& t) {
    if (t.raw != target) return false;
    for (const auto& [name, _] : t.p.props)
      if (name.starts_with(prefix)) return true;
    return false;
  };
  each(moves, kill(anyDead_, errors_));
}
void Transitions::cancelTag(const std::string& tag) {
  each([&tag](const Tween& t) { return t.p.tag == tag; }, kill(anyDead_, errors_));
}
void Transitions::cancelAll() {
  each([](const Tween&) { return true; }, kill(anyDead_, errors_));
}

namespace {
auto pauser(const Clock& clock) {
  return [&clock](auto& t) {
    if (!t.paused) t.paused = true, t.pausedAt = clock.now();
  };
}
auto resumer(const Clock& clock) {
  return [&clock](auto& t) {
    if (t.paused) t.paused = false, t.startAt += clock.now() - t.pausedAt;
  };
}
}  // namespace

void Transitions::pause(TweenId id) {
  each([id](const Tween& t) { return t.id == id; }, pauser(clock_));
}
void Transitions::pause(const Tweenable* target) {
  each([target](const Tween& t) { return t.raw == target; }, pauser(clock_));
}
void Transitions::pauseTag(const std::string& tag) {
  each([&tag](const Tween& t) { return t.p.tag == tag; }, pauser(clock_));
}
void Transitions::pauseAll() {
  each([](const Tween&) { return true; }, pauser(clock_));
}
void Transitions::resume(TweenId id) {
  each([id](const Tween& t) { return t.id == id; }, resumer(clock_));
}
void Transitions::resume(const Tweenable* target) {
  each([target](const Tween& t) { return t.raw == target; }, resumer(clock_));
}
void Transitions::resumeTag(const std::string& tag) {
  each([&tag](const Tween& t) { return t.p.tag == tag; }, resumer(clock_));
}
void Transitions::resumeAll() {
  each([](const Tween&) { return true; }, resumer(clock_));
}

void Transitions::finish(TweenId id) {
  Tween* raw = find(id);
  if (!raw) return;
  std::shared_ptr<Tween> keep;
  for (auto& t : tweens_)
    if (t.get() == raw) keep = t;
  ++depth_;
  auto target = keep->target.lock();
  if (!target || !target->tweenAlive()) {
    keep->dead = anyDead_ = true;
  } else {
    if (!keep->started) begin(*keep, target);
    if (!keep->dead) {
      apply(*keep, target, 1);
      keep->dead = anyDead_ = true;
      if (keep->p.onComplete) errors_.run("transition onComplete", keep->p.tag, keep->p.onComplete);
    }
  }
  --depth_;
  compact();
}

bool Transitions::exists(TweenId id) const {
  for (auto& t : tweens_)
    if (t->id == id && !t->dead) return true;
  return false;
}

std::size_t Transitions::live() const {
  std::size_t n = 0;
  for (auto& t : tweens_) n += t->dead ? 0 : 1;
  return n;
}

std::size_t Transitions::liveFor(const Tweenable* target) const {
  std::size_t n = 0;
  for (auto& t : tweens_) n += (!t->dead && t->raw == target) ? 1 : 0;
  return n;
}

void Transitions::update() {
  const double now = clock_.now();
  ++depth_;
  // Tweens made by callbacks during this pass wait for the next frame.
  const std::size_t n = tweens_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Tween* t = tweens_[i].get();  // stays valid: nothing is freed while depth_ > 0
    if (t->dead || t->paused) continue;
    std::shared_ptr<Tweenable> target = t->target.lock();
    if (!target || !target->tweenAlive()) {
      t->dead = anyDead_ = true;
      continue;
    }
    if (!t->started) {
      if (now < t->startAt) continue;
      begin(*t, target);
      if (t->dead || t->paused) continue;
    }
    const double time = t->p.time;
    const double progress = time > 0 ? (now - t->startAt) / time : 1.0;
    if (progress < 1) {
      apply(*t, target, float(progress));
      continue;
    }
    apply(*t, target, 1);
    ++t->iteration;
    if (t->p.iterations > 0 && t->iteration >= t->p.iterations) {
      t->dead = anyDead_ = true;
      if (t->p.onComplete) errors_.run("transition onComplete", t->p.tag, t->p.onComplete);
    } else {
      t->startAt += time;
      if (now - t->startAt >= time) t->startAt = now;
      if (t->p.onRepeat) errors_.run("transition onRepeat", t->p.tag, t->p.onRepeat);
    }
  }
  --depth_;
  compact();
}

}  // namespace eng
