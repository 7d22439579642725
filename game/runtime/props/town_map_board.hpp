// The town-map board `mappaCitta`: a notice board that, once dinner at the inn is over, leads on
// to the town map, the first time after the character has read it aloud.
#pragma once
#include <memory>

#include "engine/display/display_object.hpp"

namespace vg {

class Game;
struct Room;

inline constexpr int kMappaWrongItemsThreshold = 10;

// The board at (x, y) in group for the room; active only when the story flag `cenato` is set now.
std::shared_ptr<eng::Image> makeMappaCitta(Game& game, Room& room, float x, float y, eng::Group& group);

}  // namespace vg
