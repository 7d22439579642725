// A saved-game fixture: the test writes a small episode-1 save that holds what a puzzle needs, and
// the game either starts on it (a developer start continues the saved game, as the player does)
// or loads it in the middle of a run.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <vector>

#include "engine/app/script.hpp"
#include "game/foundation/game_progress.hpp"
#include "game/foundation/loadsave.hpp"
#include "game/runtime/inventory.hpp"
#include "support/test_game.hpp"

namespace vgtest {

// The new-game record with `fields` over it, as the episode's progress file of the game's data folder.
inline void writeEp1Save(vg::Game& game, const eng::Json& fields) {
  auto& gp = game.gameProgress;
  gp.prepareFile("ep1");
  gp.newGame();
  eng::Json record = gp.progress;
  for (const auto& [k, v] : fields.items()) record[k] = v;
  ASSERT_TRUE(game.loadsave.save(record, gp.progressFile()));
}

// writeEp1Save, then loaded as continuing a game does.
inline void loadEp1Save(TestGame& t, const eng::Json& fields) {
  writeEp1Save(t.game, fields);
  auto& gp = t.game.gameProgress;
  gp.prepareFile("ep1");
  gp.load();
  if (fields.contains("currentSceneIdx")) {
    ASSERT_EQ(gp.currentSceneIdx(), fields["currentSceneIdx"]);
  }
}

// The progress file as the game wrote it last.
inline eng::Json savedEp1(vg::Game& game) {
  auto j = game.loadsave.load(game.gameProgress.progressFile());
  return j ? *j : eng::Json();
}

// A headless developer run started on a save the test wrote; `rooms` registers test rooms first.
struct SavedGameRun {
  TempDir data;
  std::optional<eng::Engine> engine;
  std::optional<vg::Game> game;
  std::ostringstream out;
  std::optional<eng::ScriptDriver> driver;

  SavedGameRun(const eng::Json& fields, const std::function<void(vg::Game&)>& rooms = {}) {
    {
      eng::Engine e(headlessConfig(data.path));
      vg::Game g(e, {});
      writeEp1Save(g, fields);
    }
    engine.emplace(headlessConfig(data.path));
    vg::GameOptions o;
    o.dev = true;
    game.emplace(*engine, std::move(o));
    if (rooms) rooms(*game);
    game->start();
    driver.emplace(
        *engine, [this] { return game->state(); }, out);
  }
  eng::Json run(std::initializer_list<std::string> lines) {
    for (const auto& l : lines) EXPECT_TRUE(driver->runLine(l)) << l;
    EXPECT_TRUE(driver->runLine("state"));
    return driver->lastState();
  }
  std::shared_ptr<vg::Room> room() const { return game->baseSceneHelper.room(); }
  // Selects the item in the inventory and presses the action key, as the player does.
  eng::Json useItem(const std::string& key, const std::string& act = "e") {
    run({"press i"});
    auto* item = game->inventory.item(key);
    EXPECT_NE(item, nullptr) << key;
    if (item) game->inventory.select(item->idx);
    EXPECT_EQ(run({})["selectedItem"], key);
    return run({"key down " + act, "key up " + act, "frames 2"});
  }
  // Presses space until the shown line changes (a first press may only finish its typing).
  eng::Json skipLine() {
    auto s = run({});
    const eng::Json was = s["line"];
    for (int n = 0; n < 10 && was.is_object() && s["line"] == was; ++n) s = run({"press space", "wait 200"});
    return s;
  }
  // Skips lines until none shows for a moment, collecting their ids.
  std::vector<int> sayAll(int maxLines = 12) {
    std::vector<int> said;
    auto s = run({"wait 300"});
    for (int n = 0; n < maxLines && s["line"].is_object(); ++n) {
      said.push_back(s["line"]["id"]);
      skipLine();
      s = run({"wait 300"});
    }
    return said;
  }
};

}  // namespace vgtest
