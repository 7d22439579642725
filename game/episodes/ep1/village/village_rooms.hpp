// The fill functions of episode 1's village and inn rooms.
#pragma once

namespace vg {
struct Room;
namespace ep1 {

void fillTestLeak1(Room& r);
void fillTestLeak2(Room& r);

}  // namespace ep1
}  // namespace vg
