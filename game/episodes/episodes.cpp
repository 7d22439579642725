/*
 * Fills two registries: episode ids get the factories that build their tables, and room ids come
 * from ep1's three area modules.
 */
#include "game/episodes/episodes.hpp"

#include "game/episodes/ep1/frame_rooms.hpp"
#include "game/episodes/ep1/outskirts/outskirts_rooms.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/foundation/episode_registry.hpp"

namespace vg {

void registerEpisodes(EpisodeRegistry& episodes) {
  episodes.add("ep1", makeEpisode1);
  // n is captured by value because the factory can run after the loop ends.
  for (int n = 2; n <= 7; ++n)
    episodes.add(EpisodeRegistry::episodeId(n), [n] { return makePlaceholderEpisode(n); });
}

void registerRooms(RoomRegistry& rooms) {
  ep1::registerFrameRooms(rooms);
  ep1::registerOutskirtsRooms(rooms);
  ep1::registerVillageRooms(rooms);
}

}  // namespace vg
