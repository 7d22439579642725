// A headless game started from a fresh data folder and driven through the script driver, for the
// front-end scenarios: run to the main menu, press keys, tap objects, compare the data folder.
#pragma once
#include <map>
#include <sstream>
#include <string>

#include "engine/app/script.hpp"
#include "game/foundation/selettore.hpp"
#include "game/foundation/ui_kit.hpp"
#include "game/main_loader.hpp"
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
  // Episode 1's save files, written before the start.
  void writeSave(const vg::Json& save) {
    writeRaw(data.path / "ep1.txt", save.dump());
    writeRaw(data.path / "conversations_ep1.txt", "[]");
  }
  // The play page's card, then Continue on the popup that asks.
  void continueSave() {
    press("e");
    press("e");
    press("e");
  }
  // Holds the key until the room changes or `ms` pass.
  void walk(const std::string& key, double ms) {
    const auto room = state()["room"];
    walkUntil(key, ms, [this, room] { return state()["room"] != room; });
  }
  // Holds the key until the hotspot is the current one; false when `ms` pass first.
  bool walkTo(const std::string& key, const std::string& hotspot, double ms = 30000) {
    walkUntil(key, ms, [this, hotspot] { return state()["hotspot"] == hotspot; });
    return state()["hotspot"] == hotspot;
  }
  template <class Done>
  void walkUntil(const std::string& key, double ms, Done done) {
    run("key down " + key);
    for (double left = ms; left > 0 && !done(); left -= 1000.0 / 60) run("frames 1");
    run("key up " + key);
  }
  bool exitOpen(const std::string& id) { return state()["exits"][id]["open"] == true; }
  // Waits for the line, reads it a second and skips it; false when it never showed.
  bool skipLine(int id) {
    run("wait-until line.id " + std::to_string(id) + " 10000");
    if (state()["line"]["id"] != id) return false;
    runFor(1000);
    run("press space");
    run("frames 2");
    return true;
  }
  // A chain of lines, each skipped a second after it shows.
  bool skipLines(int first, int last) {
    for (int id = first; id <= last; ++id)
      if (!skipLine(id)) return false;
    return true;
  }
  // Taps on the study's cat, 600 ms apart; five open the hidden console.
  void tapCat(int times = 5) {
    auto cat = obj("gatto");
    for (int i = 0; cat && i < times; ++i) {
      tap(cat);
      runFor(600);
    }
  }
  // Types and confirms a console command; the reply.
  std::string command(const std::string& text) {
    game.popUp.setInput(text);
    vg::runAction(*game.popUp.buttons->buttons.front(), vg::Json::object());  // the confirm label
    runFor(200);
    return game.popUp.input;
  }
};

}  // namespace vgtest
