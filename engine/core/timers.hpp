// Timers on the engine clock: delay, iterations, tags; each fires at most once per frame.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/error.hpp"
#include "engine/core/keeper.hpp"

namespace eng {

using TimerId = KeptId;

struct TimerEvent {
  TimerId id;
  int count;  // 1 on the first firing, 2 on the second, ...
};

class Timers {
 public:
  using Fn = std::function<void(const TimerEvent&)>;
  Timers(const Clock& clock, ErrorBoundary& errors) : clock_(clock), errors_(errors), timers_(clock) {}

  // iterations: 1 fires once; 0 or -1 repeat for ever. A delay shorter than a frame
  // still fires only once per frame. `owner`, when given, must be alive for it to fire.
  TimerId performWithDelay(double delayMs, Fn fn, int iterations = 1, std::string tag = {},
                           std::weak_ptr<void> owner = {});
  TimerId after(double delayMs, std::function<void()> fn, std::string tag = {}) {
    return performWithDelay(delayMs, [f = std::move(fn)](const TimerEvent&) { f(); }, 1, std::move(tag));
  }

  void cancel(TimerId id);
  void cancelTag(const std::string& tag);
  void cancelAll();
  void pause(TimerId id);
  void pauseTag(const std::string& tag);
  void pauseAll();
  void resume(TimerId id);
  void resumeTag(const std::string& tag);
  void resumeAll();

  bool exists(TimerId id) const;
  std::size_t live() const;  // timers not cancelled nor finished
  // Ms left until it fires next; -1 when unknown.
  double remaining(TimerId id) const;

  // Runs every timer that fell due at the clock's current time, in due order.
  void update();

 private:
  struct Timer : Kept {
    double delay;
    double due;
    int iterations;
    int count = 0;
    Fn fn;
    std::weak_ptr<void> owner;
    bool hasOwner = false;
    std::uint64_t lastFrame = ~0ull;
  };

  const Clock& clock_;
  ErrorBoundary& errors_;
  Keeper<Timer> timers_;
  std::vector<Timer*> due_;  // reused every frame
};

}  // namespace eng
