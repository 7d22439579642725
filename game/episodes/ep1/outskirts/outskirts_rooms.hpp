// Episode 1's outskirts rooms (marsh, caves, wreck, woods, cliffs, beach, lighthouse).
#pragma once

namespace vg {
class RoomRegistry;
class Room;
struct RoomDecl;
namespace ep1 {

void registerOutskirtsRooms(RoomRegistry& r);

void fillPalude(RoomDecl& d, Room& room);
void fillPalude2(RoomDecl& d, Room& room);
void fillPalude3(RoomDecl& d, Room& room);
void fillGrotta(RoomDecl& d, Room& room);
void fillGrottaDentro(RoomDecl& d, Room& room);
void fillForziere(RoomDecl& d, Room& room);
void fillFontana(RoomDecl& d, Room& room);

}  // namespace ep1
}  // namespace vg
