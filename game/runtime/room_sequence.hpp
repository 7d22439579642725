// A room's timed sequence: waits, plain steps and callback-style steps (a walk, a line chain) run
// one after the other without nesting lambdas. The room owns it; teardown drops what is pending.
//   room.sequence().wait(5000).then([&] { ... }).step([&](Hook next) { walkThere(next); }).then(...);
#pragma once
#include <deque>
#include <functional>
#include <memory>

namespace vg {

class Util;
using Hook = std::function<void()>;

class RoomSequence {
 public:
  // A step that calls next (once) when it is over.
  using Step = std::function<void(Hook next)>;
  struct Steps {
    Util* util = nullptr;
    std::deque<Step> queue;
    bool busy = false, pumping = false, cancelled = false;
    unsigned token = 0;
    bool finished() const { return cancelled || (!busy && queue.empty()); }
  };

  explicit RoomSequence(std::shared_ptr<Steps> steps) : s_(std::move(steps)) {}

  // Each call appends a step; a step starts as soon as the one before it is over (at once when
  // nothing is pending).
  RoomSequence& wait(double ms);
  RoomSequence& then(Hook fn);
  RoomSequence& step(Step fn);
  // Drops the pending steps; a running step's completion is ignored.
  void cancel();

 private:
  static void pump(const std::shared_ptr<Steps>& s);
  std::shared_ptr<Steps> s_;
};

}  // namespace vg
