#include "engine/core/timers.hpp"

#include <algorithm>

namespace eng {

namespace {
// A paused timer keeps what was left of its delay when it was paused.
double leftAtPause(double due, double pausedAt) { return std::max(0.0, due - pausedAt); }
}  // namespace

TimerId Timers::performWithDelay(double delayMs, Fn fn, int iterations, std::string tag,
                                 std::weak_ptr<void> owner) {
  auto t = std::make_shared<Timer>();
  t->delay = std::max(0.0, delayMs);
  t->due = clock_.now() + t->delay;
  t->iterations = iterations < 0 ? 0 : iterations;
  t->tag = std::move(tag);
  t->fn = std::move(fn);
  // An owner given as an empty weak_ptr is "no owner"; a given one that dies stops the timer.
  const std::weak_ptr<void> none;
  t->hasOwner = owner.owner_before(none) || none.owner_before(owner);
  t->owner = std::move(owner);
  return timers_.add(std::move(t));
}

namespace {
auto resumeShift() {
  return [](auto& t, double now) { t.due = now + leftAtPause(t.due, t.pausedAt); };
}
}  // namespace

void Timers::cancel(TimerId id) { timers_.cancel(timers_.byId(id)); }
void Timers::cancelTag(const std::string& tag) { timers_.cancel(timers_.byTag(tag)); }
void Timers::cancelAll() { timers_.cancel(timers_.all()); }
void Timers::pause(TimerId id) { timers_.pause(timers_.byId(id)); }
void Timers::pauseTag(const std::string& tag) { timers_.pause(timers_.byTag(tag)); }
void Timers::pauseAll() { timers_.pause(timers_.all()); }
void Timers::resume(TimerId id) { timers_.resume(timers_.byId(id), resumeShift()); }
void Timers::resumeTag(const std::string& tag) { timers_.resume(timers_.byTag(tag), resumeShift()); }
void Timers::resumeAll() { timers_.resume(timers_.all(), resumeShift()); }

bool Timers::exists(TimerId id) const { return timers_.exists(id); }

std::size_t Timers::live() const { return timers_.live(); }

double Timers::remaining(TimerId id) const {
  const Timer* t = timers_.find(id);
  if (!t) return -1;
  if (t->paused) return leftAtPause(t->due, t->pausedAt);
  return std::max(0.0, t->due - clock_.now());
}

void Timers::update() {
  if (timers_.busy()) return;  // a callback cannot run the timers again
  const double now = clock_.now();
  const std::uint64_t frame = clock_.frame();
  due_.clear();
  for (std::size_t i = 0; i < timers_.size(); ++i) {
    Timer& t = timers_[i];
    if (t.dead || t.paused || t.due > now || t.lastFrame == frame) continue;
    due_.push_back(&t);
  }
  if (due_.empty()) return;
  // Ids grow with creation, so (due, id) is due order then creation order.
  std::sort(due_.begin(), due_.end(), [](const Timer* a, const Timer* b) {
    return a->due != b->due ? a->due < b->due : a->id < b->id;
  });
  // Timers only die (are marked) during the loop; storage is freed after it, so the pointers hold.
  Keeper<Timer>::Hold hold(timers_);
  for (Timer* t : due_) {
    if (t->dead || t->paused) continue;  // cancelled or paused by an earlier callback
    if (t->hasOwner && t->owner.expired()) {
      timers_.kill(*t);
      continue;
    }
    t->lastFrame = frame;
    ++t->count;
    if (t->iterations > 0 && t->count >= t->iterations) {
      timers_.kill(*t);
    } else {
      // Never more than one firing behind, so a short delay does not build a backlog.
      t->due = std::max(t->due + t->delay, now);
    }
    TimerEvent ev{t->id, t->count};
    errors_.run("timer", t->tag, [&] { t->fn(ev); });
  }
}

}  // namespace eng
