// A headless episode-1 game played through the script driver, as the player plays it: the test
// writes a small saved game (`Save`), the game continues it (the developer run's shortcut, or
// from the main menu), and the helpers make the player's acts: walks, the action key, item uses,
// line skips, choices and exits. The saved game is read back from the data folder.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/script.hpp"
#include "engine/audio/null_audio.hpp"
#include "game/foundation/selettore.hpp"
#include "game/foundation/ui_kit.hpp"
#include "game/foundation/util.hpp"
#include "game/main_loader.hpp"
#include "game/runtime/base_scene.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"
#include "game/runtime/room_registry.hpp"
#include "support/files.hpp"
#include "support/room_game.hpp"
#include "support/test_game.hpp"

namespace vgtest {

// Start-up (2.5 s), the title sequence (10 s) and the first entry's 750 ms lock.
inline constexpr double kMainMenuReadyMs = 13500;
inline constexpr std::int64_t kNoon = 1767268800;  // 2026-01-01 12:00 UTC

// The progress record of a game standing in one room: only what the test gives, so the game
// sees a save as sparse as the puzzle allows.
struct Save {
  eng::Json progress = eng::Json::object();
  bool overNewGame = false;

  Save() = default;
  Save(int sceneIdx, int prevIdx) { at(sceneIdx, prevIdx); }
  // A whole record, as an earlier run left it on disk.
  explicit Save(eng::Json record) : progress(std::move(record)) {}

  // The party stands in `sceneIdx`, come from `prevIdx`.
  Save& at(int sceneIdx, int prevIdx) {
    progress["currentSceneIdx"] = sceneIdx;
    progress["prevSceneIdx"] = prevIdx;
    return *this;
  }

  Save& flag(const std::string& name, eng::Json value = 1) {
    progress[name] = std::move(value);
    return *this;
  }
  Save& item(const std::string& key, int count = 1) {
    progress["allItems"][key] = count;
    return *this;
  }
  // An object of that room picked up on an earlier visit.
  Save& taken(int sceneIdx, const std::string& id) {
    progress["takenItems"][std::to_string(sceneIdx) + "#" + id] = true;
    return *this;
  }
  Save& sceneVar(int sceneIdx, const std::string& name, eng::Json value) {
    progress["sceneVars"][std::to_string(sceneIdx) + "#" + name] = std::move(value);
    return *this;
  }
  // The room's scene status, "idx#st": 1 once the room has been seen.
  Save& status(int sceneIdx, int st = 1) { return sceneVar(sceneIdx, "st", st); }
  // A hotspot's state, "idx#id" under `interactiveObjects`.
  Save& object(int sceneIdx, const std::string& id, eng::Json value) {
    progress["interactiveObjects"][std::to_string(sceneIdx) + "#" + id] = std::move(value);
    return *this;
  }
  Save& goal(eng::Json entry) {
    progress["goals"].push_back(std::move(entry));
    return *this;
  }
  // Fields over the record; the maps (items, taken items, scene variables, hotspots) key by key.
  Save& with(const eng::Json& fields) {
    for (const auto& [k, v] : fields.items()) {
      const bool map = k == "allItems" || k == "takenItems" || k == "sceneVars" || k == "interactiveObjects";
      if (map && v.is_object() && progress[k].is_object())
        for (const auto& [ik, iv] : v.items()) progress[k][ik] = iv;
      else
        progress[k] = v;
    }
    return *this;
  }
  // The new-game record under the fields, as a game started from the menu and saved would hold.
  Save& onNewGame() {
    overNewGame = true;
    return *this;
  }
};

// The saved game over the new-game record, when the save asks for it.
inline eng::Json saveRecord(vg::Game& game, const Save& save) {
  if (!save.overNewGame) return save.progress;
  auto& gp = game.gameProgress;
  gp.prepareFile("ep1");
  gp.newGame();
  eng::Json record = gp.progress;
  for (const auto& [k, v] : save.progress.items()) record[k] = v;
  return record;
}

// Writes the save where the game keeps it and loads it in the middle of a run, as continuing a
// game does.
inline void loadSave(vg::Game& game, const Save& save) {
  const eng::Json record = saveRecord(game, save);
  auto& gp = game.gameProgress;
  gp.prepareFile("ep1");
  ASSERT_TRUE(game.loadsave.save(record, gp.progressFile()));
  gp.load();
  if (record.contains("currentSceneIdx")) {
    EXPECT_EQ(gp.currentSceneIdx(), record["currentSceneIdx"]);
  }
}

// The progress file as the game wrote it last; null when there is none.
inline eng::Json readSave(vg::Game& game) {
  auto j = game.loadsave.load(game.gameProgress.progressFile());
  return j ? *j : eng::Json();
}

struct RunOptions {
  // The developer run continues the saved game at once; false: from the main menu, as a player does.
  bool dev = true;
  // False: the test sets up more and starts the game itself (start(), toMainMenu()).
  bool start = true;
  std::int64_t clock = 1767225600;  // the wall clock, 2026-01-01 00:00 UTC
  std::uint64_t seed = 1;
  // Scene ids given a bare room before the start when this build has no such room.
  std::vector<std::string> stubs;
  // Scene ids taken out before the start, as in a build that lacks those rooms.
  std::vector<std::string> missing;
  // Registers test rooms before the start.
  std::function<void(vg::Game&)> rooms;
  // The room the start-up opens instead of the saved one, as the command line's `--room` does.
  std::string room;

  RunOptions& fromMenu() {
    dev = false;
    return *this;
  }
  RunOptions& startedByTest() {
    start = false;
    return *this;
  }
  RunOptions& at(std::int64_t epochSeconds) {
    clock = epochSeconds;
    return *this;
  }
  RunOptions& withSeed(std::uint64_t s) {
    seed = s;
    return *this;
  }
  RunOptions& stub(const std::string& sceneId) {
    stubs.push_back(sceneId);
    return *this;
  }
  RunOptions& without(const std::string& sceneId) {
    missing.push_back(sceneId);
    return *this;
  }
  RunOptions& withRooms(std::function<void(vg::Game&)> add) {
    rooms = std::move(add);
    return *this;
  }
  RunOptions& inRoom(const std::string& name) {
    room = name;
    return *this;
  }
};

// The line ids from..to in order, as `sayAll` reports a chain.
inline std::vector<long long> lineRange(long long from, long long to) {
  std::vector<long long> ids;
  for (long long id = from; id <= to; ++id) ids.push_back(id);
  return ids;
}

// The wall clock at noon, for rooms whose scenes follow the hour.
inline RunOptions atNoon() { return RunOptions().at(kNoon); }
// The front end from a fresh data folder: the test starts the game and plays the menus.
inline RunOptions menuOnly() { return RunOptions().fromMenu().startedByTest(); }

struct RoomRun {
  TempDir data;
  RunOptions options;
  std::optional<eng::Engine> engine;
  std::optional<vg::Game> game;
  std::ostringstream out;
  std::unique_ptr<eng::ScriptDriver> driver;
  std::vector<std::string> errors;

  // A fresh data folder: no saved game.
  explicit RoomRun(RunOptions o = {}) : RoomRun(std::nullopt, std::move(o)) {}
  explicit RoomRun(const Save& save, RunOptions o = {}) : RoomRun(std::optional<Save>(save), std::move(o)) {}

  RoomRun(const std::optional<Save>& save, RunOptions o) : options(std::move(o)) {
    boot();
    if (save) writeSave(*save);
    for (const auto& s : options.stubs)
      if (!game->rooms.hasRoom(s)) stubRoom(s);
    for (const auto& s : options.missing) game->rooms.removeRoom(s);
    if (options.rooms) options.rooms(*game);
    if (!options.start) return;
    if (options.dev) {
      start();
      untilRoom();
    } else {
      toMainMenu();
      if (save) continueSave();
    }
  }
  ~RoomRun() { EXPECT_TRUE(errors.empty()) << errors.front(); }

  // The engine, the game and the script driver on this run's data folder.
  void boot() {
    auto config = headlessConfig(data.path);
    config.clockEpoch = options.clock;
    config.seed = options.seed;
    engine.emplace(config);
    auto gameOptions = devOptions(options.dev);
    gameOptions.room = options.room;
    game.emplace(*engine, std::move(gameOptions));
    driver = std::make_unique<eng::ScriptDriver>(
        *engine, [this] { return game->state(); }, out);
  }
  // Quits and launches the game again on the same data folder, as a player does: nothing but what
  // is on disk carries over; the saved game is continued from the main menu.
  void restart() {
    driver.reset();
    game.reset();
    engine.reset();
    boot();
    toMainMenu();
    continueSave();
    // A long game continues through the recap: its lines are skipped as a player does.
    for (int i = 0; i < 600 && game->state()["room"] == "recap"; ++i) driver->runLine("press space 50");
    untilRoom();
  }
  RoomRun(const RoomRun&) = delete;
  RoomRun& operator=(const RoomRun&) = delete;

  // Episode 1's save files in the data folder, for the next start or load.
  void writeSave(const Save& save) {
    writeRaw(data.path / "ep1.txt", saveRecord(*game, save).dump());
    writeRaw(data.path / "conversations_ep1.txt", "[]");
  }

  // The start-up; a reported error is collected for the test rather than shown.
  void start() {
    game->console.echo = false;
    game->start();
    engine->errors.setHandler([this](const eng::ErrorInfo& e) {
      errors.push_back(e.message);
      return true;
    });
  }
  void toMainMenu() {
    start();
    runFor(kMainMenuReadyMs);
  }
  // The play page's card, then Continue on the popup that asks; the saved room open.
  void continueSave() {
    press("e");
    press("e");
    press("e");
    untilRoom();
  }
  // Until the game scene has its room open (its entrance may not be over).
  void untilRoom() {
    run({"wait-until scene " + std::string(vg::kGameSceneName) + " 10000"});
    for (int i = 0; i < 300 && !game->baseSceneHelper.room(); ++i) engine->frame();
    ASSERT_TRUE(game->baseSceneHelper.room());
  }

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
  eng::Json run(const std::string& line) { return run({line}); }
  eng::Json state() { return run({}); }
  void runFor(double ms) { engine->runFor(ms); }
  // Presses a key and waits out the menus' locks and fades.
  void press(const std::string& key, double after = 1200) {
    run({"press " + key});
    runFor(after);
  }
  // A tap on the middle of what the object covers on screen.
  void tap(const eng::ObjPtr& o) {
    auto b = o->contentBounds();
    run({"tap " + std::to_string((b.xMin + b.xMax) / 2) + " " + std::to_string((b.yMin + b.yMax) / 2)});
  }
  // Until the player has control again: the walk-in and any scene are over.
  eng::Json untilInput(int ms = 20000) {
    const std::string t = " " + std::to_string(ms);
    // A few frames more: the cinematic's end finishes on the frame after the last line.
    return run({"wait-until input true" + t, "wait-until cinematic false" + t,
                "wait-until joystick.isPaused false" + t, "frames 3"});
  }

  vg::Room& room() const { return *game->baseSceneHelper.room(); }
  bool hasRoom() const { return game->baseSceneHelper.room() != nullptr; }
  eng::ObjPtr obj(const std::string& id) const { return hasRoom() ? room().obj(id) : nullptr; }
  vg::ObjExt& ext(const std::string& id) const {
    auto* e = vg::objExt(obj(id));
    EXPECT_TRUE(e) << id;
    return *e;
  }
  vg::Character& redoz() const { return *vg::character(room().currentCharacter); }
  float cx() const { return engine->display.metrics.centerX(); }
  float playerX() const { return room().currentCharacter->x; }
  int sceneIdx() const { return game->gameProgress.currentSceneIdx(); }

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
  vg::Inventory& inv() { return game->inventory; }
  bool holds(const std::string& key) { return inv().isInInventory(key).value_or(false); }
  // Gives an item as a script does.
  void give(const std::string& key) { EXPECT_TRUE(giveItem(*game, key)) << key; }

  eng::NullAudio& audio() { return dynamic_cast<eng::NullAudio&>(engine->audio()); }
  std::string songOnChannel1() { return audio().pathOf(audio().playingOn(1)); }
  // Times a sound of that name was started in this run.
  int plays(const std::string& name) {
    const auto& calls = audio().calls;
    return int(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
      return c.rfind("play ", 0) == 0 && c.find("/" + name + ".") != std::string::npos;
    }));
  }

  // Puts the player where the scene step finds the object (layers of other speeds move with the
  // camera); false when it never becomes the current hotspot.
  bool standAt(const std::string& id) {
    auto target = obj(id);
    EXPECT_TRUE(target) << id;
    if (!target) return false;
    for (int i = 0; i < 30 && room().viewingItem != target; ++i) {
      auto ch = room().currentCharacter;
      const double layerX = ch->parent() ? vg::getAbsoluteX(*ch->parent()) : 0;
      ch->x = static_cast<float>(vg::getAbsoluteX(*target) - layerX);
      run({"frames 2"});
    }
    return room().viewingItem == target;
  }
  // Walks with the key held until the object is the hotspot; false when `ms` pass first.
  bool walkTo(const std::string& id, int ms = 15000) {
    const std::string key = obj(id)->x < playerX() ? "a" : "d";
    run({"key down " + key});
    for (double left = ms; left > 0 && game->state()["hotspot"] != id; left -= 1000.0 / 60) run({"frames 1"});
    run({"key up " + key});
    return game->state()["hotspot"] == id;
  }
  // Stands at the object and presses the action key (with the selected item, if any).
  eng::Json actOn(const std::string& id) {
    EXPECT_TRUE(standAt(id)) << id;
    return act();
  }
  // The action key on the current hotspot.
  eng::Json act() { return run({"press e 50"}); }
  // Opens the inventory and selects the held item, as a tap on its slot does.
  void select(const std::string& key) {
    auto* it = inv().item(key);
    EXPECT_TRUE(it && it->held()) << key;
    if (!it) return;
    if (!inv().isShowed) inv().show();
    inv().select(it->idx);
  }
  // Uses a held item on the object.
  eng::Json useOn(const std::string& key, const std::string& id) {
    EXPECT_TRUE(standAt(id)) << id;
    select(key);
    return act();
  }
  // Uses a held item on itself: the inventory opened with its key, the item selected, the key.
  eng::Json use(const std::string& key, const std::string& actKey = "e") {
    run({"press i"});
    select(key);
    EXPECT_EQ(state()["selectedItem"], key);
    return run({"key down " + actKey, "key up " + actKey, "frames 2"});
  }

  // Waits for the line, lets it be read a second (then it may be skipped) and skips it.
  eng::Json skipLine(long long id) {
    run({"wait-until line.id " + std::to_string(id) + " 20000", "wait 1000", "press space 50"});
    return run({"frames 2"});
  }
  // The line showing now, or the next to show.
  eng::Json skipLine() {
    auto s = state();
    for (double left = 20000; left > 0 && !s["line"].is_object(); left -= 1000.0 / 60) s = run({"frames 1"});
    EXPECT_TRUE(s["line"].is_object()) << "no line showed";
    return s["line"].is_object() ? skipLine(s["line"]["id"].get<long long>()) : s;
  }
  void skipLines(long long first, long long last) {
    for (long long id = first; id <= last; ++id) skipLine(id);
  }
  // Skips each line as it shows until the lines are over and control is back, or `most` lines
  // were said; the ids said.
  std::vector<long long> sayAll(std::size_t most = SIZE_MAX, double ms = 30000) {
    std::vector<long long> said;
    for (double waited = 0; waited < ms && said.size() < most;) {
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
    if (said.size() >= most) run({"frames 2"});
    return said;
  }
  // Walks to a pickable object and takes it: its line is said, then the item is held.
  void pickUp(const std::string& id, long long line) {
    EXPECT_TRUE(walkTo(id)) << id;
    act();
    EXPECT_EQ(sayAll(), std::vector<long long>{line}) << id;
    EXPECT_TRUE(holds(id)) << id;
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

  // Leaves through the exit: an edge ("limitL", "limitR") walked through with the key held, any
  // other exit acted on; returns once the next room is open (its entrance may not be over).
  // `to`: the scene index it must lead to.
  eng::Json leaveBy(const std::string& exit, std::optional<int> to = std::nullopt, int ms = 60000) {
    const auto before = game->baseSceneHelper.room();
    const bool edge = exit == "limitL" || exit == "limitR";
    const std::string key = exit == "limitL" ? "a" : "d";
    if (edge)
      run({"key down " + key});
    else
      actOn(exit);
    for (double left = ms; left > 0 && (game->baseSceneHelper.room() == before || !hasRoom());
         left -= 1000.0 / 60)
      run({"frames 1"});
    if (edge) run({"key up " + key});
    EXPECT_NE(game->baseSceneHelper.room(), before) << "still in the room after " << exit;
    if (to) {
      EXPECT_EQ(sceneIdx(), *to) << exit;
    }
    return state();
  }
  // Until the room leaves by itself (a cut-scene's end, a restart of the same room) and the next
  // room is open; `to`: the scene index it must be. `before`: the room it leaves (the one open now
  // when null), for a change the last skipped line may already have made.
  eng::Json untilNextRoom(std::optional<int> to = std::nullopt, int ms = 60000,
                          std::shared_ptr<vg::Room> before = nullptr) {
    if (!before) before = game->baseSceneHelper.room();
    for (double left = ms; left > 0 && (game->baseSceneHelper.room() == before || !hasRoom());
         left -= 1000.0 / 60)
      run({"frames 1"});
    EXPECT_NE(game->baseSceneHelper.room(), before) << "the room never left";
    if (to) {
      EXPECT_EQ(sceneIdx(), *to);
    }
    return state();
  }
  // Until the room of that scene index is open, after a change a script started (it may have
  // started already).
  void untilScene(int idx, int ms = 10000) {
    for (double left = ms; left > 0 && sceneIdx() != idx; left -= 1000.0 / 60) run({"frames 1"});
    ASSERT_EQ(sceneIdx(), idx);
    run({"wait 100"});
    untilRoom();
  }
  // `sceneId`: the room it must lead to.
  eng::Json leaveBy(const std::string& exit, const std::string& sceneId) {
    auto s = leaveBy(exit);
    EXPECT_EQ(s["room"], sceneId) << exit;
    return s;
  }
  // An exit open in the state the player sees.
  bool exitOpen(const std::string& id) { return state()["exits"][id]["open"] == true; }
  // The scene index an edge or exit hotspot leads to while it is open; null when closed.
  std::optional<int> exitTo(const std::string& id) {
    auto* e = vg::objExt(obj(id));
    if (!e || !e->onView || e->onView->done) return std::nullopt;
    return e->onView->changeSceneToIdx;
  }
  // The party came in on the left or the right half; the edges lead to `left` and `right`, both open
  // (null: that edge leads nowhere).
  void expectEdges(bool cameInLeft, std::optional<int> left, std::optional<int> right) {
    EXPECT_EQ(playerX() < cx(), cameInLeft);
    EXPECT_EQ(exitTo("limitL"), left);
    EXPECT_EQ(exitTo("limitR"), right);
  }

  // The saved game as it is on disk now.
  eng::Json saved() const { return decodeFile(data.path / "ep1.txt"); }
  // The same, which must have the party in room `idx`, come from `prev`.
  eng::Json savedAt(int idx, int prev) const {
    auto s = saved();
    EXPECT_EQ(s["currentSceneIdx"], idx);
    EXPECT_EQ(s["prevSceneIdx"], prev);
    return s;
  }
  int savedCount(const std::string& item) const {
    auto s = saved();
    return s.contains("allItems") && s["allItems"].contains(item) ? s["allItems"][item].get<int>() : 0;
  }
  // The saved game holds the item once, taken in that scene for good.
  void expectSavedTaken(int scene, const std::string& id) const {
    EXPECT_EQ(savedCount(id), 1) << id;
    EXPECT_EQ(saved()["takenItems"][std::to_string(scene) + "#" + id], true) << id;
  }
  // Every file of the data folder with its bytes.
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> m;
    for (const auto& e : std::filesystem::recursive_directory_iterator(data.path))
      if (e.is_regular_file()) m[e.path().lexically_relative(data.path).string()] = readRaw(e.path());
    return m;
  }
  bool saw(const std::string& part) const { return game->console.saw(part); }

  // Scenery that moves for as long as its room lasts: each (id, property) of the open room keeps
  // changing over a few seconds; then the room changes to `next` and none of the objects it left
  // behind has a tween running.
  void expectSceneryLoops(const std::vector<std::pair<std::string, std::string>>& loops, int next) {
    std::vector<std::pair<eng::ObjWeak, std::vector<float>>> seen;
    for (const auto& [id, property] : loops) {
      auto o = obj(id);
      const float* v = o ? o->tweenProperty(property) : nullptr;
      if (!v) {
        ADD_FAILURE() << "no " << id << "." << property;
        return;
      }
      seen.push_back({o, {*v}});
    }
    // Uneven waits, so a short loop cannot come back to the same value at every look.
    for (int ms : {700, 900, 1300}) {
      run("wait " + std::to_string(ms));
      for (std::size_t i = 0; i < loops.size(); ++i)
        if (auto o = seen[i].first.lock()) seen[i].second.push_back(*o->tweenProperty(loops[i].second));
    }
    for (std::size_t i = 0; i < loops.size(); ++i) {
      const auto& v = seen[i].second;
      EXPECT_NE(*std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()))
          << loops[i].first << "." << loops[i].second << " stands still";
    }
    const auto before = game->baseSceneHelper.room();
    ASSERT_TRUE(game->roomChange.goToNextScene(next));
    untilNextRoom(next, 10000, before);
    for (std::size_t i = 0; i < loops.size(); ++i) {
      if (auto o = seen[i].first.lock()) {
        EXPECT_EQ(engine->transitions.liveFor(o.get()), 0u) << loops[i].first;
      }
    }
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
    game->popUp.setInput(text);
    vg::runAction(*game->popUp.buttons->buttons.front(), vg::Json::object());  // the confirm label
    runFor(200);
    return game->popUp.input;
  }

  // A bare room under that scene id: it stands in for a neighbour this build lacks, or replaces a
  // room whose own set-up the test does not want. Both edges lead to the rooms next to it, open,
  // and the party walks in, so a walk can go through it and come back.
  void stubRoom(const std::string& sceneId) {
    game->rooms.addRoom(sceneId, [](vg::RoomDecl& d, vg::Room& room) {
      d.cameraSettings = stillCamera(800);
      d.squad = std::vector<std::string>{vg::kRedoz};
      d.squadY = 180;
      d.entrance = vg::Entrance::WalkIn;
      d.onSceneReady = [&room] {
        room.exit(vg::Edge::Left).open();
        room.exit(vg::Edge::Right).open();
      };
    });
  }
};

}  // namespace vgtest
