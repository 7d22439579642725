// A headless episode-1 run started from a saved game the test writes: the developer start-up opens
// the saved room, the scripted driver plays it, and a few helpers make the acts a player makes.
// For the swamp rooms' scenario tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/script.hpp"
#include "game/foundation/item_keys.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/room.hpp"
#include "support/files.hpp"
#include "support/script_lines.hpp"
#include "support/test_game.hpp"

namespace vgtest {

inline constexpr std::int64_t kSwampNoon = 1767268800;  // 2026-01-01 12:00 UTC

// A saved game standing in room `room`, come from `from`, with `fields` over that.
inline eng::Json swampSave(int room, int from, const eng::Json& fields = eng::Json::object()) {
  eng::Json s = {
      {"currentSceneIdx", room}, {"prevSceneIdx", from}, {"tempo", 50}, {"allItems", {{vg::kItemSos, 1}}}};
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    if (it.key() == "allItems")
      for (auto i = it->begin(); i != it->end(); ++i) s["allItems"][i.key()] = i.value();
    else
      s[it.key()] = it.value();
  }
  return s;
}

struct SwampGame {
  TempDir data;
  std::optional<eng::Engine> engine;
  std::optional<vg::Game> game;
  std::ostringstream out;
  std::unique_ptr<eng::ScriptDriver> driver;
  std::vector<std::string> errors;

  explicit SwampGame(const eng::Json& save, std::int64_t clock = kSwampNoon) {
    writeRaw(data.path / "ep1.txt", save.dump());
    writeRaw(data.path / "conversations_ep1.txt", "[]");
    auto config = headlessConfig(data.path);
    config.clockEpoch = clock;
    engine.emplace(config);
    engine->errors.setHandler([this](const eng::ErrorInfo& e) {
      errors.push_back(e.message);
      return true;
    });
    vg::GameOptions o;
    o.dev = true;
    game.emplace(*engine, o);
    game->start();
    driver = std::make_unique<eng::ScriptDriver>(
        *engine, [this] { return game->state(); }, out);
    for (int i = 0; i < 300 && !game->baseSceneHelper.room(); ++i) engine->frame();
  }

  // Runs script lines (each must succeed), then returns the state.
  eng::Json run(std::initializer_list<std::string> lines) { return runScriptLines(*driver, out, lines); }
  eng::Json state() { return run({}); }
  // Until the player has control again: the walk-in and any scene are over.
  eng::Json untilInput(int timeoutMs = 10000) {
    const std::string t = " " + std::to_string(timeoutMs);
    // A few frames more: the cinematic's end finishes on the frame after the last line.
    return run({"wait-until input true" + t, "wait-until cinematic false" + t,
                "wait-until joystick.isPaused false" + t, "frames 3"});
  }

  vg::Room& room() { return *game->baseSceneHelper.room(); }
  eng::ObjPtr obj(const std::string& id) { return room().obj(id); }
  vg::ObjExt& ext(const std::string& id) { return *vg::objExt(obj(id)); }
  eng::Json& progress() { return game->gameProgress.progress; }
  int flag(const std::string& name) { return game->gameProgress.intVar(name, 0); }
  // A scene variable or a hotspot state of the saved game in memory, by "idx#name"; null when none.
  eng::Json sceneVar(int idx, const std::string& name) { return mapValue("sceneVars", idx, name); }
  eng::Json objectState(int idx, const std::string& id) { return mapValue("interactiveObjects", idx, id); }
  eng::Json mapValue(const char* map, int idx, const std::string& name) {
    const auto key = std::to_string(idx) + "#" + name;
    const auto& m = progress()[map];
    return m.is_object() && m.contains(key) ? m[key] : eng::Json();
  }
  bool holds(const std::string& key) { return game->inventory.isInInventory(key).value_or(false); }
  // The saved game as it is on disk now.
  eng::Json saved() { return decodeFile(data.path / "ep1.txt"); }

  // Puts the player where the object is and lets the scene step see it.
  void standAt(const std::string& id) {
    auto ch = room().currentCharacter;
    auto o = obj(id);
    ASSERT_TRUE(ch && o) << id;
    ch->x += o->absX() - ch->absX();
    run({"frames 2"});
  }
  // The action key on the object.
  eng::Json act(const std::string& id) {
    standAt(id);
    return run({"press e 50"});
  }
  // Selects a held item (given first when missing) and uses it on the object.
  eng::Json use(const std::string& item, const std::string& id) {
    auto& inv = game->inventory;
    auto* it = inv.item(item);
    EXPECT_TRUE(it) << item;
    if (!it) return state();
    if (!it->held()) {
      auto o = engine->display.newGroup(room().mainFrame.get());
      vg::OnView v;
      v.id = item;
      vg::ensureObjExt(*o).onView = v;
      inv.add(o);
    }
    if (!inv.isShowed) inv.show();
    inv.select(it->idx);
    return act(id);
  }
  // Waits until the line shows, then until it may be skipped, and skips it.
  eng::Json skipLine(int id) {
    run({"wait-until line.id " + std::to_string(id) + " 20000", "wait 1000", "press space 50"});
    return run({"frames 2"});
  }
  void skipLines(int from, int to) {
    for (int id = from; id <= to; ++id) skipLine(id);
  }
  // The room change made by that exit, and the next room open.
  void leaveBy(const std::string& id) {
    ext(id).performOnView();
    run({"wait 500"});
  }
};

}  // namespace vgtest
