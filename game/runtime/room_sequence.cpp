/*
 * Runs a room's steps in order from a shared queue. The builder methods wrap their work in a Step
 * and hand it to step(), which queues it and calls pump(); pump() starts the front step and waits
 * until that step calls its next. The state is shared and the closures capture what they need from
 * it, not the RoomSequence object.
 */
#include "game/runtime/room_sequence.hpp"

#include "game/foundation/util.hpp"
#include "game/runtime/behaviours.hpp"
#include "game/runtime/room.hpp"

namespace vg {

RoomSequence& RoomSequence::wait(double ms) {
  // A copy of the pointer, because the step may run long after this call returns.
  Util* util = s_->util;
  return step([util, ms](Hook next) { util->makeTimer(ms, std::move(next)); });
}

RoomSequence& RoomSequence::then(Hook fn) {
  return step([fn = std::move(fn)](Hook next) {
    if (fn) fn();
    next();
  });
}

RoomSequence& RoomSequence::say(int from, std::optional<int> to) {
  Room* room = s_->room;
  return step([room, from, to](Hook next) { room->updateConversation(from, to, std::move(next)); });
}

RoomSequence& RoomSequence::walkTo(const eng::ObjPtr& who, const eng::ObjPtr& where, double speed,
                                   std::optional<double> shift) {
  Room* room = s_->room;
  return step([room, who, where, speed, shift](Hook next) {
    room->behaviours().moveTo(who, where, speed, std::move(next), shift);
  });
}

RoomSequence& RoomSequence::tween(const eng::ObjPtr& obj, eng::TweenParams p) {
  Room* room = s_->room;
  return step([room, obj, p = std::move(p)](Hook next) mutable {
    auto done = std::move(p.onComplete);
    // The caller's own onComplete runs first, then the sequence goes on.
    p.onComplete = [done = std::move(done), next = std::move(next)] {
      if (done) done();
      next();
    };
    room->tween(obj, std::move(p));
  });
}

RoomSequence& RoomSequence::gesture(const eng::ObjPtr& sprite, const std::string& seq) {
  return step([sprite, seq](Hook next) { sprite->call(seq, eng::Json::array(), std::move(next)); });
}

RoomSequence& RoomSequence::together(std::vector<Step> steps) {
  return step([steps = std::move(steps)](Hook next) {
    // Without steps nothing would count down to zero, so the sequence goes on at once.
    if (steps.empty()) return next();
    auto left = std::make_shared<std::size_t>(steps.size());
    for (const auto& st : steps) {
      // One flag per step: a step that reports twice counts once. With three steps left goes 3, 2,
      // 1, 0, and the last one calls next.
      auto once = std::make_shared<bool>(false);
      st([left, once, next] {
        if (*once) return;
        *once = true;
        if (--*left == 0) next();
      });
    }
  });
}

RoomSequence& RoomSequence::step(Step fn) {
  // Cancelling is final: later calls on the same state are dropped.
  if (s_->cancelled) return *this;
  s_->queue.push_back(std::move(fn));
  pump(s_);
  return *this;
}

void RoomSequence::cancel() {
  s_->cancelled = true;
  s_->queue.clear();
}

void RoomSequence::pump(const std::shared_ptr<Steps>& s) {
  // A step that finishes at once calls back into here; returning keeps the stack flat.
  if (s->pumping) return;  // a step that completed at once: the loop below goes on
  s->pumping = true;
  // Clears the flag on every way out, also when a step throws.
  struct Unpump {
    Steps& s;
    ~Unpump() { s.pumping = false; }
  } unpump{*s};
  while (!s->cancelled && !s->busy && !s->queue.empty()) {
    // Taken off the queue before it runs, since the step itself may append steps or cancel.
    Step st = std::move(s->queue.front());
    s->queue.pop_front();
    s->busy = true;
    // Marks this run. If step 1 calls next again while step 2 runs, token 1 no longer equals 2 and
    // the call is ignored.
    const unsigned token = ++s->token;
    // Weak, so a callback still waiting somewhere does not keep the sequence alive.
    std::weak_ptr<Steps> w = s;
    st([w, token] {
      auto p = w.lock();
      if (!p || p->cancelled || !p->busy || p->token != token) return;
      p->busy = false;
      pump(p);
    });
  }
}

}  // namespace vg
