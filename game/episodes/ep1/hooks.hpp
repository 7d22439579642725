// Episode 1's per-room hook and its two counters, which rooms call through the episode table.
#pragma once
#include "engine/display/display_object.hpp"

namespace vg {
class Room;
namespace ep1 {

// The player character while it carries the evil eye, or null.
eng::ObjPtr cursedPlayer(const Room& room);
// The curse gag: smoke and dizzy stars over the cursed player, and a gull's dropping; once a visit.
void coseStrane(Room& room);
// Counts the room where the pirate woman was pestered (once a room, by scene index).
void importunatoreCheck(Room& room);
// One more second in the card-game room.
void odioMinigiochiCheck(Room& room);

}  // namespace ep1
}  // namespace vg
