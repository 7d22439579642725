// The runtime's context: the foundation's, plus the adventure's modules (rooms, characters,
// conversations, panels). The front end extends it.
#pragma once
#include "game/foundation/context.hpp"
#include "game/runtime/acting.hpp"
#include "game/runtime/adventure_seams.hpp"
#include "game/runtime/adventure_wiring.hpp"
#include "game/runtime/base_scene.hpp"
#include "game/runtime/base_scene_helper.hpp"
#include "game/runtime/behaviours.hpp"
#include "game/runtime/binding_screen.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/choices.hpp"
#include "game/runtime/cinematic.hpp"
#include "game/runtime/controller_adapter.hpp"
#include "game/runtime/conversation_board.hpp"
#include "game/runtime/goals.hpp"
#include "game/runtime/hints.hpp"
#include "game/runtime/history.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/joystick.hpp"
#include "game/runtime/line_driver.hpp"
#include "game/runtime/monsters.hpp"
#include "game/runtime/navigator.hpp"
#include "game/runtime/object_factory.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/plot_twister.hpp"
#include "game/runtime/room_change.hpp"
#include "game/runtime/room_keys.hpp"
#include "game/runtime/room_pause.hpp"
#include "game/runtime/room_registry.hpp"
#include "game/runtime/room_services.hpp"
#include "game/runtime/scene_step.hpp"
#include "game/runtime/settings_panel.hpp"
#include "game/runtime/tutorial.hpp"
#include "game/runtime/walker.hpp"

namespace vg {

// Every module except rooms and seams receives the runtime while it is still being built, so a
// module's constructor may use only the Foundation base and modules declared above it.
// ControllerAdapter relies on this: it assigns util.getActionButton in its constructor and clears
// it in its destructor, and util belongs to the base, which is built before the members and
// destroyed after them.
class Runtime : public Foundation {
 public:
  // Modules, declared in the order they are built (and destroyed in reverse).
  Navigator navigator{*this};
  ControllerAdapter controllerAdapter{*this};
  RoomRegistry rooms;
  ObjectFactory objectFactory{*this};
  Camera camera{*this};
  BaseSceneHelper baseSceneHelper{*this};
  RoomChange roomChange{*this};
  BaseScene baseScene{*this};
  Joystick joystick{*this};
  Personaggi personaggi{*this};
  Walker walker{*this};
  Behaviours behaviours{*this};
  Mostri mostri{*this};
  Goals goals{*this};
  Inventory inventory{*this};
  RoomServices roomServices{*this};
  SettingsPanel settings{*this};
  // Takes the address of settings, so it stays declared below it: settings is then built first and
  // destroyed last.
  AdventureSeams seams{&settings};
  BindingScreen keyboardSettings{*this, BindingScreen::Kind::Keyboard};
  BindingScreen controllerSettings{*this, BindingScreen::Kind::Controller};
  Cinematic cinematic{*this};
  ConversationBoard conversationBoard{*this};
  LineDriver lineDriver{*this};
  ConversationChoiceMng conversationChoiceMng{*this};
  ConversationHistory conversationHistory{*this};
  SceneStep sceneStep{*this};
  Acting acting{*this};
  RoomPause roomPause{*this};
  RoomKeys roomKeys{*this};
  Hints aiutini{*this};
  Tutorial tutorial{*this};
  PlotTwister plotTwister{*this};
  AdventureWiring adventureWiring{*this};

 protected:
  // Protected, so outside code cannot delete a front end through a Runtime pointer.
  ~Runtime() = default;

 private:
  // Only the front end builds one, so every runtime is a front end's (frontendOf).
  friend class Frontend;
  // The body runs after all the modules are built, so rooms is ready when the callback is set. The
  // lambda looks rooms up at call time and therefore sees rooms registered later. gameProgress
  // belongs to the base and outlives rooms, so hasRoom must not be called during the base's
  // destruction.
  Runtime(eng::Engine& engine, GameOptions options) : Foundation(engine, std::move(options)) {
    gameProgress.hasRoom = [this](const std::string& sceneId) { return rooms.hasRoom(sceneId); };
  }
};

}  // namespace vg
