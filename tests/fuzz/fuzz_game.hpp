// A headless game over scratch folders, built afresh for each fuzz input.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.hpp"
#include "game/game.hpp"

namespace vgfuzz {

namespace fs = std::filesystem;

inline std::string_view bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The input lands in one file: a documents file, or a file of the resource folder.
struct FuzzGame {
  // Memory-backed when the system has it: every save flushes to disk, which would set the pace.
  fs::path root = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                  ("vgfuzz-" + std::to_string(::getpid()));
  std::optional<eng::Engine> engine;
  std::optional<vg::Game> game;

  FuzzGame(vg::Folder folder, const std::string& name, std::string_view input) {
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root / "data");
    fs::create_directories(root / "res");
    const fs::path file = (folder == vg::Folder::documents ? root / "data" : root / "res") / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(input.data(), std::streamsize(input.size()));
    eng::EngineConfig c;
    c.headless = c.virtualClock = true;
    c.dataDir = (root / "data").string();
    c.resourceDir = (root / "res").string();
    c.clockEpoch = 1767225600;
    engine.emplace(c);
    game.emplace(*engine, vg::GameOptions{});
    game->console.echo = false;
    game->util.purchasedEpisodes = {1};
  }
  ~FuzzGame() {
    game.reset();
    engine.reset();
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  FuzzGame(const FuzzGame&) = delete;
  FuzzGame& operator=(const FuzzGame&) = delete;
};

}  // namespace vgfuzz
