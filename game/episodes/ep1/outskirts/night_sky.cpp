/*
 * Tints a room's sky and keeps the tint moving: startSkyCycle describes the tween, and colorTween
 * passes it to the leaves through the room.
 */
#include "game/episodes/ep1/outskirts/night_sky.hpp"

#include "game/foundation/util_color.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

void startSkyCycle(Room& room, float alpha, double msEachWay) {
  const auto& sky = room.hotspot("cielo");
  sky->alpha = alpha;
  setFillColor(sky.get(), Json::array({1, 0, 0}));
  eng::TweenParams p;
  // One iteration covers both ways, so the default 300000 gives 600000 ms.
  p.time = 2 * msEachWay;
  p.iterations = -1;
  p.easing = eng::Easing::ContinuousLoop;
  p.set("fill.r", 0.1f).set("fill.g", 1).set("fill.b", 0.2f);
  colorTween(room, sky, p);
}

void colorTween(Room& room, const eng::ObjPtr& obj, const eng::TweenParams& p) {
  colorTransition([&room](const eng::ObjPtr& leaf, const eng::TweenParams& q) { room.tween(leaf, q); },
                  obj.get(), p);
}

}  // namespace vg::ep1
