// A headless episode-1 game in developer mode, continued from a saved game the test writes and
// played through the script driver: walks, the action key, item selection, line skips and the
// edge exits, as the player does. For the scenario tests of the rooms west of the harbour.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/script.hpp"
#include "engine/audio/null_audio.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/room.hpp"
#include "support/files.hpp"
#include "support/test_game.hpp"

namespace vgtest {

struct ShoreGame {
  TempDir data;
  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<vg::Game> game;
  std::ostringstream out;
  std::unique_ptr<eng::ScriptDriver> driver;
  std::vector<std::string> errors;

  // saved: the saved game's fields; the party stands in `room`, last in `from`.
  ShoreGame(eng::Json saved, int room, int from) {
    saved["currentSceneIdx"] = room;
    saved["prevSceneIdx"] = from;
    writeRaw(data.path / "ep1.txt", saved.dump());
    writeRaw(data.path / "conversations_ep1.txt", "[]");
    engine = std::make_unique<eng::Engine>(headlessConfig(data.path));
    engine->errors.setHandler([this](const eng::ErrorInfo& e) {
      errors.push_back(e.message);
      return true;
    });
    game = std::make_unique<vg::Game>(*engine, devOptions());
    game->start();
    driver = std::make_unique<eng::ScriptDriver>(
        *engine, [this] { return game->state(); }, out);
    run({"wait-until input true 10000"});
  }
  ~ShoreGame() { EXPECT_TRUE(errors.empty()) << errors.front(); }

  // Runs script lines (each must succeed), then returns the state.
  eng::Json run(std::initializer_list<std::string> lines) {
    for (const auto& l : lines) {
      const int before = driver->failures();
      EXPECT_TRUE(driver->runLine(l)) << l;
      EXPECT_EQ(driver->failures(), before) << l << "\n" << out.str().substr(0, 2000);
    }
    EXPECT_TRUE(driver->runLine("state"));
    return driver->lastState();
  }
  eng::Json state() { return run({}); }

  std::shared_ptr<vg::Room> room() const { return game->baseSceneHelper.room(); }
  eng::ObjPtr obj(const std::string& id) const { return room() ? room()->obj(id) : nullptr; }
  vg::ObjExt& ext(const std::string& id) const { return *vg::objExt(obj(id)); }
  eng::Json& progress() { return game->gameProgress.progress; }
  int sceneIdx() const { return game->gameProgress.currentSceneIdx(); }
  float cx() const { return engine->display.metrics.centerX(); }
  float playerX() const { return room()->currentCharacter->x; }

  // Walks towards the object until it is the hotspot, then stops.
  eng::Json walkTo(const std::string& id) {
    const std::string key = obj(id)->x < playerX() ? "a" : "d";
    return run({"key down " + key, "wait-until hotspot " + id + " 15000", "key up " + key});
  }
  // Walks out through an edge; the next room is open and its entrance over.
  eng::Json leaveBy(const std::string& edge, int to) {
    const std::string key = edge == "limitL" ? "a" : "d";
    return run({"key down " + key, "wait-until sceneIdx " + std::to_string(to) + " 20000", "key up " + key,
                "wait-until input true 10000"});
  }
  // Opens the inventory and selects the held item, as a tap on its slot does.
  void select(const std::string& key) {
    auto& inv = game->inventory;
    auto* it = inv.item(key);
    ASSERT_TRUE(it && it->held()) << key;
    if (!inv.isShowed) inv.show();
    inv.select(it->idx);
  }
  // Acts on the current hotspot (with the selected item, if any).
  eng::Json act() { return run({"press e"}); }
  // Skips each line as it shows until the lines are over and control is back; the ids said.
  std::vector<long long> skipLines(double timeoutMs = 30000) {
    std::vector<long long> said;
    for (double waited = 0; waited < timeoutMs;) {
      auto s = run({"wait 500"});
      waited += 500;
      if (s["line"].is_null()) {
        if (!said.empty() && !s["cinematic"].get<bool>()) break;
        continue;
      }
      const long long id = s["line"]["id"];
      if (said.empty() || said.back() != id) said.push_back(id);
      run({"wait 1000", "press space 50"});
      waited += 1000;
    }
    return said;
  }
  // The party came in on the left or the right half; the edges lead to `left` and `right`, both open.
  void expectEdges(bool cameInLeft, int left, int right) const {
    EXPECT_EQ(playerX() < cx(), cameInLeft);
    for (const auto& [edge, to] : {std::pair{"limitL", left}, std::pair{"limitR", right}}) {
      EXPECT_EQ(ext(edge).onView->changeSceneToIdx, to) << edge;
      EXPECT_FALSE(ext(edge).onView->done) << edge;
    }
  }
  // Walks to a pickable object and takes it: its line is said, then the item is held.
  void pickUp(const std::string& id, long long line) {
    walkTo(id);
    act();
    EXPECT_EQ(skipLines(), std::vector<long long>{line}) << id;
    EXPECT_TRUE(held(id)) << id;
  }
  // The saved game holds the item once, taken in that scene for good.
  void expectSavedTaken(int scene, const std::string& id) const {
    EXPECT_EQ(savedCount(id), 1) << id;
    EXPECT_EQ(saved()["takenItems"][std::to_string(scene) + "#" + id], true) << id;
  }
  // Times a sound of that name was started in this run.
  int plays(const std::string& name) const {
    const auto& calls = dynamic_cast<eng::NullAudio&>(engine->audio()).calls;
    return int(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
      return c.rfind("play ", 0) == 0 && c.find("/" + name + ".") != std::string::npos;
    }));
  }
  bool held(const std::string& key) {
    const auto s = state();
    for (const auto& i : s["inventory"])
      if (i["key"] == key) return true;
    return false;
  }
  // The saved game as it is on disk now.
  eng::Json saved() const { return decodeFile(data.path / "ep1.txt"); }
  int savedCount(const std::string& item) const {
    auto s = saved();
    return s.contains("allItems") && s["allItems"].contains(item) ? s["allItems"][item].get<int>() : 0;
  }
};

}  // namespace vgtest
