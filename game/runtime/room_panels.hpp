// What a room's teardown does to the panels drawn over it: the settings panel closes (its close
// hook undoes the pause), and the hints, the tutorial hand and the decision panel stop.
#pragma once

namespace vg {

class Game;

void closeRoomPanels(Game& game);

}  // namespace vg
