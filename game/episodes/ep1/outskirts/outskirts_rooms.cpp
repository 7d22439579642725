// Episode 1's outskirts rooms, by scene id.
#include "game/episodes/ep1/outskirts/outskirts_rooms.hpp"

#include "game/episodes/ep1/episode.hpp"
#include "game/runtime/room_registry.hpp"

namespace vg::ep1 {

void registerOutskirtsRooms(RoomRegistry& r) {
  r.addRoom(std::string(kPrefix) + "citta.faro", fillFaro);
  r.addRoom(std::string(kPrefix) + "citta.spiaggia2", fillSpiaggia2);
  r.addRoom(std::string(kPrefix) + "citta.spiaggia", fillSpiaggia);
}

}  // namespace vg::ep1
