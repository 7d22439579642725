// Episode 1's outskirts rooms, by scene id.
#include "game/episodes/ep1/outskirts/outskirts_rooms.hpp"

#include <string>

#include "game/episodes/ep1/episode.hpp"
#include "game/runtime/room_registry.hpp"

namespace vg::ep1 {

// Links each scene id to the function that fills its room; the functions are passed, not called.
// Ids are kPrefix, "citta." and the room's name, so a new room needs a line here with the same
// name its exits use. The map handles a refused change to an area in its onChangeRefused.
void registerOutskirtsRooms(RoomRegistry& r) {
  const std::string citta = std::string(kPrefix) + "citta.";
  r.addRoom(citta + "porto", fillPorto);
  r.addRoom(citta + "faro", fillFaro);
  r.addRoom(citta + "spiaggia2", fillSpiaggia2);
  r.addRoom(citta + "spiaggia", fillSpiaggia);
  r.addRoom(citta + "mappaCitta", fillMappaCitta);
  r.addRoom(citta + "scogliera", fillScogliera);
  r.addRoom(citta + "fineMondo", fillFineMondo);
  r.addRoom(citta + "bosco", fillBosco);
  r.addRoom(citta + "relitto", fillRelitto);
  r.addRoom(citta + "relittoDentro", fillRelittoDentro);
  r.addRoom(citta + "palude", fillPalude);
  r.addRoom(citta + "palude2", fillPalude2);
  r.addRoom(citta + "palude3", fillPalude3);
  r.addRoom(citta + "grotta", fillGrotta);
  r.addRoom(citta + "grottaDentro", fillGrottaDentro);
  r.addRoom(citta + "forziere", fillForziere);
  r.addRoom(citta + "fontana", fillFontana);
}

}  // namespace vg::ep1
