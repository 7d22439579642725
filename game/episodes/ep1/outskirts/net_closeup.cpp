/*
 * Declares the pictures of a close-up and animates them. A room adds the rows from netCloseUpRows
 * to its own, and playNetCloseUp later finds three of them by id, so they must be in place first
 * and on the same layer. The pictures keep their final scale, place and alpha afterwards; only the
 * layer is hidden.
 */
#include "game/episodes/ep1/outskirts/net_closeup.hpp"

#include "engine/display/display.hpp"
#include "game/episodes/ep1/outskirts/swamp_scenery.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace net_closeup {

constexpr double kNetGrowMs = 1500, kNetClearMs = 3000, kNetSlideMs = 1500;
constexpr float kNetStartScale = 0.85f, kNetCatchTurn = -15;

}  // namespace net_closeup

std::vector<ObjDef> netCloseUpRows(float cx, float cy, int layer, const std::string& catchImg) {
  using namespace vg::rows;
  using namespace net_closeup;
  const std::string dir = kSpiaggia;
  return {
      img(dir + "retinone1.png").at(cx, cy).grp(layer),
      img(dir + "retinone2.png").at(cx - 40, cy).grp(layer).scale(kNetStartScale).id("retinone"),
      img(catchImg)
          .at(cx, cy)
          .grp(layer)
          .scale(kNetStartScale)
          .rotation(kNetCatchTurn)
          .id("retinoneBottiglione"),
      img(dir + "retinone1.png").at(cx, cy).grp(layer).alpha(0.95f).id("retinoneAcqua"),
  };
}

void playNetCloseUp(Room& room, int layer, Hook onSlid) {
  using namespace net_closeup;
  const float cx = room.frame().centerX();
  auto grp = room.getGrp(layer);
  grp->isVisible = true;
  room.play(kSndSchizzi);
  auto net = room.hotspot("retinone"), caught = room.hotspot("retinoneBottiglione"),
       water = room.hotspot("retinoneAcqua");
  for (const auto& o : {net, caught}) {
    eng::TweenParams grow;
    grow.time = kNetGrowMs;
    grow.set("xScale", 1).set("yScale", 1);
    if (o == caught) grow.set("rotation", 0);
    room.tween(o, std::move(grow));
    eng::TweenParams slide;
    slide.time = kNetSlideMs;
    // The slide starts at 1510 ms, just after the growth ends, and finishes at 3010, just after
    // the water has cleared at 3000.
    slide.delay = kNetGrowMs + 10;
    slide.set("x", cx - 300);
    // Only the net carries the completion, so onSlid runs once, not once per picture.
    if (o == net) {
      std::weak_ptr<LayerGroup> weak = grp;
      slide.onComplete = [weak, onSlid] {
        if (auto g = weak.lock()) g->isVisible = false;
        if (onSlid) onSlid();
      };
    }
    room.tween(o, std::move(slide));
  }
  eng::TweenParams clear;
  clear.time = kNetClearMs;
  clear.set("alpha", 0);
  room.tween(water, std::move(clear));
}

}  // namespace vg::ep1
