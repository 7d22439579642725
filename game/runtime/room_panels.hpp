// Where the panels over a room meet the runtime: the room services' seams for the tutorial
// overlays, the hints and the binding screens, and what a room's teardown does to the panels (the
// settings panel closes, so its close hook undoes the pause; the hints, the tutorial hand and the
// decision panel stop).
#pragma once

namespace vg {

class Game;

// Once, when the game is built.
void plugPanels(Game& game);
void closeRoomPanels(Game& game);

}  // namespace vg
