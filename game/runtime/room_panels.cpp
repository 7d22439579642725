/*
 * Connects the room services to the game's panels through callbacks, and shuts those panels when a
 * room goes. The callbacks hold a plain pointer to the game and read its panels when called, so
 * they reflect the state of that moment.
 */
#include "game/runtime/room_panels.hpp"

#include "game/game.hpp"

namespace vg {

void plugPanels(Game& game) {
  auto& s = game.roomServices.seams;
  Game* g = &game;
  s.showOverlay = [g](const std::string& name, eng::Group& layer) -> eng::ObjPtr {
    return g->tutorial.show(name, layer);
  };
  s.hideOverlay = [g](const eng::ObjPtr& overlay, double delayMs) {
    g->tutorial.nascondi(std::dynamic_pointer_cast<eng::Group>(overlay), delayMs);
  };
  // True while either of the two binding screens shows.
  s.bindingScreenShown = [g] { return g->keyboardSettings.isShowed || g->controllerSettings.isShowed; };
  s.showHints = [g] { g->aiutini.show(); };
  s.openWalkthrough = [g] { g->aiutini.showYT(); };
}

void closeRoomPanels(Game& game) {
  game.settings.hideIfShowed();
  game.aiutini.reset();
  game.tutorial.reset();
  game.plotTwister.reset();
}

}  // namespace vg
