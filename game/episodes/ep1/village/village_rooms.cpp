// Episode 1's village and inn rooms, by module name.
#include "game/episodes/ep1/village/village_rooms.hpp"

#include "game/runtime/room_registry.hpp"

namespace vg::ep1 {

void registerVillageRooms(RoomRegistry& r) {
  const std::string base = std::string(kScenesPrefix) + "1_tarnholm.citta.";
  r.add(base + "testLeak1", fillTestLeak1);
  r.add(base + "testLeak2", fillTestLeak2);
}

}  // namespace vg::ep1
