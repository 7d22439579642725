// Episode 1's outskirts rooms (marsh, caves, wreck, woods, cliffs, beach, lighthouse).
#pragma once

namespace vg {
class Room;
class RoomRegistry;
struct RoomDecl;
namespace ep1 {

void registerOutskirtsRooms(RoomRegistry& r);

void fillMappaCitta(RoomDecl& d, Room& room);

}  // namespace ep1
}  // namespace vg
