// Episode 1's village and inn rooms, by scene id.
#include "game/episodes/ep1/village/village_rooms.hpp"

#include <string>

#include "game/episodes/ep1/episode.hpp"
#include "game/runtime/room_registry.hpp"

namespace vg::ep1 {

// Pairs each scene id with the function that fills its room. The functions are passed, not called.
// A new room needs a declaration in the header and a row here; a mistyped id still compiles, but a
// lookup by the right id would not find the room.
void registerVillageRooms(RoomRegistry& r) {
  // The shared front of the ids: the row for the dark alley, for example, registers kPrefix
  // followed by "citta.vicolo".
  const std::string citta = std::string(kPrefix) + "citta.";
  r.addRoom(citta + "viaWanted", fillViaWanted);
  r.addRoom(citta + "wanted", fillWanted);
  r.addRoom(citta + "viaPalazzi", fillViaPalazzi);
  r.addRoom(citta + "ponteSotto", fillPonteSotto);
  r.addRoom(citta + "piazza", fillPiazza);
  r.addRoom(citta + "viaVicolo", fillViaVicolo);
  r.addRoom(citta + "viaCase", fillViaCase);
  r.addRoom(citta + "viaVecchia", fillViaVecchia);
  r.addRoom(citta + "viaFinestrone", fillViaFinestrone);
  r.addRoom(citta + "viaStalle", fillViaStalle);
  r.addRoom(citta + "viaFiume", fillViaFiume);
  r.addRoom(citta + "vicolo", fillVicolo);
  r.addRoom(citta + "negozio", fillNegozio);
  r.addRoom(citta + "locandaMusicisti", fillLocandaMusicisti);
  r.addRoom(citta + "giocoCarte", fillGiocoCarte);
  r.addRoom(citta + "locandaAngolo", fillLocandaAngolo);
  r.addRoom(citta + "specchio", fillSpecchio);
  r.addRoom(citta + "dopoSpecchio", fillDopoSpecchio);
  r.addRoom(citta + "labFantasma", fillLabFantasma);
  r.addRoom(citta + "labFantasma2", fillLabFantasma2);
  r.addRoom(citta + "labFantasma3", fillLabFantasma3);
  r.addRoom(citta + "labFantasmaOps", fillLabFantasmaOps);
  r.addRoom(citta + "molo1", fillMolo1);
  r.addRoom(citta + "molo2", fillMolo2);
  r.addRoom(citta + "testLeak1", fillTestLeak1);
  r.addRoom(citta + "testLeak2", fillTestLeak2);
  // The inn's rooms use the same "citta." front as the streets. fillLocandaBase gets no row,
  // because it is a base for other rooms and not a scene to enter.
  r.addRoom(citta + "locanda", fillLocanda);
  r.addRoom(citta + "locandaDopo", fillLocandaDopo);
  r.addRoom(citta + "locandaFuori", fillLocandaFuori);
  r.addRoom(citta + "locandaRetroFinestra", fillLocandaRetroFinestra);
  r.addRoom(citta + "locandaRetro", fillLocandaRetro);
  r.addRoom(citta + "ubriacoTasca", fillUbriacoTasca);
}

}  // namespace vg::ep1
