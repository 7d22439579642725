// The cave mouth: the bank in front of the cave, reached by boat; the way into the cave and back
// to the landing. Entering it opens the maze's shortcut.
#include "engine/display/display.hpp"
#include "game/episodes/ep1/outskirts/outskirts_rooms.hpp"
#include "game/episodes/ep1/outskirts/swamp_scenery.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace grotta {

constexpr int kCaveMouthLook = 102541;

void openExits(Room& room) {
  room.exit(Edge::Left).to(kScenePalude2);
  room.makeItLimit(room.hotspot("massi"), false, true);
  room.exit("grotta").to(kSceneGrottaDentro).fading();
  // The closed right edge also pointed into the cave: who comes out would walk in beyond the rocks.
  room.exit(Edge::Right).clear();
}

}  // namespace grotta

void fillGrotta(RoomDecl& d, Room& room) {
  using namespace vg::rows;
  using namespace grotta;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY();
  swampBankDecl(d, cx, cy, SwampBank{.cave = true, .bushes = {-200.0f}, .boat = true});
  d.canzone = "grotta";
  d.objs.push_back(invisibleItem(100).at(cx, cy + 20).grp(4).id("grotta"));
  d.objs.push_back(invisibleItem(50).at(cx + 150, *d.squadY).grp(7).id("massi"));

  d.onSceneReady = [&room] {
    room.looppa("palude", 0.5f);
    room.setFlag(kGrottaVisited, 1);
    openExits(room);
  };
  d.onAfterCharacterEntrance = [&room] {
    if (!room.firstTime) return;
    room.startCinematicAndPause();
    room.player().osservaDiSpalle();
    room.sequence().say(kCaveMouthLook).then([&room] { room.endCinematicAndResume(); });
  };
}

}  // namespace vg::ep1
