// The game binary's command line, parsed without side effects so it can be tested.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "game/game.hpp"

namespace vg {

struct CommandLine {
  bool headless = false;
  bool windowed = false;
  bool dev = false;
  bool help = false;
  bool testPattern = false;  // the engine's test pattern instead of the game
  std::string dataDir;
  std::string resources;  // the repo's resources folder unless given
  std::optional<std::uint64_t> seed;
  std::optional<std::int64_t> clock;
  std::string room;
  std::string script;
};

// `args` without the program name. On an unknown flag, a missing or bad value: nothing, and `error` says why.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error);
const char* usageText();

// The room of this build that `name` names: its room name ("1_tarnholm.citta.faro"), its scene id
// ("citta.faro") or its bare name ("faro"). Nothing when no room, or more than one, answers to it.
std::optional<std::string> resolveRoomName(const RoomRegistry& rooms, const std::string& name);
// The names of the rooms a --room may name (the menu rooms aside), sorted.
std::vector<std::string> roomNames(const RoomRegistry& rooms);

eng::EngineConfig engineConfigFor(const CommandLine& cl);
GameOptions gameOptionsFor(const CommandLine& cl);

}  // namespace vg
