// Episode 1's outskirts rooms, by scene id.
#include "game/episodes/ep1/outskirts/outskirts_rooms.hpp"

#include <string>

#include "game/episodes/ep1/episode.hpp"
#include "game/runtime/room_registry.hpp"

namespace vg::ep1 {

void registerOutskirtsRooms(RoomRegistry& r) {
  r.addRoom(std::string(kPrefix) + "citta.mappaCitta", fillMappaCitta);
}

}  // namespace vg::ep1
