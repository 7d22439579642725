// Episode 1's village and inn rooms, by scene id.
#include "game/episodes/ep1/village/village_rooms.hpp"

#include <string>

#include "game/episodes/ep1/episode.hpp"
#include "game/runtime/room_registry.hpp"

namespace vg::ep1 {

void registerVillageRooms(RoomRegistry& r) {
  const std::string citta = std::string(kPrefix) + "citta.";
  r.addRoom(citta + "viaWanted", fillViaWanted);
  r.addRoom(citta + "wanted", fillWanted);
  r.addRoom(citta + "viaPalazzi", fillViaPalazzi);
  r.addRoom(citta + "ponteSotto", fillPonteSotto);
  r.addRoom(citta + "piazza", fillPiazza);
  r.addRoom(citta + "testLeak1", fillTestLeak1);
  r.addRoom(citta + "testLeak2", fillTestLeak2);
}

}  // namespace vg::ep1
