// How the line board and the history panel come and go: their running tweens cancelled, then a
// move to an alpha and a height.
#pragma once
#include <memory>

#include "engine/anim/transitions.hpp"
#include "engine/display/display_object.hpp"

namespace vg {

inline void fadePanelTo(eng::Transitions& tr, const eng::ObjPtr& panel, float alpha, float y, double ms) {
  if (!panel) return;
  tr.cancel(panel.get());
  eng::TweenParams p;
  p.time = ms;
  p.set("alpha", alpha).set("y", y);
  tr.to(panel, std::move(p));
}

}  // namespace vg
