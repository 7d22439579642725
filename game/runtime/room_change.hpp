// Room change (`goToNextScene`): once per room instance, save, capture the screen, tear the game
// scene down and build it again 10 ms later on the new scene index. Also the walk bounds, the
// fade-outs rooms leave with, and the default entrance that brings the party in.
#pragma once
#include <functional>
#include <optional>

#include "engine/display/display_object.hpp"
#include "game/runtime/room.hpp"

namespace vg {

class Runtime;
struct EpisodeTable;

class RoomChange {
 public:
  explicit RoomChange(Runtime& game);

  // Changes room to scene index idx (currentSceneIdx + 1 without one). Ignored after the first
  // change of this room instance; refused, with a console line, when idx names no room of this build.
  // Returns whether the change was made.
  bool goToNextScene(std::optional<int> idx = std::nullopt);
  // Whether idx names a room module of this build (in the current episode's room list, or in table's).
  bool hasRoomAt(int idx) const;
  bool hasRoomAt(const EpisodeTable& table, int idx) const;

  void makeItLimit(const eng::ObjPtr& obj, bool minFlag, bool maxFlag);
  void fadeOutAndDo(double ms, Hook cb);
  void fadeOutToNext(std::optional<double> ms = std::nullopt);
  // The walk-in of room's controlled character from the side it came from; done on arrival.
  void defaultCharacterEntrance(Room& room, Hook done);

  static constexpr double kRecreateDelayMs = 10;
  static constexpr double kDefaultFadeMs = 3000;

 private:
  void capture();
  Runtime& game_;
};

}  // namespace vg
