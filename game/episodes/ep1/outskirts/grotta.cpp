// The cave mouth: the bank in front of the cave, reached by boat; the way into the cave and back
// to the landing. Entering it opens the maze's shortcut.
#include "game/episodes/ep1/outskirts/outskirts_rooms.hpp"
#include "game/episodes/ep1/outskirts/swamp_scenery.hpp"
#include "game/game.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace {

constexpr int kCaveMouthLook = 102541;

void grottaOpenExits(Room& room) {
  auto& helper = room.baseSceneHelper();
  auto& nav = room.navigator();
  if (auto idx = nav.getIdx("citta.palude2")) helper.setChangeSceneToIdx(room.obj("limitL"), *idx, false);
  room.makeItLimit(room.obj("massi"), false, true);
  if (auto idx = nav.getIdx("citta.grottaDentro"))
    helper.setChangeSceneToIdx(room.obj("grotta"), *idx, false);
  if (auto* e = objExt(room.obj("grotta"))) e->transizioneInUscita = true;
  // The closed right edge also pointed into the cave: who comes out would walk in beyond the rocks.
  helper.clearChangeSceneToIdx(room.obj("limitR"));
}

}  // namespace

void fillGrotta(RoomDecl& d, Room& room) {
  using namespace vg::rows;
  const auto& m = room.game.engine.display.metrics;
  const float cx = m.centerX(), cy = m.centerY();
  swampBankDecl(d, cx, cy, SwampBank{.cave = true, .bushes = {-200.0f}, .boat = true});
  d.canzone = "grotta";
  d.objs.push_back(invisibleItem(100).at(cx, cy + 20).grp(4).id("grotta"));
  d.objs.push_back(invisibleItem(50).at(cx + 150, *d.squadY).grp(7).id("massi"));

  d.onSceneReady = [&room] {
    room.looppa("palude", 0.5f);
    room.gameProgress().setVar("grottaVisited", 1);
    grottaOpenExits(room);
  };
  d.onAfterCharacterEntrance = [&room] {
    if (!room.firstTime) return;
    room.startCinematicAndPause();
    if (auto* c = character(room.currentCharacter)) c->osservaDiSpalle();
    room.sequence()
        .step([&room](Hook next) { room.updateConversation(kCaveMouthLook, std::nullopt, next); })
        .then([&room] { room.endCinematicAndResume(); });
  };
}

}  // namespace vg::ep1
