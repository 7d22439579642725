// A headless game started from a fresh data folder and driven through the script driver, for the
// front-end scenarios: run to the main menu, press keys, tap objects, compare the data folder.
#pragma once
#include <map>
#include <sstream>
#include <string>

#include "engine/app/script.hpp"
#include "game/foundation/main_loader.hpp"
#include "game/runtime/room.hpp"
#include "support/files.hpp"
#include "support/test_game.hpp"

namespace vgtest {

// Start-up (2.5 s), the title sequence (10 s) and the first entry's 750 ms lock.
inline constexpr double kMainMenuReadyMs = 13500;

struct MenuGame : TestGame {
  std::ostringstream out;
  eng::ScriptDriver driver{engine, [this] { return game.state(); }, out};

  void start() {
    game.console.echo = false;
    game.start();
  }
  void toMainMenu() {
    start();
    engine.runFor(kMainMenuReadyMs);
  }
  void run(const std::string& line) { driver.runLine(line); }
  void runFor(double ms) { engine.runFor(ms); }
  eng::Json state() { return game.state(); }
  // Presses a key and waits out the menus' locks and fades.
  void press(const std::string& key, double after = 1200) {
    run("press " + key);
    runFor(after);
  }
  // A tap on the middle of what the object covers on screen.
  void tap(const eng::ObjPtr& o) {
    auto b = o->contentBounds();
    run("tap " + std::to_string((b.xMin + b.xMax) / 2) + " " + std::to_string((b.yMin + b.yMax) / 2));
  }
  eng::ObjPtr obj(const std::string& id) const {
    auto r = game.baseSceneHelper.room();
    return r ? r->obj(id) : nullptr;
  }
  // Every file of the data folder with its bytes.
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> m;
    for (const auto& e : std::filesystem::recursive_directory_iterator(data.path))
      if (e.is_regular_file()) m[e.path().lexically_relative(data.path).string()] = readRaw(e.path());
    return m;
  }
  // A bare game room under that scene id, so the game scene has something to open.
  void addRoom(const std::string& sceneId) {
    game.rooms.addRoom(sceneId, [](vg::RoomDecl& d, vg::Room&) {
      vg::CameraSettings cs;
      cs.layersSpeed = {1};
      d.cameraSettings = cs;
    });
  }
  bool saw(const std::string& part) const { return game.console.saw(part); }
};

}  // namespace vgtest
