#include "game/episodes/ep1/outskirts/bonus_spot.hpp"

#include "game/episodes/ep1/outskirts/swamp_scenery.hpp"
#include "game/game.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace {

void bonusLook(Room& room, const BonusSpot& spot) {
  room.startCinematicAndPause();
  if (auto* c = character(room.currentCharacter)) c->osservaDiSpalleRimani();
  room.sequence()
      .step([&room, spot](Hook next) { room.updateConversation(spot.linesFrom, spot.linesTo, next); })
      .step([&room, spot](Hook next) {
        room.unlockAchievement(spot.achievement);
        if (auto* c = character(room.currentCharacter))
          c->vaiDiFronteTotalmente(next);
        else
          next();
      })
      .then([&room] { room.endCinematicAndResume(); });
}

}  // namespace

void fillBonusSpot(RoomDecl& d, Room& room, const BonusSpot& spot) {
  using namespace vg::rows;
  const auto& m = room.game.engine.display.metrics;
  const float cx = m.centerX(), cy = m.centerY();
  swampBankDecl(d, cx, cy, SwampBank{.cave = false, .bushes = spot.bushes, .boat = true});
  d.objs.push_back(img(spot.image).at(cx, cy + spot.imageDy).grp(6).id("fonte"));
  d.objs.push_back(invisibleItem(50).at(cx + 150, *d.squadY).grp(7).id("massi"));

  d.onSceneReady = [&room, spot] {
    if (auto idx = room.navigator().getIdx("citta.palude3"))
      room.baseSceneHelper().setChangeSceneToIdx(room.obj("limitL"), *idx, false);
    room.makeItLimit(room.obj("massi"), false, true);
    OnView v;
    v.action = [&room, spot] { bonusLook(room, spot); };
    v.wrongItems["any"] = WrongItem{spot.wrongFrom, spot.wrongTo};
    room.creaHotspot(room.obj("fonte"), v);
  };
}

}  // namespace vg::ep1
