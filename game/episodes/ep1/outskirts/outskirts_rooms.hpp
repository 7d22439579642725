// Episode 1's outskirts rooms (marsh, caves, wreck, woods, cliffs, beach, lighthouse).
#pragma once

namespace vg {
class RoomRegistry;
namespace ep1 {

void registerOutskirtsRooms(RoomRegistry& r);

}  // namespace ep1
}  // namespace vg
