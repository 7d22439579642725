// A saved game of episode 1 that a scenario test writes before the start-up, and a headless run
// over it: the developer start-up opens the saved room, the scripted driver plays it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/script.hpp"
#include "engine/audio/null_audio.hpp"
#include "game/foundation/util.hpp"
#include "game/runtime/base_scene.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room_change.hpp"
#include "game/runtime/room_registry.hpp"
#include "support/files.hpp"
#include "support/room_game.hpp"
#include "support/test_game.hpp"

namespace vgtest {

// The progress record of a game standing in one room, with the flags, items and scene state a
// puzzle needs.
struct SavedGame {
  eng::Json progress;

  SavedGame(int sceneIdx, int prevIdx) {
    progress = {{"currentSceneIdx", sceneIdx},
                {"prevSceneIdx", prevIdx},
                {"allItems", {{"sos", 1}, {"obiettivi", 1}, {"yt", 1}}},
                {"takenItems", eng::Json::object()},
                {"sceneVars", eng::Json::object()},
                {"interactiveObjects", eng::Json::object()},
                {"goals", eng::Json::array()},
                {"tempo", 0},
                {"wrongItemsCount", 0}};
  }
  SavedGame& flag(const std::string& name, eng::Json value = 1) {
    progress[name] = std::move(value);
    return *this;
  }
  SavedGame& item(const std::string& key, int count = 1) {
    progress["allItems"][key] = count;
    return *this;
  }
  // An object of that room picked up on an earlier visit.
  SavedGame& taken(int sceneIdx, const std::string& id) {
    progress["takenItems"][std::to_string(sceneIdx) + "#" + id] = true;
    return *this;
  }
  SavedGame& sceneVar(int sceneIdx, const std::string& name, eng::Json value) {
    progress["sceneVars"][std::to_string(sceneIdx) + "#" + name] = std::move(value);
    return *this;
  }
  SavedGame& status(int sceneIdx, int st) { return sceneVar(sceneIdx, "st", st); }
  void write(const std::filesystem::path& dataDir) const { writeRaw(dataDir / "ep1.txt", progress.dump()); }
};

// A bare room standing in for a neighbour that this build does not have yet, so a room change to
// it can be seen. A real room of that name is left alone.
inline void stubRoomIfMissing(vg::Game& game, const std::string& sceneId) {
  if (game.rooms.hasRoom(sceneId)) return;
  game.rooms.addRoom(sceneId, [](vg::RoomDecl& d, vg::Room&) {
    d.cameraSettings = stillCamera(800);
    d.squad = std::vector<std::string>{vg::kRedoz};
    d.squadY = 180;
  });
}

struct Ep1Run {
  TempDir data;
  std::optional<eng::Engine> engine;
  std::optional<vg::Game> game;
  std::ostringstream out;
  std::unique_ptr<eng::ScriptDriver> driver;
  std::vector<std::string> errors;

  // Writes the saved game and starts; the room opens through the developer start-up. Stub rooms
  // are registered before the start for the scene ids given.
  explicit Ep1Run(const SavedGame& saved, std::vector<std::string> stubs = {}) {
    saved.write(data.path);
    engine.emplace(headlessConfig(data.path));
    vg::GameOptions o;
    o.dev = true;
    game.emplace(*engine, o);
    for (const auto& s : stubs) stubRoomIfMissing(*game, s);
    game->start();
    // A room data fault reaches the error boundary: the test sees it rather than a popup.
    engine->errors.setHandler([this](const eng::ErrorInfo& e) {
      errors.push_back(e.message);
      return true;
    });
    driver = std::make_unique<eng::ScriptDriver>(
        *engine, [this] { return game->state(); }, out);
    run({"wait-until scene lib.src.architetturaBase.baseScene 5000", "wait 200"});
  }

  ~Ep1Run() { EXPECT_TRUE(errors.empty()) << errors.front(); }

  eng::Json run(std::initializer_list<std::string> lines) {
    for (const auto& l : lines) {
      const int before = driver->failures();
      EXPECT_TRUE(driver->runLine(l)) << l;
      EXPECT_EQ(driver->failures(), before) << l;
    }
    EXPECT_TRUE(driver->runLine("state"));
    return driver->lastState();
  }
  eng::Json state() { return run({}); }
  vg::Room& room() { return *game->baseSceneHelper.room(); }
  eng::ObjPtr obj(const std::string& id) { return room().obj(id); }
  vg::Character& redoz() { return *vg::character(room().currentCharacter); }
  eng::Json& progress() { return game->gameProgress.progress; }
  vg::Inventory& inv() { return game->inventory; }
  eng::NullAudio& audio() { return dynamic_cast<eng::NullAudio&>(engine->audio()); }
  std::string songOnChannel1() { return audio().pathOf(audio().playingOn(1)); }
  bool holds(const std::string& key) { return inv().isInInventory(key).value_or(false); }

  // Until the player is in control: room input on and no cut-scene.
  void waitForInput(int ms = 20000) {
    const std::string t = " " + std::to_string(ms);
    run({"wait-until input true" + t, "wait-until cinematic false" + t});
  }
  // Puts Redoz where the scene step finds the object (layers of other speeds move with the camera).
  void standAt(const std::string& id) {
    auto target = obj(id);
    ASSERT_TRUE(target) << id;
    for (int i = 0; i < 30 && room().viewingItem != target; ++i) {
      auto ch = room().currentCharacter;
      const double layerX = ch->parent() ? vg::getAbsoluteX(*ch->parent()) : 0;
      ch->x = static_cast<float>(vg::getAbsoluteX(*target) - layerX);
      run({"frames 2"});
    }
    EXPECT_EQ(room().viewingItem, target) << id;
  }
  // Stands at the object and presses the action key.
  eng::Json actOn(const std::string& id) {
    standAt(id);
    return run({"press e"});
  }
  // Uses a held item on the object.
  eng::Json useOn(const std::string& key, const std::string& id) {
    standAt(id);
    auto& i = inv();
    if (!i.isShowed) i.show();
    auto* item = i.item(key);
    EXPECT_NE(item, nullptr) << key;
    if (item) i.select(item->idx);
    return run({"press e"});
  }
  // Waits for the line, lets it be skippable, skips it.
  eng::Json skipLine(int id) {
    run({"wait-until line.id " + std::to_string(id) + " 10000", "wait 1000"});
    return run({"press space 50", "frames 2"});
  }
  void skipLines(int from, int to) {
    for (int id = from; id <= to; ++id) skipLine(id);
  }
  // Picks the row of that label from the choice list on screen.
  eng::Json choose(int labelId) {
    auto s = run({"wait-until line null 10000"});
    for (int i = 0; i < 600 && !s["choices"]["ids"].is_array(); ++i) s = run({"frames 1"});
    s = run({"wait 300"});
    const auto& ids = s["choices"]["ids"];
    EXPECT_TRUE(ids.is_array()) << s.dump();
    int at = -1;
    for (std::size_t i = 0; ids.is_array() && i < ids.size(); ++i)
      if (ids[i] == labelId) at = static_cast<int>(i);
    EXPECT_GE(at, 0) << labelId << " not among " << ids.dump();
    for (int i = 0; i <= at; ++i) run({"press s 50", "wait 300"});
    return run({"press e 50", "frames 2"});
  }
  // Walks with the key held until the room changes to that scene id (the entrance is not over yet).
  eng::Json walkTo(const std::string& key, const std::string& sceneId, int ms = 20000) {
    return run({"key down " + key, "wait-until room " + sceneId + " " + std::to_string(ms), "key up " + key});
  }
};

}  // namespace vgtest
