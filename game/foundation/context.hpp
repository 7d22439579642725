// The foundation's context: the engine, the options and the modules of this layer, each handed
// the others through it. The layers above extend it; no globals, so two games can live in one
// process.
#pragma once
#include <string>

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
#include "game/foundation/popup.hpp"
#include "game/foundation/sound_mng.hpp"
#include "game/foundation/sprite_creator.hpp"
#include "game/foundation/txt_mng.hpp"
#include "game/foundation/txt_source.hpp"
#include "game/foundation/ui_kit.hpp"
#include "game/foundation/util.hpp"
#include "game/foundation/util_text.hpp"

namespace vg {

struct GameOptions {
  bool dev = false;         // developer mode: developer tools, start-up steps at once, plain saves
  std::string room;         // open the game scene on this room (developer option)
  std::string resourceDir;  // the resource folder as given on the command line
};

class Foundation {
 public:
  Foundation(const Foundation&) = delete;
  Foundation& operator=(const Foundation&) = delete;

  eng::Engine& engine;
  const GameOptions options;

  // Modules, declared in the order they are built (and destroyed in reverse).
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
  UtilText utilText{*this};
  UiKit uiKit{*this};
  ImgLoader imgLoader{*this};
  SpriteCreator spriteCreator{*this};
  PopUp popUp{*this};
  Achievements achievements{*this};
  ErrorHandler errorHandler{*this};

 protected:
  Foundation(eng::Engine& engine, GameOptions options) : engine(engine), options(std::move(options)) {}
  ~Foundation() = default;
};

}  // namespace vg
