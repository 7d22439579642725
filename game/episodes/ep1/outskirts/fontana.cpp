// The spring, at the end of the maze route S, O, N.
#include "game/episodes/ep1/outskirts/bonus_spot.hpp"
#include "game/episodes/ep1/outskirts/outskirts_rooms.hpp"
#include "game/episodes/ep1/outskirts/swamp_scenery.hpp"

namespace vg::ep1 {

void fillFontana(RoomDecl& d, Room& room) {
  fillBonusSpot(d, room,
                BonusSpot{.bushes = {-200.0f},
                          .image = kSpiaggia + "fonte.png",
                          .imageDy = -5,
                          .linesFrom = 102537,
                          .linesTo = 102538,
                          .wrongFrom = 102539,
                          .wrongTo = 102540,
                          .achievement = "410"});
}

}  // namespace vg::ep1
