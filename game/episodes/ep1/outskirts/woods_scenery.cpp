/*
 * Supplies the scenery and the basic setup for rooms in the woods. fillWoodsRoom places Redoz,
 * sets the camera and fills the declaration with the backdrop alone. The lianas and the mist come
 * as separate lists for a room to append, and this has to happen after fillWoodsRoom, which
 * replaces the rows already there.
 */
#include "game/episodes/ep1/outskirts/woods_scenery.hpp"

#include <string>
#include <utility>

#include "engine/display/display.hpp"
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace woods_scenery {

// Without delta, 1 is the angle to reach. The lianas start at -1, so they swing 2 degrees and back
// within ms, the same movement swampLiana gets from a delta of 2.
eng::TweenParams woodsSwing(double ms) {
  eng::TweenParams p;
  p.time = ms;
  p.iterations = -1;
  p.easing = eng::Easing::ContinuousLoop;
  p.set("rotation", 1);
  return p;
}

}  // namespace woods_scenery

std::vector<ObjDef> woodsBackdropRows(float cx, float cy) {
  using namespace vg::rows;
  return {
      img(kSpiaggia + "cielo.png").at(cx, cy).grp(1),
      img(kSpiaggia + "cielo2.png").at(cx, cy).grp(1).id("cielo"),
      prop("stelle").at(cx, cy - 50).grp(1).id("stelle"),
      img(kSpiaggia + "bosco2.png").at(cx, cy).grp(2),
      img(kSpiaggia + "bosco.png").at(cx, cy + 10).grp(3).color(0.5f, 0.5f, 0.5f),
      img("lib/img/scenes/tarnholm/citta/nebbione.png").at(cx, cy + 40).grp(3).alpha(0.95f),
  };
}

std::vector<ObjDef> woodsLianaRows(float cx, float cy, int grp) {
  using namespace vg::rows;
  using namespace woods_scenery;
  std::vector<ObjDef> rows;
  const float xs[] = {cx - 300, cx - 120, cx + 90, cx + 280};
  // i % 2 + 1 alternates the pictures liana1 and liana2. The third liana swings in 3000 ms and the
  // others in 4000, so it drifts out of step and meets them again every 12 s.
  for (int i = 0; i < 4; ++i)
    rows.push_back(img(kSpiaggia + "liana" + std::to_string(i % 2 + 1) + ".png")
                       .at(xs[i], cy - 100)
                       .grp(grp)
                       .anchorY(0)
                       .rotation(-1)
                       .transition(woodsSwing(i == 2 ? 3000 : 4000)));
  return rows;
}

// These rows span layers 4 to 12, on both sides of the characters' layer 6, so part of the mist
// passes behind Redoz and part in front.
std::vector<ObjDef> woodsMistRows(float cx, float cy) {
  using namespace vg::rows;
  return {
      prop("nebbia").at(cx, cy + 20).grp(4).id("nebbia1"),
      prop("nebbia").at(cx, cy + 60).grp(7).id("nebbia2"),
      prop("nebbia").at(cx, cy + 80).grp(9).id("nebbia3").scale(2),
      img("lib/img/scenes/tarnholm/citta/nebbione.png").at(cx, cy).grp(8).color(0, 0, 0).alpha(0.5f),
      prop("lucciole").at(cx, cy).grp(6).id("lucciole1"),
      prop("lucciole").at(cx, cy).grp(9).id("lucciole2").scale(2).extra("count", 10),
      prop("lucciole").at(cx, cy).grp(12).id("lucciole3").scale(4).extra("count", 6),
  };
}

// The speeds come from the caller, but the characters' layer is fixed at 6 here, so the list must
// be laid out for that layer.
void fillWoodsRoom(RoomDecl& d, Room& room, std::vector<float> layersSpeed) {
  const auto& m = room.frame();
  room.party({kRedoz}, m.centerY() + 80, Entrance::Auto);
  d.cameraSettings = steadyCamera(800, 6, std::move(layersSpeed));
  d.objs = woodsBackdropRows(m.centerX(), m.centerY());
}

}  // namespace vg::ep1
