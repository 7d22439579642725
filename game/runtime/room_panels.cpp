#include "game/runtime/room_panels.hpp"

#include "game/game.hpp"

namespace vg {

void closeRoomPanels(Game& game) {
  game.settings.hideIfShowed();
  game.aiutini.reset();
  game.tutorial.reset();
  game.plotTwister.reset();
}

}  // namespace vg
