// Episode 1's scripts on the room table: the per-room hook, the two counters and the self-use
// items. They act through the room's operations, which the runtime provides.
#include "game/episodes/ep1/episode.hpp"

namespace vg::ep1 {

void fillHooks(EpisodeTable& /*table*/) {
  // The room table's operations do not exist yet; until they do, the hooks stay empty and
  // every caller skips them.
}

}  // namespace vg::ep1
