// The pause of a room around the settings panel: opening the panel freezes the room's tweens,
// timers, sprites and sound effects and takes the key slot; closing gives everything back.
#pragma once
#include <optional>

#include "engine/core/signal.hpp"
#include "engine/core/timers.hpp"
#include "engine/input/events.hpp"

namespace vg {

class Runtime;
class Room;

class RoomPause {
 public:
  explicit RoomPause(Runtime& game);
  ~RoomPause();
  RoomPause(const RoomPause&) = delete;
  RoomPause& operator=(const RoomPause&) = delete;

  // The settings button, Escape, a controller change: opens the panel, or closes it when it shows.
  void open(Room& room);
  // Fades the panel out and closes it; a close under way is not started again.
  void close();
  bool isPaused() const { return paused_; }
  // The controller listener of the open room.
  void listenToDevices(Room& room);
  void stopListening();

  static constexpr double kInputBackMs = 500;

 private:
  void pause(Room& room);
  void resume();
  Runtime& game_;
  Room* room_ = nullptr;
  bool paused_ = false;
  bool closing_ = false;
  bool inputBefore_ = false;
  eng::ListenerId deviceListener_ = 0;
};

}  // namespace vg
