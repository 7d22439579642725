// The wrong door: two guards wait just inside, catch Redoz as soon as he is in and send him back
// to the room he came from.
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/maze.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/foundation/game_progress.hpp"
#include "game/runtime/personaggi.hpp"

namespace vg::ep1 {

void fillLabFantasmaOps(RoomDecl& d, Room& room) {
  using namespace vg::rows;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY(), sy = cy + 80;
  room.party({kRedoz}, sy);
  d.charactersDef = std::vector<CharacterPlacement>{standing("Guardia", "", cx - 50, sy, -1),
                                                    standing("Guardia2", "", cx - 100, sy, 1)};
  d.cameraSettings = steadyCamera(500, 5, {0, 0.5f, 0.8f, 0.9f, 1, 1.2f, 1.3f, 1.8f, 2, 0});
  const float h = 0.5f, q = 0.25f;
  d.objs = mazeSky(cx, cy, pierBackdrop(cx, cy));
  add(d.objs, {
                  mazeHouse(cx + 250, cy, 2, "case1"),
                  prop("pavimento").at(cx, sy).grp(2).id("pavimento").color(q, q, q),
                  mazeHouse(cx - 300, cy, 3, "case2"),
                  mazeHouse(cx + 120, cy + 10, 3, "case3"),
                  img(kCitta + "pianta.png").at(cx - 200, sy - 50).grp(3).id("pianta3").color(h, h, h),
                  sprite("tenda.png").at(cx + 700, sy - 45).grp(4).id("tenda"),
              });
  // Each block of scenery is appended to what mazeSky began, so the sky has to be assigned first;
  // an assignment further down would drop the rows already added.
  add(d.objs, mazeClutter(cx, cy, sy, 4, "pavimento4"));
  add(d.objs, colonnades(cx, sy, 5, {-400, 400}, h));
  d.objs.push_back(frontCrates(cx, sy, 6));
  add(d.objs, mazeLights(cx, sy, {3, 3}, 3));
  add(d.objs, mazeFogAndBand(cx, cy, {5, 2, 7}, 9));
  d.onAfterCharacterEntrance = [&room] {
    room.updateConversation(10512);
    room.startCinematicAndPause();
    room.npc("Guardia2").playSeq("attack");
    // The previous scene is read when the callback runs, not while the declaration is filled, so
    // Redoz goes back to whichever room he came from.
    runBack(room, room.gameProgress().prevSceneIdx(), 2000);
  };
}

}  // namespace vg::ep1
