#include "game/game.hpp"

namespace vg {

Game::Game(eng::Engine& e, GameOptions o) : engine(e), options(std::move(o)) {}

Game::~Game() = default;

void Game::start() { entry.run(); }

Json Game::state() const {
  Json s;
  s["time"] = engine.clock.now();
  s["scene"] = engine.scenes.current();
  s["music"] = soundMng.currentSong();
  // The open room: its name, index, input flag, the reference layer's x and its objects by id.
  const auto& room = util.aScene;
  s["room"] = room ? Json(util.currentSceneName) : Json();
  s["sceneIdx"] = gameProgress.currentSceneIdx();
  const auto* gs = baseScene.current();
  s["input"] = gs && gs->roomInput;
  s["camera"] = room && camera.referenceLayer() ? Json(camera.referenceLayer()->x) : Json();
  Json objects = Json::object();
  if (room)
    for (const auto& [id, o] : room->oi) objects[id] = o && o->isVisible && !o->isRemoved();
  s["objects"] = objects;
  return s;
}

}  // namespace vg
