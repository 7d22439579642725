// Episode 1's outskirts rooms, by scene id. None is built yet.
#include "game/episodes/ep1/outskirts/outskirts_rooms.hpp"

#include "game/runtime/room_registry.hpp"

namespace vg::ep1 {

void registerOutskirtsRooms(RoomRegistry&) {}

}  // namespace vg::ep1
