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
  d.objs = mazeStreetRows(cx, cy, sy, 5, 9);
  d.objs.push_back(sprite("tenda.png").at(cx + 700, sy - 45).grp(4).id("tenda"));
  for (auto& row : mazeLights(cx, sy, {3, 3}, 3)) d.objs.push_back(std::move(row));
  d.onAfterCharacterEntrance = [&room] {
    room.updateConversation(10512);
    room.startCinematicAndPause();
    room.npc("Guardia2").playSeq("attack");
    runBack(room, room.gameProgress().prevSceneIdx(), 2000);
  };
}

}  // namespace vg::ep1
