// Episode 1's scripts on the room table: the per-room hook, the two counters and the self-use
// items. They act through the room's operations, which the runtime provides.
#include "game/episodes/ep1/episode.hpp"

namespace vg::ep1 {

void fillHooks(EpisodeTable& table) {
  // Only the net is scripted so far; the other self-use items do nothing yet.
  table.specialItems = [](Room& room, const std::string& key) {
    if (key == "retino") netCast(room);
  };
}

}  // namespace vg::ep1
