// Episode 1's scripts on the room table: the per-room hook, the two counters and the self-use
// items. They act through the room's operations, which the runtime provides.
#include "game/episodes/ep1/episode.hpp"
#include "game/episodes/ep1/net_cast.hpp"
#include "game/foundation/item_keys.hpp"

namespace vg::ep1 {

void fillHooks(EpisodeTable& table) {
  // Of the item scripts only the net cast is written; the other keys do nothing yet.
  table.specialItems = [](Room& room, const std::string& key) {
    if (key == kItemRetino) netCast(room);
  };
}

}  // namespace vg::ep1
