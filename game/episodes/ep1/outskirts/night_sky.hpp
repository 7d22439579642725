// The night sky of the outskirts: the tinted overlay that drifts from red to green and back.
#pragma once
#include "engine/anim/transitions.hpp"
#include "engine/display/display_object.hpp"

namespace vg {
class Room;
namespace ep1 {

// `cielo` at alpha, tinted red, its tint carried to green and back for ever (msEachWay each way).
void startSkyCycle(Room& room, float alpha, double msEachWay = 300000);
// A tween of the fill of obj's leaves, owned by the room.
void colorTween(Room& room, const eng::ObjPtr& obj, const eng::TweenParams& p);

}  // namespace ep1
}  // namespace vg
