// A headless game for tests: null backends, the virtual clock, a fresh data folder, the repo's resources.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "engine/engine.hpp"
#include "game/game.hpp"

namespace vgtest {

// A fresh folder under the system temp folder, removed with the object.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::random_device rd;
    path = std::filesystem::temp_directory_path() / ("vgtest-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
};

inline eng::EngineConfig headlessConfig(const std::filesystem::path& dataDir,
                                        const std::string& resources = VG_SOURCE_DIR "/resources") {
  eng::EngineConfig c;
  c.headless = true;
  c.virtualClock = true;
  c.dataDir = dataDir.string();
  c.resourceDir = resources;
  c.clockEpoch = 1767225600;  // 2026-01-01 00:00 UTC
  return c;
}

// The engine alone.
struct TestEngine {
  TempDir data;
  eng::Engine engine{headlessConfig(data.path)};
};

// The engine and the game context (not started).
struct TestGame {
  TempDir data;
  eng::Engine engine;
  vg::Game game;
  explicit TestGame(vg::GameOptions o = {}) : engine(headlessConfig(data.path)), game(engine, std::move(o)) {}
};

// A game over a resource folder of its own: fill `res`, then start the engine and the game.
struct OwnResourcesGame {
  TempDir data, res;
  std::optional<eng::Engine> engine;
  std::optional<vg::Game> game;
  eng::Engine& startEngine() { return engine.emplace(headlessConfig(data.path, res.path.string())); }
  vg::Game& startGame(vg::GameOptions o = {}) { return game.emplace(*engine, std::move(o)); }
  vg::Game& start(vg::GameOptions o = {}) {
    startEngine();
    return startGame(std::move(o));
  }
};

}  // namespace vgtest
