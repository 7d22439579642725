// What the town's rooms share (the harbour too): the drinking fountain, the midges, the characters they move
// by their objects and the walk off a screen edge.
#pragma once
#include <string>

#include "game/runtime/obj_ext.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

// A character of the room standing at (x, y), facing left.
CharacterPlacement facingLeft(const char* id, std::string file, float x, float y);
// The village's music: "villaggio", and after dinner "casualAllegra".
void villageMusic(RoomDecl& d, Room& room);
// The village's drinking fountain: a look from behind, 10262 on the visit's first try and 10264
// after, and its answers to the bottle, the watering can and anything else.
OnView fountainView(Room& room);
// A swarm of midges ("moschini<n>") at (x, y); more than three fly wider and bigger.
rows::Row midges(float x, float y, int n, int grp, int count);
// The display object of a character of the room (room.npc's checks: a missing id throws).
const eng::ObjPtr& figure(Room& room, const std::string& id);
// obj walks at `speed` to 100 px beyond the right edge exit and is hidden there.
void walkOffRight(Room& room, const eng::ObjPtr& obj, double speed, Hook done = {});

}  // namespace vg::ep1
