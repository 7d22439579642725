#include "game/runtime/room_sequence.hpp"

#include "game/foundation/util.hpp"

namespace vg {

RoomSequence& RoomSequence::wait(double ms) {
  Util* util = s_->util;
  return step([util, ms](Hook next) { util->makeTimer(ms, std::move(next)); });
}

RoomSequence& RoomSequence::then(Hook fn) {
  return step([fn = std::move(fn)](Hook next) {
    if (fn) fn();
    next();
  });
}

RoomSequence& RoomSequence::step(Step fn) {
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
  if (s->pumping) return;  // a step that completed at once: the loop below goes on
  s->pumping = true;
  struct Unpump {
    Steps& s;
    ~Unpump() { s.pumping = false; }
  } unpump{*s};
  while (!s->cancelled && !s->busy && !s->queue.empty()) {
    Step st = std::move(s->queue.front());
    s->queue.pop_front();
    s->busy = true;
    const unsigned token = ++s->token;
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
