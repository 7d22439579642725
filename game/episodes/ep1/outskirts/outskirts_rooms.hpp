// Episode 1's outskirts rooms (marsh, caves, wreck, woods, cliffs, beach, lighthouse).
#pragma once
#include "game/runtime/room_decl.hpp"

namespace vg {
class Room;
class RoomRegistry;
class Room;
struct RoomDecl;
namespace ep1 {

void registerOutskirtsRooms(RoomRegistry& r);

void fillPorto(RoomDecl& d, Room& room);

void fillFaro(RoomDecl& d, Room& room);
void fillSpiaggia2(RoomDecl& d, Room& room);
void fillSpiaggia(RoomDecl& d, Room& room);
void fillMappaCitta(RoomDecl& d, Room& room);

// The clifftop the cliff and the end-of-the-world gag are built on, and the bones of its pile.
void fillScoglieraBase(RoomDecl& d, Room& room);
extern const char* const kScoglieraBones[6];

void fillScogliera(RoomDecl& d, Room& room);
void fillFineMondo(RoomDecl& d, Room& room);
void fillBosco(RoomDecl& d, Room& room);
void fillRelitto(RoomDecl& d, Room& room);
void fillRelittoDentro(RoomDecl& d, Room& room);
void fillPalude(RoomDecl& d, Room& room);
void fillPalude2(RoomDecl& d, Room& room);
void fillPalude3(RoomDecl& d, Room& room);
void fillGrotta(RoomDecl& d, Room& room);
void fillGrottaDentro(RoomDecl& d, Room& room);
void fillForziere(RoomDecl& d, Room& room);
void fillFontana(RoomDecl& d, Room& room);

}  // namespace ep1
}  // namespace vg
