// A headless episode-1 game with the adventure test rooms registered, opened on the first of them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "support/item_rooms.hpp"
#include "support/input.hpp"
#include "support/room_game.hpp"
#include "support/test_game.hpp"

namespace vgtest {

// The constructor registers the adventure rooms but enters none of them: a test calls open()
// itself, then advances the engine with frames() or runMs().
struct AdventureGame {
  TestGame t;
  std::vector<std::string> errors;
  // Exists before the constructor body runs, which hands this same log to the rooms.
  std::shared_ptr<AdventureLog> log = std::make_shared<AdventureLog>();

  AdventureGame() {
    startEp1AtHarbour(t, errors);
    loadEp1Tables(t);
    addAdventureRooms(t.game, log);
  }
  void open(const std::string& name = kAdventureRoomA) {
    // Set before the scene change, so the name is in place whenever the game scene starts.
    t.game.baseScene.pendingRoom = name;
    t.engine.scenes.gotoScene(vg::kGameSceneName);
  }
  std::shared_ptr<vg::Room> room() const { return t.game.baseSceneHelper.room(); }
  // Null while there is no current room.
  eng::ObjPtr obj(const std::string& id) const { return room() ? room()->obj(id) : nullptr; }
  vg::Inventory& inv() { return t.game.inventory; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) t.engine.frame();
  }
  void runMs(double ms) { t.engine.runFor(ms); }
  void key(eng::KeyPhase phase, const std::string& name) { sendKey(t.engine, phase, name); }
  // No frame runs between down and up; to hold a key, call key() for each phase with frames()
  // between.
  void press(const std::string& name) {
    key(eng::KeyPhase::Down, name);
    key(eng::KeyPhase::Up, name);
  }
  void tap(float x, float y) {
    sendTouch(t.engine, eng::TouchPhase::Began, x, y);
    sendTouch(t.engine, eng::TouchPhase::Ended, x, y);
  }
  // Needs a current room containing both shells.
  void takeBothShells() {
    for (const char* id : {"conchiglia1", "conchiglia2"}) vg::objExt(obj(id))->addToInventory(false);
  }
};

}  // namespace vgtest
