// The game context: owns every module of the game and hands each the others. No globals,
// so two games can live in one process.
#pragma once
#include <memory>
#include <string>

#include "engine/core/json.hpp"
#include "game/frontend/context.hpp"
#include "game/main_loader.hpp"

namespace vg {

using eng::Json;

class Game : public Frontend {
 public:
  Game(eng::Engine& engine, GameOptions options);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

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
