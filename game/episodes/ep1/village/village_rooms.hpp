// Episode 1's village and inn rooms: their registration and fill functions.
#pragma once

namespace vg {
class RoomRegistry;
struct RoomDecl;
class Room;
namespace ep1 {

void registerVillageRooms(RoomRegistry& r);

void fillViaWanted(RoomDecl& d, Room& room);
void fillWanted(RoomDecl& d, Room& room);
void fillViaPalazzi(RoomDecl& d, Room& room);
void fillPonteSotto(RoomDecl& d, Room& room);
void fillPiazza(RoomDecl& d, Room& room);
void fillTestLeak1(RoomDecl& d, Room& room);
void fillTestLeak2(RoomDecl& d, Room& room);

}  // namespace ep1
}  // namespace vg
