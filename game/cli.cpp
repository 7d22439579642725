/*
 * Turns command-line arguments into a CommandLine, and that into the settings of the engine and
 * the game. Arguments are read left to right, so a repeated option overwrites the earlier value.
 * The first bad argument stops the parse with a message in `error` and no result.
 */
#include "game/cli.hpp"

#include <cerrno>
#include <cstdlib>

namespace vg {

const char* usageText() {
  return "usage: vesperglass [--headless] [--windowed] [--dev] [--data-dir DIR] [--resources DIR]\n"
         "                   [--seed N] [--clock EPOCH] [--room NAME] [--script FILE] [--test-pattern]\n";
}

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CommandLine cl;
  cl.resources = VG_SOURCE_DIR "/resources";
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Advances `i` past the value, so the loop does not read it as an option. Whatever follows is
    // taken, even with leading dashes: "--room --dev" names the room "--dev".
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      cl.headless = true;
    } else if (a == "--windowed") {
      cl.windowed = true;
    } else if (a == "--test-pattern") {
      cl.testPattern = true;
    } else if (a == "--dev") {
      cl.dev = true;
    } else if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a == "--data-dir") {
      if (!value(cl.dataDir)) return std::nullopt;
    } else if (a == "--resources") {
      if (!value(cl.resources)) return std::nullopt;
    } else if (a == "--room") {
      if (!value(cl.room)) return std::nullopt;
    } else if (a == "--script") {
      if (!value(cl.script)) return std::nullopt;
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      char* end = nullptr;
      // strtoull signals overflow through errno and does not reset it on success, so an old error
      // would otherwise reject a good seed.
      errno = 0;
      unsigned long long n = std::strtoull(v.c_str(), &end, 10);
      // strtoull skips blanks and wraps a minus sign: only digits are a seed.
      if (errno || *end || v[0] < '0' || v[0] > '9') {
        error = "--seed needs a whole number >= 0, got '" + v + "'";
        return std::nullopt;
      }
      cl.seed = n;
    } else if (a == "--clock") {
      if (!value(v)) return std::nullopt;
      char* end = nullptr;
      errno = 0;
      long long n = std::strtoll(v.c_str(), &end, 10);
      // A minus sign is left to the range check here. Text without digits is caught by `*end`,
      // since strtoll then leaves `end` at the start.
      if (errno || *end || n < eng::kWallClockMin || n > eng::kWallClockMax) {
        error = "--clock needs seconds since the epoch, " + std::to_string(eng::kWallClockMin) + " to " +
                std::to_string(eng::kWallClockMax) + ", got '" + v + "'";
        return std::nullopt;
      }
      cl.clock = n;
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  return cl;
}

eng::EngineConfig engineConfigFor(const CommandLine& cl) {
  eng::EngineConfig c;
  c.headless = cl.headless;
  c.virtualClock = cl.headless;
  c.windowed = cl.windowed;
  // Without --seed the config keeps its own default.
  if (cl.seed) c.seed = *cl.seed;
  c.clockEpoch = cl.clock;
  c.resourceDir = cl.resources;
  c.dataDir = cl.dataDir;
  return c;
}

GameOptions gameOptionsFor(const CommandLine& cl) {
  GameOptions o;
  o.dev = cl.dev;
  o.room = cl.room;
  o.resourceDir = cl.resources;
  return o;
}

}  // namespace vg
