// `baseScene`: the one engine scene that hosts every game room. Its create event builds the room
// (the scene helper's part, then edge exits, scene status, characters, the services of the game
// room, the entrance), its destroy event tears it all down. Services of later issues plug into
// the slots below; they are called at their place in the creation order, skipped while empty.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/signal.hpp"
#include "engine/scene/scenes.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/room.hpp"

namespace vg {

class Game;
class BaseSceneInstance;

// The seams of the game scene, in creation order.
struct GameSceneSlots {
  // 22: behaviours start and append the follower step.
  std::function<void(Room&)> startBehaviours;
  // 24: the character module (`personaggi`).
  std::function<void(Room&)> characterModule;
  // 25: the sprite file of a squad id's character definition; nothing: an unknown id (a room-data fault).
  std::function<std::optional<std::string>(const std::string& id)> characterFile;
  // 25: build a placement into the characters layer. createCharacter also gives the touch target,
  // the walker's setCharacter and the shadow; the game scene then makes it the controlled character.
  std::function<eng::ObjPtr(Room&, const CharacterPlacement&, LayerGroup&layer)> createNPC, createCharacter;
  // 26-29: lines, board, history, goals, inventory; self-use dispatch; special item; buttons.
  std::function<void(Room&)> startDialogue, inventorySelfUse, specialItem, wireButtons;
  // 32-34: letterbox bars; choice lists; cinematic operations.
  std::function<void(Room&)> letterbox, choices, cinematicOps;
  // 36: key_enter, key_space and the room's key handler (the scene helper's onPressingKey).
  std::function<void(Room&)> roomKeys;
  // 41: stop looping sounds the room did not claim.
  std::function<void(Room&)> stopUnclaimedLoops;
  // 43: the hotspot indicator and `spostati` (made before the entrance, which may use them).
  std::function<void(Room&)> hotspotIndicator;
  // 44: the scene step, called every unpaused frame after the capture of the last room is gone.
  std::function<void(Room&)> sceneStep;
  // 45 (simulator): the scene-stepping buttons; 48: the input-device status listener.
  std::function<void(Room&)> sceneSteppingButtons, inputDeviceListener;
  // Teardown 1, 3, 6, 7.
  std::function<void(Room&)> removeInputDeviceListener;
  std::function<std::optional<double>(Room&)> lastCharacterSpeed;
  std::function<void(Room&)> freeRoomServices, removeSceneSteppingButtons;
  // The entrance walk: from x to x at speed, then arrived. Empty: the character is put at the
  // target and the walk counts as arrived at once.
  std::function<void(const eng::ObjPtr& ch, float toX, double speed, Hook arrived)> walkIn;
  std::function<void(const eng::ObjPtr& ch, float x, double speed, Hook arrived)> moveTo;
};

// One life of the game scene: state that starts fresh with each room.
class BaseSceneInstance : public eng::Scene {
 public:
  explicit BaseSceneInstance(Game& game);
  void create() override;
  void destroy() override;

  std::shared_ptr<Room> room;
  eng::ObjPtr controlledCharacter;
  bool roomInput = false;
  bool changeFlag = false;
  bool hotspotFeedback = false;
  bool manualCinematic = false, autoCinematic = false, pendingEnd = false;
  bool created = false;

  void enableInput() { roomInput = true; }

 private:
  void buildCharacters(Room& r);
  void timeAchievements(Room& r);
  void entrance(Room& r);
  Game& game_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

class BaseScene {
 public:
  explicit BaseScene(Game& game);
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

  GameSceneSlots slots;

 private:
  Game& game_;
};

}  // namespace vg
