// The front end's context: the runtime's, plus the menu scene and the developer's secret menu.
#pragma once
#include "game/frontend/menu_scene.hpp"
#include "game/frontend/secret_menu.hpp"
#include "game/runtime/context.hpp"

namespace vg {

class Frontend : public Runtime {
 public:
  Frontend(eng::Engine& engine, GameOptions options) : Runtime(engine, std::move(options)) {}

  MenuScene menuScene{*this};
  SecretMenu secretMenu{*this};

 protected:
  ~Frontend() = default;
};

// The front end of a room's game context, for the menu rooms.
inline Frontend& frontendOf(Runtime& game) { return static_cast<Frontend&>(game); }

}  // namespace vg
