// The night sky of the outskirts: the tinted overlay that drifts from red to green and back.
#pragma once

namespace vg {
class Room;
namespace ep1 {

// `cielo` at alpha, tinted red, its tint carried to green and back for ever (five minutes each way).
void startSkyCycle(Room& room, float alpha);

}  // namespace ep1
}  // namespace vg
