// The room modules by module name ("lib.src.scenes." + scene id). Only the registry: the folders
// of rooms under game/episodes fill it, one registration function per area folder. Loading a
// room builds a fresh declaration and room API with its fill function.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/scenes.hpp"

namespace vg {

struct RoomDecl;
class Room;
// Fills the declaration; hooks may keep `room` to call its operations later.
using RoomFill = std::function<void(RoomDecl& d, Room& room)>;

inline constexpr const char* kScenesPrefix = "lib.src.scenes.";

class RoomRegistry {
 public:
  // The module name of a room name (scene id, "recap", or a menu module name).
  static std::string modulePath(const std::string& roomName) { return kScenesPrefix + roomName; }
  void add(const std::string& moduleName, RoomFill fill) { rooms_.add(moduleName, std::move(fill)); }
  // Registers a room under its scene id.
  void addRoom(const std::string& sceneId, RoomFill fill) { add(modulePath(sceneId), std::move(fill)); }
  // Takes a room out, as a build without it would be.
  void removeRoom(const std::string& sceneId) { rooms_.remove(modulePath(sceneId)); }
  bool has(const std::string& moduleName) const { return rooms_.has(moduleName); }
  bool hasRoom(const std::string& roomName) const { return has(modulePath(roomName)); }
  // The fill function, or null.
  const RoomFill* find(const std::string& moduleName) const { return rooms_.find(moduleName); }
  std::vector<std::string> names() const { return rooms_.names(); }

 private:
  eng::Registry<RoomFill> rooms_;
};

}  // namespace vg
