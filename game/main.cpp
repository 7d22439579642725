// The vesperglass binary: the game in a window, or headless and driven by a script.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/script.hpp"
#include "engine/app/test_pattern.hpp"
#include "engine/engine.hpp"
#include "game/app_backends.hpp"
#include "game/cli.hpp"
#include "game/episodes/episodes.hpp"
#include "game/frontend/menu_rooms.hpp"
#include "game/game.hpp"

// Exit codes: 2 for a bad command line, an unreadable or unparsable script, or a room that does
// not resolve; 0 for help and for a normal quit. With a script, the code is whatever the driver's
// runAll returns.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto cl = vg::parseCommandLine(args, error);
  if (!cl) {
    std::cerr << "vesperglass: " << error << "\n" << vg::usageText();
    return 2;
  }
  if (cl->help) {
    std::cout << vg::usageText();
    return 0;
  }

  // A bad script is refused before anything runs.
  std::optional<std::vector<eng::ScriptCommand>> script;
  if (!cl->script.empty()) {
    std::string why;
    auto text = eng::readWholeFile(cl->script, &why);
    if (!text) {
      std::cerr << "vesperglass: cannot read script " << cl->script << ": " << why << "\n";
      return 2;
    }
    script = eng::parseScript(*text, error);
    if (!script) {
      std::cerr << "vesperglass: " << cl->script << ": " << error << "\n";
      return 2;
    }
  }

  // A room is named by its name, its scene id or its bare name; an unknown one is refused here.
  if (!cl->room.empty()) {
    // The check needs its own registry, because the game that owns the real one is not built yet.
    // It is filled by the same two calls as in Game's constructor, so a room added there must be
    // added here too.
    vg::RoomRegistry rooms;
    vg::registerRooms(rooms);
    vg::registerMenuRooms(rooms);
    auto room = vg::resolveRoomName(rooms, cl->room);
    if (!room) {
      std::cerr << "vesperglass: --room " << cl->room
                << " names no room (or more than one); the rooms are:\n";
      for (const auto& name : vg::roomNames(rooms)) std::cerr << "  " << name << "\n";
      return 2;
    }
    // The resolved name replaces what was typed, so gameOptionsFor below passes on the registry's
    // form.
    cl->room = *room;
  }

  std::unique_ptr<eng::Engine> engine;
  if (!cl->headless) {
    engine = vg::makeWindowedEngine(vg::engineConfigFor(*cl));
    if (!engine) {
      std::cerr << "vesperglass: this build has no window yet; running headless\n";
      cl->headless = true;
    }
  }
  // Reached when headless was asked for or when no window could be made. The configuration is
  // computed again because headless may just have changed.
  if (!engine) engine = std::make_unique<eng::Engine>(vg::engineConfigFor(*cl));

  // Declared after the engine so that it is destroyed first: its parts remove their listeners from
  // the engine as they go.
  vg::Game game(*engine, vg::gameOptionsFor(*cl));
  if (cl->testPattern)
    eng::showTestPattern(*engine);
  else
    game.start();

  if (script) {
    eng::ScriptDriver driver(
        *engine, [&game] { return game.state(); }, std::cout);
    return driver.runAll(*script);
  }
  engine->runUntilQuit();
  return 0;
}
