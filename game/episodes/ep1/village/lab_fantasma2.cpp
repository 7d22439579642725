// The ghost maze's street of doors: five guards, the columns, six doors of which only the third
// leads on; the ghost sailor, seen in the mirror, stands by it and vanishes.
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/maze.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/foundation/util_color.hpp"
#include "game/runtime/personaggi.hpp"

namespace vg::ep1 {

namespace labFantasma2 {

struct Door {
  const char* id;
  float x, w;
};
// Numbered from right to left; only the third leads on.
constexpr Door kDoors[] = {{"porta1", 565, 80},   {"porta2", 325, 50},  {"porta3", 105, 100},
                           {"porta4", -105, 100}, {"porta5", -325, 50}, {"porta6", -555, 60}};

void setUp(Room& room, float sy) {
  room.exit(Edge::Right).open();
  // After a capture or a wrong door both edges lead to the wrong-door room.
  if (!room.firstTime) {
    room.exit(Edge::Left).to(kSceneLabFantasmaOps);
    room.exit(Edge::Right).to(kSceneLabFantasmaOps);
  }
  // Seen in the mirror he vanishes at once: his place by door 3 is the hint.
  mirrorGhost(room, [&room] { room.characters.at("FantasmaMarinaio")->call("fadeOut"); });
  patrol(room,
         {{"Guardia", "colonna1", "colonna4"},
          {"Guardia2", "colonna2", "colonna6"},
          {"Guardia3", "colonna4", "colonna6"},
          {"Guardia4", "colonna5", "colonna8"},
          {"Guardia5", "colonna6", "colonna8"}},
         4, sy - 10, 0.75f, room.sceneIndex(kSceneLabFantasma2));
  setFillColor(room.currentCharacter.get(), Json::array({0.5f, 0.5f, 0.5f}));
  room.onFrameT.push_back([&room] { columnShade(room, columnIds(), 1.0f / 3, 0.4f, true); });
  for (const auto& door : kDoors)
    room.exit(door.id)
        .to(std::string(door.id) == "porta3" ? kSceneLabFantasma3 : kSceneLabFantasmaOps)
        .fading();
}

std::vector<ObjDef> rows(float cx, float cy, float sy) {
  using namespace vg::rows;
  const float h = 0.5f, q = 0.25f;
  auto r = mazeSky(cx, cy, pierBackdrop(cx, cy));
  add(r, {
             mazeHouse(cx - 300, cy, 2, "case1"),
             mazeHouse(cx + 300, cy, 2, "case2"),
             prop("pavimento").at(cx, sy).grp(2).id("pavimento").color(q, q, q),
             img(kCitta + "ponteSotto.png").at(cx - 350, cy).grp(3).id("arcate1").xScale(-1).color(h, h, h),
             img(kCitta + "ponteSotto.png").at(cx + 350, cy).grp(3).id("arcate2").color(h, h, h),
             img(kCitta + "pianta.png").at(cx - 200, sy - 50).grp(3).id("pianta3").color(h, h, h),
             sprite("tenda.png").at(cx + 700, sy - 45).grp(4).id("tenda"),
         });
  add(r, mazeClutter(cx, cy, sy, 4, "pavimento4"));
  add(r, colonnades(cx, sy, 5, {-400, 400}, h));
  r.push_back(frontCrates(cx, sy, 6));
  add(r, mazeLights(cx, sy, {3, 3}, 3));
  add(r, mazeFogAndBand(cx, cy, {5, 2, 7}, 9));
  add(r, columnSpots(cx, sy, 5));
  for (const auto& door : kDoors)
    r.push_back(invisibleItem(door.w).at(cx + door.x, sy - 40).grp(3).id(door.id));
  return r;
}

}  // namespace labFantasma2

void fillLabFantasma2(RoomDecl& d, Room& room) {
  using namespace labFantasma2;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY(), sy = cy + 80;
  room.party({kRedoz}, sy);
  d.charactersDef = std::vector<CharacterPlacement>{
      standing("FantasmaMarinaio", "", cx + 190, sy - 15, -1),
      standing("Guardia", "", cx - 50, sy, 1),
      standing("Guardia2", "", cx - 500, sy, 1),
      standing("Guardia3", "chrGuardia3.png", cx - 300, sy, 1),
      standing("Guardia4", "chrGuardia4.png", cx - 100, sy, 1),
      standing("Guardia5", "chrGuardia5.png", cx + 100, sy, 1),
  };
  d.cameraSettings = steadyCamera(1800, 5, {0, 0.5f, 0.8f, 0.9f, 1, 1.2f, 1.3f, 1.8f, 2, 0});
  d.objs = rows(cx, cy, sy);
  d.onSceneReady = [&room, sy] { setUp(room, sy); };
}

}  // namespace vg::ep1
