/*
 * Fills a swamp bank from a `BonusSpot`: the scenery and the object come first, then the ready
 * callback sets the exit, the walking limit and the hotspot, whose action speaks the lines and
 * unlocks the achievement.
 */
#include "game/episodes/ep1/outskirts/bonus_spot.hpp"

#include "engine/display/display.hpp"
#include "game/episodes/ep1/outskirts/swamp_scenery.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace bonus_spot {

// The achievement comes after the last line, and control returns once the player has turned to the
// front.
void bonusLook(Room& room, const BonusSpot& spot) {
  room.startCinematicAndPause();
  room.player().osservaDiSpalleRimani();
  room.sequence()
      .say(spot.linesFrom, spot.linesTo)
      .step([&room, spot](Hook next) {
        room.unlockAchievement(spot.achievement);
        room.player().vaiDiFronteTotalmente(next);
      })
      .then([&room] { room.endCinematicAndResume(); });
}

}  // namespace bonus_spot

void fillBonusSpot(RoomDecl& d, Room& room, const BonusSpot& spot) {
  using namespace vg::rows;
  using namespace bonus_spot;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY();
  swampBankDecl(d, cx, cy, SwampBank{.cave = false, .bushes = spot.bushes, .boat = true});
  d.objs.push_back(img(spot.image).at(cx, cy + spot.imageDy).grp(6).id("fonte"));
  // `squadY` is read without a check, so it must be set by this point.
  d.objs.push_back(invisibleItem(50).at(cx + 150, *d.squadY).grp(7).id("massi"));

  // The callbacks run after this function has returned, so they hold copies of `spot`.
  d.onSceneReady = [&room, spot] {
    room.exit(Edge::Left).to(kScenePalude3);
    room.makeItLimit(room.hotspot("massi"), false, true);
    OnView v;
    v.action = [&room, spot] { bonusLook(room, spot); };
    v.wrongItems["any"] = WrongItem{spot.wrongFrom, spot.wrongTo};
    room.creaHotspot(room.hotspot("fonte"), v);
  };
}

}  // namespace vg::ep1
