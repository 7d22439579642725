// What the town's rooms share (the harbour too): the drinking fountain, the midges, the characters they move
// by their objects and the walk off a screen edge.
#pragma once
#include <string>

#include "game/runtime/obj_ext.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

// A character of the room standing at (x, y), facing right (xScale 1) or left (-1); an empty file
// takes its character table's.
CharacterPlacement standing(const char* id, std::string file, float x, float y, float xScale);
// The same, facing left.
CharacterPlacement facingLeft(const char* id, std::string file, float x, float y);
// The village's music: "villaggio", and after dinner "casualAllegra".
void villageMusic(RoomDecl& d, Room& room);
// The village's drinking fountain (and the river street's trough): a look from behind, `firstTry`
// on the visit's first try and 10264 after, and its answers to the bottle, the watering can and
// anything else.
OnView fountainView(Room& room, int firstTry = 10262);
// A swarm of midges ("moschini<n>") at (x, y); more than three fly wider and bigger.
rows::Row midges(float x, float y, int n, int grp, int count);
// A round light that breathes: its alpha swings down and back, each half `ms` (0: a random pace).
rows::Row roundLight(float x, float y, int grp, std::string id, double ms = 0);
// A warm candle light of the inn: a round light, additive and orange.
rows::Row warmLight(float x, float y, int grp, std::string id, float r = 0.8f, float g = 0.5f,
                    float b = 0.2f);
// A tiny round light whose alpha swings to `to` and back over 5 s, for ever.
rows::Row flickerLight(float x, float y, int grp, std::string id, float to);
// The pale rays of light over a dark room ("raggiLuce"), stretched to xScale.
rows::Row paleRays(float x, float y, float xScale);
// The display object of a character of the room (room.npc's checks: a missing id throws).
const eng::ObjPtr& figure(Room& room, const std::string& id);
// The pirate woman's hotspot `PiratessaHS` answers any item by counting this room in the
// episode's pestering tally and walking Redoz up to her.
void pirateTakesNoItems(Room& room);
// obj walks at `speed` to 100 px beyond the right edge exit and is hidden there.
void walkOffRight(Room& room, const eng::ObjPtr& obj, double speed, Hook done = {});
// Each of the room's objects bobs `px` down and back up within `ms`, while the room lasts.
void bobForEver(Room& room, std::initializer_list<const char*> ids, double ms, float px);

}  // namespace vg::ep1
