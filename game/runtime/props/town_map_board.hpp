// The town-map board `mappaCitta`: a notice board that, once dinner at the inn is over, leads on
// to the town map, the first time after the character has read it aloud.
#pragma once
#include <memory>
#include <optional>

#include "engine/core/json.hpp"
#include "engine/display/display_object.hpp"

namespace vg {

class Runtime;
class GameProgress;
class Room;

inline constexpr int kMappaWrongItemsThreshold = 10;

// What the first use says: a chain of lines, then maybe one more line, with the text parameters.
struct MappaLines {
  int from = 0, to = 0;
  std::optional<int> then;
  eng::Json params;
  bool operator==(const MappaLines&) const = default;
};
MappaLines mappaCittaLines(const GameProgress& gp);

// The board at (x, y) in group for the room; active only when the story flag `cenato` is set now.
std::shared_ptr<eng::Image> makeMappaCitta(Runtime& game, Room& room, float x, float y, eng::Group& group);

}  // namespace vg
