// Episode 1's story frame rooms, by scene id.
#include "game/episodes/ep1/frame_rooms.hpp"

#include <string>

#include "game/episodes/ep1/episode.hpp"
#include "game/runtime/room_registry.hpp"

namespace vg::ep1 {

void registerFrameRooms(RoomRegistry& r) {
  r.addRoom(std::string(kPrefix) + "intro", fillIntro);
  r.addRoom(std::string(kPrefix) + "outro", fillOutro);
}

}  // namespace vg::ep1
