// What a room adds to its picture while it runs: images on its layers and the random numbers that
// place them.
#pragma once
#include <memory>
#include <string>

#include "engine/display/display_object.hpp"

namespace vg {

class Room;

// An image put on layer grp of the room at (x, y), a named stand-in when its file is missing; it
// goes with the room's layers.
std::shared_ptr<eng::Image> roomImage(Room& room, const std::string& path, int grp, float x, float y);
// A whole number from lo to hi, both included, from the engine's generator.
int roomRandom(Room& room, int lo, int hi);

}  // namespace vg
