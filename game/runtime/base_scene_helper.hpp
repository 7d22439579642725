// `baseSceneHelper`: the part of building a room that menus share (choosing and loading the room
// module, the root group, object rows, layers, joystick, camera, walker, fader, sounds, music and
// the frame listener), the frame pass, the return to the menu, the scene variables, and the
// scene helper's part of the teardown.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/json.hpp"
#include "engine/core/signal.hpp"
#include "engine/display/display_object.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/room.hpp"
#include "game/runtime/room_seams.hpp"

namespace vg {

class Runtime;

class BaseSceneHelper {
 public:
  explicit BaseSceneHelper(Runtime& game);
  ~BaseSceneHelper();
  BaseSceneHelper(const BaseSceneHelper&) = delete;
  BaseSceneHelper& operator=(const BaseSceneHelper&) = delete;

  // Chooses and loads the room (the recap, the name given, or the room at the saved scene index),
  // and runs the shared part of its set-up. The room's root group goes into parent (the stage when null).
  // A room that cannot be loaded, or without camera settings, throws std::runtime_error.
  std::shared_ptr<Room> init(std::optional<std::string> name = std::nullopt, eng::Group* parent = nullptr);
  // The shared part of the teardown; nothing without a room.
  void destroy();
  // The game scene would find its room in this build (the recap, or the room at the saved index).
  bool canOpenRoom() const;
  // One pass of the frame listener.
  void onFrame();
  // Requests the return to the main menu, carried out at the end of the next frame pass.
  void goToMenu();

  // The room's key handler, called every frame pass with the held keys (also while paused).
  std::function<void(const HeldKeys&)> onPressingKey;
  // Test doubles: the rooms opened from now on use these instead of the game's joystick and walker.
  void useJoystick(JoystickSeam* j) { joystickDouble_ = j; }
  void useWalker(WalkerSeam* w) { walkerDouble_ = w; }

  // The layer group of that index, made (on top of mainFrame) on first use.
  std::shared_ptr<LayerGroup> getGrp(int idx);
  std::shared_ptr<LayerGroup> getCharactersGrp();

  // Scene variables of the open room.
  void setSceneVar(const std::string& name, Json value);
  Json getSceneVar(const std::string& name) const;
  bool checkSceneVar(const std::string& name, const Json& value) const;
  // Gives obj an onView record when it has none, then points it at idx; done false opens it.
  void setChangeSceneToIdx(const eng::ObjPtr& obj, int idx, bool done = false);
  // Opens obj's exit towards the target it has (its record's done cleared).
  void openExit(const eng::ObjPtr& obj);
  // Takes obj's target away: it leads nowhere, and the entrance no longer takes it for a way in.
  void clearChangeSceneToIdx(const eng::ObjPtr& obj);

  // The open room (the one owner of it), or null between rooms.
  const std::shared_ptr<Room>& room() const { return room_; }
  const LayerList& layers() const { return layers_; }
  const std::shared_ptr<eng::Group>& mainFrame() const { return mainFrame_; }
  const std::shared_ptr<eng::Group>& tutorialGroup() const { return tutorialGroup_; }
  bool menuRequested() const { return deferredMenu_; }
  JoystickSeam* joystick() const { return joystick_; }
  WalkerSeam* walker() const { return walker_; }

 private:
  void carryOutGoToMenu();
  std::string chooseRoom(std::optional<std::string> name) const;
  std::optional<std::string> pickRoom(std::optional<std::string> name, std::string* why) const;

  Runtime& game_;
  std::shared_ptr<Room> room_;
  std::shared_ptr<eng::Group> mainFrame_;
  std::shared_ptr<eng::Group> tutorialGroup_;
  LayerList layers_;
  JoystickSeam* joystick_ = nullptr;
  WalkerSeam* walker_ = nullptr;
  JoystickSeam* joystickDouble_ = nullptr;
  WalkerSeam* walkerDouble_ = nullptr;
  eng::ListenerId frameListener_ = 0;
  bool deferredMenu_ = false;
  bool menuGuard_ = false;
  bool debugRead_ = false;
};

}  // namespace vg
