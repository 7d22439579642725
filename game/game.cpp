#include "game/game.hpp"

namespace vg {

Game::Game(eng::Engine& e, GameOptions o) : engine(e), options(std::move(o)) {}

Game::~Game() = default;

void Game::start() {}

Json Game::state() const {
  Json s;
  s["time"] = engine.clock.now();
  s["scene"] = engine.scenes.current();
  return s;
}

}  // namespace vg
