// Episode 1's village and inn rooms: their registration and fill functions.
#pragma once

namespace vg {
// Forward declarations are enough here because the functions take these types by reference; a file
// that defines a fill function needs the full headers.
class RoomRegistry;
struct RoomDecl;
class Room;
namespace ep1 {

// Called by registerRooms, next to the frame and outskirts modules.
void registerVillageRooms(RoomRegistry& r);

// The fill functions share one signature so that each can be handed to addRoom as it is. A fill
// function writes its layout and callbacks into d; callbacks that capture room by reference need
// it to stay alive as long as they do.
void fillViaWanted(RoomDecl& d, Room& room);
void fillWanted(RoomDecl& d, Room& room);
void fillViaPalazzi(RoomDecl& d, Room& room);
void fillPonteSotto(RoomDecl& d, Room& room);
void fillPiazza(RoomDecl& d, Room& room);
void fillViaVicolo(RoomDecl& d, Room& room);
void fillViaCase(RoomDecl& d, Room& room);
void fillViaVecchia(RoomDecl& d, Room& room);
void fillViaFinestrone(RoomDecl& d, Room& room);
void fillViaStalle(RoomDecl& d, Room& room);
void fillViaFiume(RoomDecl& d, Room& room);
void fillVicolo(RoomDecl& d, Room& room);
void fillNegozio(RoomDecl& d, Room& room);
void fillLocandaMusicisti(RoomDecl& d, Room& room);
void fillGiocoCarte(RoomDecl& d, Room& room);
void fillLocandaAngolo(RoomDecl& d, Room& room);
void fillSpecchio(RoomDecl& d, Room& room);
void fillDopoSpecchio(RoomDecl& d, Room& room);
void fillLabFantasma(RoomDecl& d, Room& room);
void fillLabFantasma2(RoomDecl& d, Room& room);
void fillLabFantasma3(RoomDecl& d, Room& room);
void fillLabFantasmaOps(RoomDecl& d, Room& room);
void fillMolo1(RoomDecl& d, Room& room);
void fillMolo2(RoomDecl& d, Room& room);
void fillTestLeak1(RoomDecl& d, Room& room);
void fillTestLeak2(RoomDecl& d, Room& room);
// The inn's interior, which the rooms inside the inn build on (see docs/ROOMS.md).
void fillLocandaBase(RoomDecl& d, Room& room);
// From here on the functions are registered under scene ids again, unlike the base above.
void fillLocanda(RoomDecl& d, Room& room);
void fillLocandaDopo(RoomDecl& d, Room& room);
void fillLocandaFuori(RoomDecl& d, Room& room);
void fillLocandaRetroFinestra(RoomDecl& d, Room& room);
void fillLocandaRetro(RoomDecl& d, Room& room);
void fillUbriacoTasca(RoomDecl& d, Room& room);

}  // namespace ep1
}  // namespace vg
