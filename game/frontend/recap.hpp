// The recap scene of the game scene ("recap"), built on the narrator's study.
#pragma once

namespace vg {

class Room;
struct RoomDecl;

void fillRecap(RoomDecl& d, Room& room);

}  // namespace vg
