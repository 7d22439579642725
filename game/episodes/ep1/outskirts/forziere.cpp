// The chest, at the end of the maze route E, E, S, O.
#include "game/episodes/ep1/outskirts/bonus_spot.hpp"
#include "game/episodes/ep1/outskirts/outskirts_rooms.hpp"
#include "game/episodes/ep1/outskirts/swamp_scenery.hpp"

namespace vg::ep1 {

void fillForziere(RoomDecl& d, Room& room) {
  fillBonusSpot(d, room,
                BonusSpot{.bushes = {-200.0f, 0.0f, 200.0f},
                          .image = kSpiaggia + "forziere.png",
                          .imageDy = 45,
                          .linesFrom = 102532,
                          .linesTo = 102535,
                          .wrongFrom = 102536,
                          .wrongTo = 102536,
                          .achievement = "411"});
}

}  // namespace vg::ep1
