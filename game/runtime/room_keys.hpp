// The room's keys: `key_enter` and `key_space`, and the key handler the frame pass calls every
// frame with the held keys (Escape opens and closes the pause; the movement keys scroll the open
// list or panel; space and the action key press, close and skip).
#pragma once
#include "game/runtime/room_seams.hpp"

namespace vg {

class Runtime;
class Room;

class RoomKeys {
 public:
  explicit RoomKeys(Runtime& game);
  void keyEnter(Room& room);
  void keySpace();
  void onPressingKey(Room& room);

 private:
  Runtime& game_;
};

}  // namespace vg
