// Where the adventure runtime meets the room: puts the operations of lines, choices, history,
// cinematics, acting, the pause and the room keys on the room, and runs the services at their
// places in the room's build, frame and teardown. The one place that knows the room's slots.
#pragma once

namespace vg {

class Game;

class AdventureWiring {
 public:
  explicit AdventureWiring(Game& game);

 private:
  Game& game_;
};

}  // namespace vg
