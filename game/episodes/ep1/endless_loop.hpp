// The rooms' endless sways, rocks and bobs: to the targets set on it and back, for ever.
#pragma once
#include "engine/anim/transitions.hpp"

namespace vg::ep1 {

// `ms` for each way there and back.
inline eng::TweenParams endlessLoop(double ms) {
  eng::TweenParams p;
  p.time = ms;
  p.iterations = -1;
  p.easing = eng::Easing::ContinuousLoop;
  return p;
}

// Down by `px` and back up within `ms`, for ever.
inline eng::TweenParams endlessBob(double ms, float px) {
  auto p = endlessLoop(ms);
  p.delta = true;
  p.set("y", px);
  return p;
}

}  // namespace vg::ep1
