// The game context: owns every module of the game and hands each the others. No globals,
// so two games can live in one process.
#pragma once
#include <memory>
#include <string>

#include "engine/core/json.hpp"
#include "engine/engine.hpp"

namespace vg {

using eng::Json;

struct GameOptions {
  bool dev = false;        // developer mode: developer tools, start-up steps at once, plain saves
  std::string room;        // open the game scene on this room (developer option)
  std::string resourceDir; // the resource folder as given on the command line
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

  // Starts the start-up sequence (the entry module's first step).
  void start();
  // One line of JSON describing the game now, for scripts and tests. Fields are never renamed.
  Json state() const;
};

}  // namespace vg
