// Episode 1's message in a bottle: each try to shake the message out says another line; the
// seventh breaks the bottle and gives the proclamation and the onion ring.
#pragma once

namespace vg {
class Room;
namespace ep1 {

inline constexpr int kBottleTriesBeforeBreak = 6;

void openMessageBottle(Room& room);

}  // namespace ep1
}  // namespace vg
