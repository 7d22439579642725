// The room operations whose services are not built yet, each with the no-op it does meanwhile.
// A service module fills an operation by replacing its body here with a call into the module.
#include "game/runtime/room.hpp"

namespace vg {

// Acting: the action button has nothing to act with yet.
void Room::viewItem() {}

// Lines and choices: without the line board nothing is shown and the chain never ends.
void Room::updateConversation(int, std::optional<int>, Hook, Json, const std::string&) {}
void Room::showConversation(Json, std::function<void(int)>) {}

// Cinematics and room keys: the states exist (isInCinematic), nothing turns them on yet.
void Room::startCinematic() {}
void Room::startCinematicAndPause() {}
void Room::startCinematicAuto() {}
void Room::keepCinematic() {}
void Room::endCinematic() {}
void Room::endCinematicAndResume() {}
void Room::endCinematicAuto() {}
void Room::endCinematicReal() {}
void Room::key_enter() {}
void Room::key_space() {}

}  // namespace vg
