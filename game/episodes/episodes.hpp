// What the episodes bring to the game: the episode tables and the room modules of every area.
#pragma once

namespace vg {

class EpisodeRegistry;
class RoomRegistry;
struct EpisodeTable;

// ep1 and the placeholders ep2 .. ep7.
void registerEpisodes(EpisodeRegistry& episodes);
// One line per area folder of rooms.
void registerRooms(RoomRegistry& rooms);

EpisodeTable makeEpisode1();
EpisodeTable makePlaceholderEpisode(int number);

}  // namespace vg
