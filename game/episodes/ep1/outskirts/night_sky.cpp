#include "game/episodes/ep1/outskirts/night_sky.hpp"

#include "game/foundation/util_color.hpp"
#include "game/game.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

void startSkyCycle(Room& room, float alpha) {
  auto sky = room.obj("cielo");
  if (!sky) return;
  sky->alpha = alpha;
  setFillColor(sky.get(), Json::array({1, 0, 0}));
  eng::TweenParams p;
  p.time = 600000;  // there and back
  p.iterations = -1;
  p.easing = eng::Easing::ContinuousLoop;
  p.set("fill.r", 0.1f).set("fill.g", 1).set("fill.b", 0.2f);
  colorTransition(room.game.engine.transitions, sky.get(), p);
}

}  // namespace vg::ep1
