// Episode 1's map viewer: a treasure, spring or onion map shown full-screen with its clues, closed
// by its exit label, the action key or pausing the game.
#pragma once
#include <string>

namespace vg {
class Room;
namespace ep1 {

// True for the item keys that are maps.
bool isMapItem(const std::string& key);
void showMap(Room& room, const std::string& key);

}  // namespace ep1
}  // namespace vg
