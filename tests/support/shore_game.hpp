// A headless episode-1 game started from a saved game the test writes, opened on one room of the
// outskirts shore. For the shore rooms' scenario tests.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/episodes/ep1/episode.hpp"
#include "game/foundation/loadsave.hpp"
#include "game/runtime/base_scene.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/room.hpp"
#include "support/room_game.hpp"
#include "support/test_game.hpp"

namespace vgtest {

struct ShoreGame {
  TestGame t;
  std::vector<std::string> errors;

  // saved: the fields of the saved game over a new game's; the party was last in room `from`.
  ShoreGame(const eng::Json& saved, int room, int from) {
    startEp1AtHarbour(t, errors);
    auto& gp = t.game.gameProgress;
    for (auto it = saved.begin(); it != saved.end(); ++it) gp.progress[it.key()] = it.value();
    gp.progress["currentSceneIdx"] = room;
    gp.progress["prevSceneIdx"] = from;
    EXPECT_TRUE(gp.save());
    gp.load();
    loadEp1Tables(t);
    open();
  }
  void open() {
    t.game.baseScene.pendingRoom = sceneId(t.game.gameProgress.currentSceneIdx());
    t.engine.scenes.gotoScene(vg::kGameSceneName);
  }
  std::string sceneId(int idx) const { return t.game.navigator.scenes->scenes.at(idx - 1); }
  std::shared_ptr<vg::Room> room() const { return t.game.baseSceneHelper.room(); }
  eng::ObjPtr obj(const std::string& id) const { return room() ? room()->obj(id) : nullptr; }
  vg::ObjExt& ext(const std::string& id) const { return *vg::objExt(obj(id)); }
  void runMs(double ms) { t.engine.runFor(ms); }
  eng::Json& progress() { return t.game.gameProgress.progress; }

  float ground() const { return *room()->decl.squadY; }
  float cx() const { return t.engine.display.metrics.centerX(); }
  // The party walks out through that edge exit; the room after it is open.
  void leaveBy(const std::string& edge) {
    ext(edge).performOnView();
    runMs(500);
  }
  // Uses a held item on a hotspot, as the item panel does.
  bool use(const std::string& item, const std::string& hotspot) {
    auto* it = t.game.inventory.item(item);
    EXPECT_TRUE(it && it->held()) << item;
    return it && t.game.inventory.use(*it, obj(hotspot));
  }
  // The saved game as it is on disk now.
  eng::Json saved() {
    auto j = t.game.loadsave.load("ep1.txt");
    return j ? *j : eng::Json();
  }
  int heldCount(const std::string& item) {
    auto s = saved();
    return s.contains("allItems") && s["allItems"].contains(item) ? s["allItems"][item].get<int>() : 0;
  }
};

}  // namespace vgtest
