// Where the room build and the room API meet the room services, the goals and the inventory: the
// set-up phase that starts them, the teardown that frees them, and the room operations they serve.
#include "game/runtime/context.hpp"
#include "game/runtime/room.hpp"
#include "game/runtime/room_services.hpp"

namespace vg {

void RoomServices::startServices(Room& r) {
  // After the history (lines, board and history start before this phase's services).
  game_.goals.init(r);
  if (r.mainFrame) game_.inventory.init(*r.mainFrame);
  game_.inventory.onCura = [this](const std::string& key) { return onCura(key); };
  buildSpecialItem(r);
  wireButtons(r);
}

void RoomServices::teardown() {
  free();
  game_.inventory.free();
  game_.goals.free();
}

Inventory& Room::inventory() const { return game.inventory; }
Goals& Room::goals() const { return game.goals; }

void Room::vibra(int count) { game.roomServices.vibra(count); }
void Room::mostraTitolo(int txtId, std::optional<eng::Color> rgb) {
  game.roomServices.mostraTitolo(txtId, rgb);
}
void Room::showTutorial(const std::string& name, bool condition, int button) {
  game.roomServices.showTutorial(name, condition, button);
}
void Room::hideTutorial(double delayMs) { game.roomServices.hideTutorial(delayMs); }
void Room::looppa(const std::string& name, float volume) { game.roomServices.looppa(*this, name, volume); }
void Room::interrompiSuono(const std::string& name) { game.roomServices.interrompiSuono(name); }
void Room::setViewMethod(Hook fn) { game.roomServices.setViewMethod(std::move(fn)); }
void Room::spostati(Hook cb, float dx, bool noCinematic) {
  game.roomServices.spostati(*this, std::move(cb), dx, noCinematic);
}

}  // namespace vg
