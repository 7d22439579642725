// A room's timed sequence: waits, plain steps and callback-style steps (a walk, a line chain) run
// one after the other without nesting lambdas. The room owns it; teardown drops what is pending.
//   room.sequence().wait(5000).then([&] { ... }).step([&](Hook next) { walkThere(next); }).then(...);
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/transitions.hpp"
#include "engine/display/display_object.hpp"

namespace vg {

class Util;
class Room;
using Hook = std::function<void()>;

class RoomSequence {
 public:
  // A step that calls next (once) when it is over.
  using Step = std::function<void(Hook next)>;
  struct Steps {
    Util* util = nullptr;
    Room* room = nullptr;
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
  // The common steps. Each is over when what it starts is over.
  RoomSequence& say(int from, std::optional<int> to = std::nullopt);  // a chain of lines, skipped
  // who walks to where (speed 1: a walk; shift: stop that far from it).
  RoomSequence& walkTo(const eng::ObjPtr& who, const eng::ObjPtr& where, double speed = 1,
                       std::optional<double> shift = std::nullopt);
  RoomSequence& tween(const eng::ObjPtr& obj, eng::TweenParams p);           // over at its onComplete
  RoomSequence& gesture(const eng::ObjPtr& sprite, const std::string& seq);  // the sequence's end
  // The steps start together; over when the last of them is.
  RoomSequence& together(std::vector<Step> steps);
  // Drops the pending steps; a running step's completion is ignored.
  void cancel();

 private:
  static void pump(const std::shared_ptr<Steps>& s);
  std::shared_ptr<Steps> s_;
};

}  // namespace vg
