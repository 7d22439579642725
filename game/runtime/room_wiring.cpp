// Where the room build calls the room services, the goals and the inventory: the one place that
// knows the build's steps, so the services themselves take plain arguments.
#include "game/game.hpp"
#include "game/runtime/props/story_props.hpp"
#include "game/runtime/room_services.hpp"

namespace vg {

namespace {

// Runs fn after whatever the slot held already.
template <class Slot, class Fn>
void roomWiringChain(Slot& slot, Fn fn) {
  slot = [prev = slot, fn](Room& r) {
    if (prev) prev(r);
    fn(r);
  };
}

}  // namespace

void RoomServices::plugIntoRoomBuild() {
  Game* g = &game_;
  addStoryProps(game_);
  auto& helper = game_.baseSceneHelper.slots;
  // Scene helper steps 9, 10 and 13.
  roomWiringChain(helper.titleCard, [g](Room& r) {
    r.mostraTitolo = [g](int id, const std::vector<float>& rgb) { g->roomServices.mostraTitolo(id, rgb); };
  });
  roomWiringChain(helper.sceneNameLabel, [g](Room& r) { g->roomServices.sceneNameLabel(r); });
  roomWiringChain(helper.tutorialsAndSounds, [g](Room& r) {
    r.showTutorial = [g](const std::string& name, bool cond, int button) {
      g->roomServices.showTutorial(name, cond, button);
    };
    r.hideTutorial = [g](std::optional<double> ms) { g->roomServices.hideTutorial(ms); };
    r.looppa = [g](const std::string& name, float v) { g->roomServices.looppa(name, v); };
    r.interrompiSuono = [g](const std::string& name) { g->roomServices.interrompiSuono(name); };
  });
  game_.baseSceneHelper.vibra = [g](int n) { g->roomServices.vibra(n); };

  auto& scene = game_.baseScene.slots;
  // 27: goals and inventory (after the history), and the self-use dispatch.
  roomWiringChain(scene.inventorySelfUse, [g](Room& r) {
    g->goals.init(r);
    r.goals = &g->goals;
    if (r.mainFrame) g->inventory.init(*r.mainFrame, r);
    r.inventory = &g->inventory;
    g->inventory.onCura = [g](const std::string& key) { return g->roomServices.onCura(key); };
  });
  roomWiringChain(scene.specialItem, [g](Room& r) { g->roomServices.buildSpecialItem(r); });
  roomWiringChain(scene.wireButtons, [g](Room& r) { g->roomServices.wireButtons(r); });
  roomWiringChain(scene.stopUnclaimedLoops, [g](Room& r) { g->roomServices.stopUnclaimedLoops(r); });
  roomWiringChain(scene.freeRoomServices, [g](Room& r) {
    g->roomServices.free();
    g->inventory.free();
    g->goals.free();
    r.inventory = nullptr;
    r.goals = nullptr;
  });
}

}  // namespace vg
