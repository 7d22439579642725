// The game context: owns every module of the game and hands each the others. No globals,
// so two games can live in one process.
#pragma once
#include <memory>
#include <string>

#include "engine/core/json.hpp"
#include "engine/engine.hpp"
#include "game/foundation/achievements.hpp"
#include "game/foundation/animations.hpp"
#include "game/foundation/bundle.hpp"
#include "game/foundation/console.hpp"
#include "game/foundation/effects.hpp"
#include "game/foundation/episode_registry.hpp"
#include "game/foundation/error_handler.hpp"
#include "game/foundation/filters.hpp"
#include "game/foundation/game_progress.hpp"
#include "game/foundation/game_settings.hpp"
#include "game/foundation/img_loader.hpp"
#include "game/foundation/loadsave.hpp"
#include "game/foundation/main_loader.hpp"
#include "game/foundation/popup.hpp"
#include "game/foundation/sound_mng.hpp"
#include "game/foundation/sprite_creator.hpp"
#include "game/foundation/txt_mng.hpp"
#include "game/foundation/txt_source.hpp"
#include "game/foundation/ui_kit.hpp"
#include "game/foundation/util.hpp"
#include "game/foundation/util_text.hpp"
#include "game/runtime/acting.hpp"
#include "game/runtime/adventure_seams.hpp"
#include "game/runtime/adventure_wiring.hpp"
#include "game/frontend/menu_scene.hpp"
#include "game/frontend/secret_menu.hpp"
#include "game/runtime/base_scene.hpp"
#include "game/runtime/base_scene_helper.hpp"
#include "game/runtime/behaviours.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/choices.hpp"
#include "game/runtime/cinematic.hpp"
#include "game/runtime/controller_adapter.hpp"
#include "game/runtime/conversation_board.hpp"
#include "game/runtime/goals.hpp"
#include "game/runtime/history.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/joystick.hpp"
#include "game/runtime/line_driver.hpp"
#include "game/runtime/monsters.hpp"
#include "game/runtime/navigator.hpp"
#include "game/runtime/object_factory.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room_change.hpp"
#include "game/runtime/room_keys.hpp"
#include "game/runtime/room_pause.hpp"
#include "game/runtime/room_registry.hpp"
#include "game/runtime/room_services.hpp"
#include "game/runtime/scene_step.hpp"
#include "game/runtime/settings_placeholder.hpp"
#include "game/runtime/walker.hpp"

namespace vg {

using eng::Json;

struct GameOptions {
  bool dev = false;         // developer mode: developer tools, start-up steps at once, plain saves
  std::string room;         // open the game scene on this room (developer option)
  std::string resourceDir;  // the resource folder as given on the command line
};

class Game {
 public:
  Game(eng::Engine& engine, GameOptions options);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  eng::Engine& engine;
  const GameOptions options;

  // Modules, declared in the order they are built (and destroyed in reverse).
  // --- modules ---
  Console console;
  GameSettings gameSettings{*this};
  Util util{*this};
  LoadSave loadsave{*this};
  EpisodeRegistry episodes;
  GameProgress gameProgress{*this};
  Bundle bundle{*this};
  Effects effects{*this};
  SoundMng soundMng{*this};
  Filters filters{*this};
  Animations animations{*this};
  TxtSource txtSource{*this};
  TxtMng txtMng{*this};
  Navigator navigator{*this};
  UtilText utilText{*this};
  UiKit uiKit{*this};
  ImgLoader imgLoader{*this};
  SpriteCreator spriteCreator{*this};
  PopUp popUp{*this};
  Achievements achievements{*this};
  ControllerAdapter controllerAdapter{*this};
  RoomRegistry rooms;
  ObjectFactory objectFactory{*this};
  Camera camera{*this};
  BaseSceneHelper baseSceneHelper{*this};
  RoomChange roomChange{*this};
  BaseScene baseScene{*this};
  MenuScene menuScene{*this};
  SecretMenu secretMenu{*this};
  Joystick joystick{*this};
  Personaggi personaggi{*this};
  Walker walker{*this};
  Behaviours behaviours{*this};
  Mostri mostri{*this};
  Goals goals{*this};
  Inventory inventory{*this};
  RoomServices roomServices{*this};
  SettingsPlaceholder settingsPlaceholder{*this};
  AdventureSeams seams{&settingsPlaceholder};
  Cinematic cinematic{*this};
  ConversationBoard conversationBoard{*this};
  LineDriver lineDriver{*this};
  ConversationChoiceMng conversationChoiceMng{*this};
  ConversationHistory conversationHistory{*this};
  SceneStep sceneStep{*this};
  Acting acting{*this};
  RoomPause roomPause{*this};
  RoomKeys roomKeys{*this};
  AdventureWiring adventureWiring{*this};
  ErrorHandler errorHandler{*this};
  MainLoader mainLoader{*this};
  Entry entry{*this};

  // Starts the start-up sequence (the entry module's first step).
  void start();
  // One line of JSON describing the game now, for scripts and tests. Fields are never renamed.
  Json state() const;

 private:
  Json popupState() const;
  Json menuState() const;
};

}  // namespace vg
