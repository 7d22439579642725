// Transitions (tweens) of float properties on any Tweenable.
//
// A tween belongs to its target: a dead target's tweens are dropped silently. Finishing a tween
// jumps it to its end and runs onComplete; cancelling removes it with no callback.
// Tweens update in creation order.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/easing.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/error.hpp"
#include "engine/core/keeper.hpp"
#include "engine/display/tweenable.hpp"

namespace eng {

using TweenId = KeptId;

constexpr double kDefaultTransitionMs = 500;

struct TweenParams {
  std::vector<std::pair<std::string, float>> props;  // property name -> target (to) or start (from)
  double time = kDefaultTransitionMs;
  double delay = 0;
  int iterations = 1;  // 0 or -1: for ever
  Easing easing = Easing::Linear;
  bool delta = false;  // targets are offsets from the values when the tween starts
  std::string tag;
  std::function<void()> onStart, onComplete, onRepeat, onCancel;

  TweenParams& set(std::string name, float v) {
    props.emplace_back(std::move(name), v);
    return *this;
  }
};

class Transitions {
 public:
  Transitions(const Clock& clock, ErrorBoundary& errors) : clock_(clock), errors_(errors), tweens_(clock) {}

  TweenId to(std::shared_ptr<Tweenable> target, TweenParams p);
  // Starts the properties at the given values and tweens them to their current values.
  TweenId from(std::shared_ptr<Tweenable> target, TweenParams p);

  void cancel(TweenId id);
  void cancel(const Tweenable* target);
  // Cancels the tweens of target that move a property whose name starts with prefix ("fill.").
  void cancelProps(const Tweenable* target, std::string_view prefix);
  // Cancels the tweens of target that move that property ("x", not "xScale") or one of its parts
  // ("fill" takes "fill.r").
  void cancelProperty(const Tweenable* target, std::string_view name);
  void cancelTag(const std::string& tag);
  void cancelAll();
  void pause(TweenId id);
  void pause(const Tweenable* target);
  void pauseTag(const std::string& tag);
  void pauseAll();
  void resume(TweenId id);
  void resume(const Tweenable* target);
  void resumeTag(const std::string& tag);
  void resumeAll();
  // Jumps to the end values and runs onComplete (skipping a cut-scene).
  void finish(TweenId id);

  bool exists(TweenId id) const;
  std::size_t live() const;
  std::size_t liveFor(const Tweenable* target) const;

  void update();

 private:
  struct Prop {
    float* ptr = nullptr;
    std::string name;
    float from = 0, to = 0;
    float given = 0;
  };
  struct Tween : Kept {
    std::weak_ptr<Tweenable> target;
    const Tweenable* raw;
    TweenParams p;
    std::vector<Prop> props;
    bool isFrom = false;
    bool started = false;
    double startAt = 0;  // clock time when the current iteration began (after delay)
    int iteration = 0;
  };
  TweenId add(std::shared_ptr<Tweenable> target, TweenParams p, bool isFrom);
  void begin(Tween& t, const std::shared_ptr<Tweenable>& target);
  void apply(Tween& t, const std::shared_ptr<Tweenable>& target, float progress);
  template <class Pred>
  void kill(Pred pred);

  const Clock& clock_;
  ErrorBoundary& errors_;
  Keeper<Tween> tweens_;
};

}  // namespace eng
