// `baseScene`: the one engine scene that hosts every game room. Its create event builds the room
// in named phases (the scene helper's part, then edge exits, scene status, characters, services,
// the room's opening, the entrance, the scene step and the clock); its destroy event tears it down.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/scenes.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/room.hpp"

namespace vg {

class Runtime;

// One life of the game scene: state that starts fresh with each room. The room itself belongs to
// the scene helper (`baseSceneHelper.room()`).
// The random seed a room starts from: the run's seed mixed with the room's scene index.
std::uint64_t roomSeed(std::uint64_t seed, int sceneIdx);

class BaseSceneInstance : public eng::Scene {
 public:
  explicit BaseSceneInstance(Runtime& game);
  void create() override;
  void destroy() override;

  eng::ObjPtr controlledCharacter;
  bool roomInput = false;
  bool changeFlag = false;
  bool hotspotFeedback = false;
  bool created = false;

  void enableInput() { roomInput = true; }

 private:
  std::optional<std::string> pendingRoomName();
  void buildExits(Room& r);
  void buildSceneStatus(Room& r);
  void buildCharacters(Room& r);
  void startServices(Room& r);
  void timeAchievements(Room& r);
  void openRoom(Room& r);
  void entrance(Room& r);
  void startSceneStep(Room& r);
  void startClock();
  Runtime& game_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

class BaseScene {
 public:
  explicit BaseScene(Runtime& game);
  BaseScene(const BaseScene&) = delete;
  BaseScene& operator=(const BaseScene&) = delete;

  // The live game scene, or null.
  BaseSceneInstance* current() const;
  // Removes the game scene, reloads the saved progress and opens the game scene again.
  void leaveRecap();
  // Removes the screen capture of the room left (the first unpaused frame of the next room).
  void clearCapture();
  // The room the next game scene opens instead of the saved one (once), from --room.
  std::optional<std::string> pendingRoom;

 private:
  Runtime& game_;
};

}  // namespace vg
