// The pier: the end of the town act's streets; the goal set after the mirror is reached here and
// the way leads on to the end of the pier.
#include "game/episodes/ep1/endless_loop.hpp"
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/north.hpp"
#include "game/episodes/ep1/village/street.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/foundation/util_color.hpp"
#include "game/runtime/goals.hpp"

namespace vg::ep1 {

namespace molo1 {

// The layer is fixed at 4, the one that also holds the street lamp and the gnats, so the glows
// stay with them. Callers choose only the place and the id.
rows::Row glow(float x, float y, const char* id) {
  return roundLight(x, y, 4, id).color(0.8f, 0.5f, 0.2f).alpha(0.5f).scale(1.5f);
}

// Scenery is placed from the view's centre `cy`, and what stands on the ground from the feet line
// `sy`, so moving the feet line carries the floor, crates, nets and lamp along but leaves the sky,
// houses and ropes. The ids corda1 and corda2 are looked up again by swayRopes.
std::vector<ObjDef> rows(float cx, float cy, float sy) {
  using namespace vg::rows;
  // Brightness levels used as tints: a quarter for the floors and the near barrels, half for the
  // far town and the drunkards' picture, three quarters for the houses.
  const float h = 0.5f, q = 0.25f, t = 0.75f;
  std::vector<ObjDef> r = {
      img(kCitta + "molo0.png").at(cx, cy - 20).grp(1).id("molo0"),
      img(kCitta + "nebbiaNera.png").at(cx, cy + 20).grp(1).id("nebbiaNera").xScale(2),
      img(kCitta + "cittaLontana.png").at(cx + 200, cy - 20).grp(1).id("cittaLontana").color(h, h, h),
      prop("sea")
          .at(cx, cy + 40)
          .grp(1)
          .id("sea")
          .extra("fileName", kSpiaggia + "faroPiccoloBg.png")
          .yScale(5)
          .color(0.5f, 0.15f, 0.15f),
      img(kCitta + "case.png").at(cx - 250, cy - 20).grp(2).id("case1").color(t, t, t),
      img(kCitta + "case.png").at(cx + 250, cy - 10).grp(3).id("case2").color(t, t, t),
      glow(cx - 200, sy - 90, "luce1"),
      glow(cx + 220, sy - 100, "luce2"),
      midges(cx - 200, sy - 110, 1, 4, 3),
      midges(cx + 40, sy - 90, 2, 4, 3),
      midges(cx + 260, sy - 120, 3, 4, 3),
      prop("pavimento").at(cx, sy - 10).grp(3).id("pavimento3").color(q, q, q),
      prop("pavimento").at(cx, sy).grp(5).id("pavimento").color(q, q, q),
      img(kCitta + "erba.png").at(cx, sy - 10).grp(5).id("erba"),
      img(kCitta + "pianta.png").at(cx - 420, sy - 40).grp(5).id("pianta1"),
      img(kCitta + "pianta.png").at(cx + 80, sy - 40).grp(5).id("pianta2"),
      img(kCitta + "rete.png")
          .at(cx + 150, sy - 40)
          .grp(5)
          .id("rete")
          .xScale(-1)
          .animation("swirl")
          .intensity(0.004f)
          .extra("speed", 5000),
      img(kCitta + "barili.png").at(cx + 300, sy - 15).grp(5).id("barili"),
      img(kCitta + "casse.png").at(cx - 350, sy - 20).grp(6).id("casse"),
      img(kCitta + "barili.png").at(cx - 120, sy + 25).grp(7).id("barili7").color(q, q, q),
      img(kCitta + "barili3.png").at(cx + 380, sy + 20).grp(7).id("ubriachi").color(h, h, h),
      prop("nebbia").at(cx, cy + 30).grp(3).id("nebbia3"),
      prop("nebbia").at(cx, cy + 50).grp(6).id("nebbia6"),
      prop("nebbia").at(cx, cy + 60).grp(8).id("nebbia8").scale(2),
      rect(4000, 100).at(cx, cy + 70).grp(10).id("bandaNera").fill("gradient").color(0, 0, 0),
      img(kCitta + "corda.png").at(cx - 300, cy - 150).grp(10).id("corda1").xScale(-1),
      img(kCitta + "corda.png").at(cx + 350, cy - 140).grp(10).id("corda2").xScale(-1),
  };
  // streetLamps gives two rows, the lamp and its light, with ids made from the file name. One lamp
  // stands here, so the ids need no suffix as they do in mazeLights.
  for (auto& lamp : streetLamps("lampioniBig", cx - 200, sy - 40, 4)) r.push_back(std::move(lamp));
  return r;
}

// The hanging ropes sway for ever: down, stretched and turned, and back.
void swayRopes(Room& room) {
  for (const char* id : {"corda1", "corda2"}) {
    const auto& rope = room.hotspot(id);
    // Each rope gets its own loop settings, because the target height comes from where that rope
    // hangs: corda1 goes from cy - 150 to cy - 140, corda2 from cy - 140 to cy - 130.
    auto p = endlessLoop(8000);
    // The ropes are mirrored, with an xScale of -1, so the stretched value must be negative too. A
    // target of +1.1 would squeeze them through zero and turn them over.
    p.set("y", rope->y + 10).set("xScale", -1.1f).set("rotation", 5);
    room.tween(rope, std::move(p));
  }
}

}  // namespace molo1

// Only the declaration is filled in here; the callbacks run later. They capture the room by
// reference and none of the local coordinates, so the room must outlive them.
void fillMolo1(RoomDecl& d, Room& room) {
  using namespace molo1;
  const auto& m = room.frame();
  // Both the party and the rows get this same feet line, which keeps the player standing on the
  // floor props. With cy = 160 it is 240.
  const float cx = m.centerX(), cy = m.centerY(), sy = cy + 80;
  d.canzone = "casual";
  room.party({kRedoz}, sy);
  d.cameraSettings = steadyCamera(1000, 6, {0, 0.4f, 0.5f, 0.8f, 0.9f, 1, 1.2f, 1.3f, 1.8f, 2, 0});
  d.objs = rows(cx, cy, sy);
  d.onSceneReady = [&room] {
    room.looppa(kSndOnde.str(), 0.5f);
    room.looppa(kSndGabbiani.str(), 0.5f);
    room.exit(Edge::Right).open();
    // Half brightness, to match the night around him; the tint is applied here because
    // currentCharacter is needed for it.
    setFillColor(room.currentCharacter.get(), Json::array({0.5f, 0.5f, 0.5f}));
    // The ropes are looked up as hotspots, so this must wait until the objects from `d.objs` are
    // in the room.
    swayRopes(room);
  };
  d.onAfterCharacterEntrance = [&room] {
    room.updateConversation(10544, 10545, [&room] { room.goals().setDone(8502); });
  };
}

}  // namespace vg::ep1
