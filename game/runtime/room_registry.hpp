// The room modules by module name ("lib.src.scenes." + scene id). Each folder of rooms lists its
// modules in one registry function; loading a room builds a fresh table with its fill function.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scenes.hpp"

namespace vg {

struct Room;
using RoomFill = std::function<void(Room&)>;

inline constexpr const char* kScenesPrefix = "lib.src.scenes.";

class RoomRegistry {
 public:
  RoomRegistry();
  // The module name of a room name (scene id, "recap", or a menu module name).
  static std::string modulePath(const std::string& roomName) { return kScenesPrefix + roomName; }
  void add(const std::string& moduleName, RoomFill fill) { rooms_.add(moduleName, std::move(fill)); }
  bool has(const std::string& moduleName) const { return rooms_.has(moduleName); }
  bool hasRoom(const std::string& roomName) const { return has(modulePath(roomName)); }
  // The fill function, or null.
  const RoomFill* find(const std::string& moduleName) const { return rooms_.find(moduleName); }
  std::vector<std::string> names() const { return rooms_.names(); }

 private:
  eng::Registry<RoomFill> rooms_;
};

namespace ep1 {
// Episode 1's village and inn rooms (game/episodes/ep1/village).
void registerVillageRooms(RoomRegistry& r);
}  // namespace ep1

}  // namespace vg
