// Episode 1's self-use item scripts (the video game, the disguises, the proclamation, the message
// in a bottle) and the entry point that dispatches every item key to its script.
#pragma once
#include <string>

namespace vg {
class Room;
namespace ep1 {

void specialItems(Room& room, const std::string& key);
// The room's current hotspot has that id: some items then act on it instead of their script.
bool atHotspot(const Room& room, const char* id);
// The running mini-game over the room, with the music and the hotspot indicator it takes away.
void playVideoGame(Room& room);
// A ghost sheet over the player for a moment.
void wearSail(Room& room);
// The player hides in a barrel: patrolling guards pass him by while it is on.
void hideInBarrel(Room& room);
void readProclamation(Room& room);
// The room's own song again, with the fade the self-use scripts use.
void playRoomSong(Room& room);

}  // namespace ep1
}  // namespace vg
