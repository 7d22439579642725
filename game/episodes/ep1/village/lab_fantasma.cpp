// The ghost maze's column street: four guards on patrol, columns to hide behind, and the ghost
// sailor who, once seen in the mirror, leads from column to column.
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/maze.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/foundation/util.hpp"
#include "game/foundation/util_color.hpp"
#include "game/runtime/personaggi.hpp"

namespace vg::ep1 {

namespace labFantasma {

// What the guide remembers from frame to frame. ready: it was seen in the mirror or has reached a
// column, and may set off again. passed: Redoz was already to its right when it arrived. done: no
// column lay further on and it has faded out.
struct State {
  bool ready = false, passed = false, done = false;
};

// The guide sets off for the first column ahead of Redoz once he has seen it close by, or at once
// when it arrives after he has passed it.
void guide(Room& room) {
  auto& s = room.state<State>();
  const auto& ghost = room.characters.at("FantasmaMarinaio");
  if (s.done || !s.ready || !(ghost->alpha > 0.2f || s.passed)) return;
  // Both flags drop before the tween starts, so the following frames return early and cannot start
  // a second walk; the tween's end raises ready again.
  s.ready = s.passed = false;
  const float me = room.currentCharacter->x;
  for (const auto& id : columnIds()) {
    const float x = room.hotspot(id)->x;
    // A column up to 20 ahead of Redoz counts as reached. With him at 300, one at 315 is skipped
    // and one at 428 becomes the goal.
    if (x <= me + 20) continue;
    eng::TweenParams p;
    p.delay = 500;
    // 20 ms per unit of the ghost's own distance, not of Redoz's, which keeps its pace even: 128
    // units take 2560 ms.
    p.time = 20 * std::abs(x - ghost->x);
    p.set("x", x);
    // The particles go along, or the guide's way would leave them behind at the start.
    if (auto* e = objExt(ghost))
      if (auto fx = e->effect.lock()) room.tween(fx, p);
    p.onComplete = [&room] {
      auto& st = room.state<State>();
      st.ready = true;
      // Measured on arrival, since Redoz may have walked on in the meantime; if he is ahead, the
      // guide leaves again without waiting to be seen.
      st.passed = room.currentCharacter->x > room.characters.at("FantasmaMarinaio")->x;
    };
    room.tween(ghost, p);
    return;
  }
  // The loop found no column ahead. done makes later frames return early, so the fade is asked for
  // once.
  s.done = true;
  ghost->call("fadeOut");
}

void setUp(Room& room, float sy) {
  room.exit(Edge::Right).open();
  // ready stays false until the mirror has shown the ghost, so guide does nothing before that
  // although it is called from the first frame on.
  mirrorGhost(room, [&room] { room.state<State>().ready = true; });
  patrol(room,
         {{"Guardia", "colonna1", "colonna4"},
          {"Guardia2", "colonna2", "colonna6"},
          {"Guardia4", "colonna5", "colonna8"},
          {"Guardia5", "colonna6", "colonna8"}},
         4, sy - 10, 1, room.sceneIndex(kSceneLabFantasma));
  setFillColor(room.currentCharacter.get(), Json::array({0.5f, 0.5f, 0.5f}));
  room.onFrameT.push_back([&room] {
    columnShade(room, columnIds(), 1.0f / 3, 0.4f, true);
    guide(room);
  });
}

std::vector<ObjDef> rows(float cx, float cy, float sy) {
  using namespace vg::rows;
  // Two greys shared by the scenery, so that neighbouring pictures darken alike.
  const float h = 0.5f, q = 0.25f;
  auto r = mazeSky(cx, cy, img(kSpiaggia + "cielo.png").at(cx, cy).grp(1).id("cielo").color(h, h, h),
                   {img(kSpiaggia + "cielo2.png").at(cx, cy).grp(1).id("cielo2").color(0.85f, 0.5f, 0.5f)});
  add(r, {
             img(kCitta + "ponteGrande.png").at(cx, cy - 30).grp(2).id("ponteGrande").color(h, h, h),
             img(kCitta + "luciPonte.png").at(cx, cy - 30).grp(2).id("luciPonte").alpha(0.5f),
             prop("pavimento").at(cx, sy).grp(2).id("pavimento").color(q, q, q),
             mazeHouse(cx - 300, cy, 3, "case1"),
             mazeHouse(cx + 300, cy, 3, "case2"),
             img(kCitta + "locandaFronte.png").at(cx - 400, cy - 30).grp(4).id("locanda1").color(h, h, h),
             img(kCitta + "locandaFronte.png")
                 .at(cx + 400, cy - 30)
                 .grp(4)
                 .id("locanda2")
                 .xScale(-1)
                 .color(h, h, h),
             img(kCitta + "pali.png").at(cx - 150, sy - 60).grp(4).id("pali").color(h, h, h),
             img(kCitta + "latteria.png").at(cx + 150, cy - 20).grp(4).id("latteria").color(h, h, h),
             img(kCitta + "cartello.png").at(cx + 560, sy - 50).grp(4).id("cartello").color(h, h, h),
         });
  add(r, mazeClutter(cx, cy, sy, 4, "pavimento4"));
  r.push_back(img(kCitta + "panchine.png").at(cx + 40, sy - 20).grp(5).id("panchine").color(h, h, h));
  add(r, colonnades(cx, sy, 5, {-400, 400}, h));
  add(r, mazeLights(cx, sy, {3, 4, 3, 4}, 9));
  add(r, gnats(cx, sy, 9, 4, 6));
  add(r, mazeFogAndBand(cx, cy, {5, 2, 7}, 9));
  add(r, columnSpots(cx, sy, 5));
  return r;
}

}  // namespace labFantasma

void fillLabFantasma(RoomDecl& d, Room& room) {
  using namespace labFantasma;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY(), sy = cy + 80;
  d.canzone = "tensioneLeggera";
  room.party({kRedoz}, sy);
  d.charactersDef = std::vector<CharacterPlacement>{
      standing("FantasmaMarinaio", "", cx - 700, sy - 15, 1),
      standing("Guardia", "", cx - 50, sy, 1),
      standing("Guardia2", "", cx - 500, sy, 1),
      standing("Guardia4", "chrGuardia4.png", cx - 100, sy, 1),
      standing("Guardia5", "chrGuardia5.png", cx + 100, sy, 1),
  };
  d.cameraSettings = steadyCamera(1800, 5, {0, 0.5f, 0.8f, 0.9f, 1, 1.2f, 1.3f, 1.8f, 2, 0});
  d.objs = rows(cx, cy, sy);
  // Deferred because setUp looks up the characters and columns declared above. sy is copied: it is
  // a local that is gone by the time the lambda runs.
  d.onSceneReady = [&room, sy] { setUp(room, sy); };
}

}  // namespace vg::ep1
