#include "game/runtime/room_registry.hpp"

namespace vg {

RoomRegistry::RoomRegistry() {
  // One line per folder of rooms.
  ep1::registerVillageRooms(*this);
}

}  // namespace vg
