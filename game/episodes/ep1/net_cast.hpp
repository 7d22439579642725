// Episode 1's net cast (`specialItems` with "retino"): Redoz swings the net in a close-up, then
// the catch the room prepared happens: the yellow shell, the hanging fish, or nothing.
#pragma once

namespace vg {
class Room;
namespace ep1 {

enum class NetCatch { shell, fish, nothing };

// What the cast catches: a preparation runs only when the room set it on its object.
NetCatch netCatch(const Room& room);
void netCast(Room& room);

}  // namespace ep1
}  // namespace vg
