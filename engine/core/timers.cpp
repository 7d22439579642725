#include "engine/core/timers.hpp"

#include <algorithm>

namespace eng {

TimerId Timers::performWithDelay(double delayMs, Fn fn, int iterations, std::string tag,
                                 std::weak_ptr<void> owner) {
  auto t = std::make_shared<Timer>();
  t->id = ++next_;
  t->delay = std::max(0.0, delayMs);
  t->due = clock_.now() + t->delay;
  t->iterations = iterations < 0 ? 0 : iterations;
  t->tag = std::move(tag);
  t->fn = std::move(fn);
  // An owner given as an empty weak_ptr is "no owner"; a given one that dies stops the timer.
  const std::weak_ptr<void> none;
  t->hasOwner = owner.owner_before(none) || none.owner_before(owner);
  t->owner = std::move(owner);
  TimerId id = t->id;
  timers_.push_back(std::move(t));
  return id;
}

Timers::Timer* Timers::find(TimerId id) {
  for (auto& t : timers_)
    if (t->id == id && !t->dead) return t.get();
  return nullptr;
}

const Timers::Timer* Timers::find(TimerId id) const {
  for (auto& t : timers_)
    if (t->id == id && !t->dead) return t.get();
  return nullptr;
}

template <class Pred, class Op>
void Timers::each(Pred p, Op op) {
  for (auto& t : timers_)
    if (!t->dead && p(*t)) op(*t);
  if (!updating_ && anyDead_) {
    std::erase_if(timers_, [](const std::shared_ptr<Timer>& t) { return t->dead; });
    anyDead_ = false;
  }
}

void Timers::cancel(TimerId id) {
  each([id](const Timer& t) { return t.id == id; }, [this](Timer& t) { t.dead = anyDead_ = true; });
}
void Timers::cancelTag(const std::string& tag) {
  each([&](const Timer& t) { return t.tag == tag; }, [this](Timer& t) { t.dead = anyDead_ = true; });
}
void Timers::cancelAll() {
  each([](const Timer&) { return true; }, [this](Timer& t) { t.dead = anyDead_ = true; });
}

void Timers::pause(TimerId id) {
  each([id](const Timer& t) { return t.id == id; },
       [this](Timer& t) {
         if (t.pausedLeft < 0) t.pausedLeft = std::max(0.0, t.due - clock_.now());
       });
}
void Timers::pauseTag(const std::string& tag) {
  each([&](const Timer& t) { return t.tag == tag; },
       [this](Timer& t) {
         if (t.pausedLeft < 0) t.pausedLeft = std::max(0.0, t.due - clock_.now());
       });
}
void Timers::pauseAll() {
  each([](const Timer&) { return true; },
       [this](Timer& t) {
         if (t.pausedLeft < 0) t.pausedLeft = std::max(0.0, t.due - clock_.now());
       });
}

void Timers::resume(TimerId id) {
  each([id](const Timer& t) { return t.id == id; },
       [this](Timer& t) {
         if (t.pausedLeft >= 0) t.due = clock_.now() + t.pausedLeft, t.pausedLeft = -1;
       });
}
void Timers::resumeTag(const std::string& tag) {
  each([&](const Timer& t) { return t.tag == tag; },
       [this](Timer& t) {
         if (t.pausedLeft >= 0) t.due = clock_.now() + t.pausedLeft, t.pausedLeft = -1;
       });
}
void Timers::resumeAll() {
  each([](const Timer&) { return true; },
       [this](Timer& t) {
         if (t.pausedLeft >= 0) t.due = clock_.now() + t.pausedLeft, t.pausedLeft = -1;
       });
}

bool Timers::exists(TimerId id) const { return find(id) != nullptr; }

std::size_t Timers::live() const {
  std::size_t n = 0;
  for (auto& t : timers_) n += t->dead ? 0 : 1;
  return n;
}

double Timers::remaining(TimerId id) const {
  const Timer* t = find(id);
  if (!t) return -1;
  if (t->pausedLeft >= 0) return t->pausedLeft;
  return std::max(0.0, t->due - clock_.now());
}

void Timers::update() {
  if (updating_) return;  // a callback cannot run the timers again
  const double now = clock_.now();
  const std::uint64_t frame = clock_.frame();
  due_.clear();
  for (auto& sp : timers_) {
    Timer& t = *sp;
    if (t.dead || t.pausedLeft >= 0 || t.due > now || t.lastFrame == frame) continue;
    due_.push_back(&t);
  }
  if (due_.empty()) return;
  // Ids grow with creation, so (due, id) is due order then creation order.
  std::sort(due_.begin(), due_.end(), [](const Timer* a, const Timer* b) {
    return a->due != b->due ? a->due < b->due : a->id < b->id;
  });
  updating_ = true;
  // Timers only die (are marked) during the loop; storage is freed after it, so the pointers hold.
  for (Timer* t : due_) {
    if (t->dead || t->pausedLeft >= 0) continue;  // cancelled or paused by an earlier callback
    if (t->hasOwner && t->owner.expired()) {
      t->dead = anyDead_ = true;
      continue;
    }
    t->lastFrame = frame;
    ++t->count;
    if (t->iterations > 0 && t->count >= t->iterations) {
      t->dead = anyDead_ = true;
    } else {
      // Never more than one firing behind, so a short delay does not build a backlog.
      t->due = std::max(t->due + t->delay, now);
    }
    TimerEvent ev{t->id, t->count};
    errors_.run("timer", t->tag, [&] { t->fn(ev); });
  }
  updating_ = false;
  if (anyDead_) {
    std::erase_if(timers_, [](const std::shared_ptr<Timer>& t) { return t->dead; });
    anyDead_ = false;
  }
}

}  // namespace eng
