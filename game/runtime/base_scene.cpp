#include "game/runtime/base_scene.hpp"

#include <ctime>
#include <stdexcept>

#include "engine/core/json_numbers.hpp"
#include "game/foundation/episode_table.hpp"
#include "game/foundation/scene_names.hpp"
#include "game/runtime/context.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/object_factory.hpp"
#include "game/runtime/personaggi.hpp"

namespace vg {

namespace {

std::string baseSceneDate(std::int64_t epoch) {
  std::time_t t = static_cast<std::time_t>(epoch);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
  return buf;
}

// An edge exit row: closed until the room opens it.
ObjDef baseSceneEdgeExit(const std::string& id, float x, float y, int layer, int target) {
  ObjDef d;
  d.kind = RowKind::InvisibleItem;
  d.id = id;
  d.x = x;
  d.y = y;
  d.w = 50;
  d.grp = layer;
  OnView v;
  v.changeSceneToIdx = target;
  v.done = true;
  d.onView = v;
  return d;
}

}  // namespace

BaseScene::BaseScene(Runtime& game) : game_(game) {
  Runtime* g = &game_;
  game_.engine.scenes.registerScene(kGameSceneName, [g] { return std::make_shared<BaseSceneInstance>(*g); });
  if (!game_.options.room.empty()) pendingRoom = game_.options.room;
}

BaseSceneInstance* BaseScene::current() const {
  return dynamic_cast<BaseSceneInstance*>(game_.engine.scenes.get(kGameSceneName).get());
}

void BaseScene::clearCapture() {
  auto& util = game_.util;
  if (!util.captured) return;
  util.captured->removeSelf();
  util.captured.reset();
}

void BaseScene::leaveRecap() {
  auto& engine = game_.engine;
  engine.scenes.removeScene(kGameSceneName);
  // The reload would undo the recap's own count, and the cat gag would never alternate.
  auto& gp = game_.gameProgress;
  const Json recap = gp.progress.value("recap", Json());
  gp.load();
  if (!recap.is_null()) gp.progress["recap"] = recap;
  engine.scenes.gotoScene(kGameSceneName);
}

BaseSceneInstance::BaseSceneInstance(Runtime& game) : game_(game) {}

std::optional<std::string> BaseSceneInstance::pendingRoomName() {
  auto& g = game_;
  if (!g.baseScene.pendingRoom) return std::nullopt;
  // The room named on the command line, once; a name without the episode prefix is taken as one.
  std::optional<std::string> name = std::move(*g.baseScene.pendingRoom);
  g.baseScene.pendingRoom.reset();
  const auto& table = g.navigator.scenes;
  if (table && !g.rooms.hasRoom(*name) && g.rooms.hasRoom(table->prefix + *name))
    name = table->prefix + *name;
  if (table) {
    auto& gp = g.gameProgress;
    if (int idx = table->indexOfScene(*name); idx > 0 && idx != gp.currentSceneIdx()) gp.changeScene(idx);
  }
  return name;
}

// Each room draws from a source seeded by the run's seed and the room alone, so a room continued
// from its save plays the same as one walked into: a random source lives only in memory.
std::uint64_t roomSeed(std::uint64_t seed, int sceneIdx) {
  std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(sceneIdx + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void BaseSceneInstance::create() {
  hotspotFeedback = game_.gameProgress.settingNumber("hotspot", 0) == 1;
  auto name = pendingRoomName();
  game_.engine.random.seed(roomSeed(game_.engine.config.seed, game_.gameProgress.currentSceneIdx()));
  auto room = game_.baseSceneHelper.init(name, view.get());  // steps 1-21
  created = true;
  Room& r = *room;
  game_.behaviours.init(r);
  buildExits(r);
  buildSceneStatus(r);
  buildCharacters(r);
  startServices(r);
  openRoom(r);
  if (r.tornDown) return;  // the room left from inside its own opening
  entrance(r);
  if (r.tornDown) return;
  startSceneStep(r);
  startClock();
  // What the room shows loads now, behind the fade, rather than in its first frame.
  game_.engine.renderer().preload(game_.engine.display.stage());
}

// The edge exits, closed until the room opens them.
void BaseSceneInstance::buildExits(Room& r) {
  const CameraSettings& cs = *r.decl.cameraSettings;
  const auto& m = game_.engine.display.metrics;
  const int cur = game_.gameProgress.currentSceneIdx();
  std::vector<ObjDef> exits;
  exits.push_back(baseSceneEdgeExit("limitR", m.centerX() + cs.parallaxW / 2 - 20, m.centerY() + 50,
                                    cs.charactersGrp, cur + 1));
  exits.push_back(baseSceneEdgeExit("limitL", m.centerX() - cs.parallaxW / 2 + 20, m.centerY() + 50,
                                    cs.charactersGrp, cur - 1));
  game_.objectFactory.loadObjs(r, exits);
}

// `firstTime`, and a status of 0 becomes 1 for this visit.
void BaseSceneInstance::buildSceneStatus(Room& r) {
  r.characters.clear();
  r.firstTime = r.getSceneStatus() == 0;
  if (r.firstTime) r.setSceneStatus(1);
}

// Dialogue, inventory, goals, the mirror, the on-screen buttons, the letterbox bars, choices and
// the cinematic states start here as their modules are built; the room API reaches them.
void BaseSceneInstance::startServices(Room& r) {
  game_.adventureWiring.startLines();
  game_.roomServices.startServices(r);
  r.frontGroup = game_.engine.display.newGroup(r.mainFrame.get());
  game_.adventureWiring.startServices(r);
}

// Time achievements, the episode's per-room effect and the room's own opening.
void BaseSceneInstance::openRoom(Room& r) {
  timeAchievements(r);
  if (const auto& table = game_.navigator.scenes) {
    // An episode without its per-room hook is broken data, not an option.
    if (!table->coseStrane) throw std::runtime_error("the episode table has no per-room hook coseStrane");
    table->coseStrane(r);
  }
  doIfFunction(r.decl.onSceneReady);
  if (!r.tornDown) game_.roomServices.stopUnclaimedLoops(r);
}

// The scene step, behind the removal of the last room's picture.
void BaseSceneInstance::startSceneStep(Room& r) {
  std::weak_ptr<char> alive = alive_;
  r.onFrameT.push_back([alive, g = &game_] {
    if (alive.expired()) return;
    g->baseScene.clearCapture();
  });
  game_.adventureWiring.startSceneStep(r);
}

// Last played, and the play-time clock.
void BaseSceneInstance::startClock() {
  auto& gp = game_.gameProgress;
  gp.settings["lastPlayed"] = game_.engine.wall.now();
  gp.saveSettings();
  game_.util.makeTimer(
      1000, [gpp = &gp] { gpp->updateTime(); }, -1);
}

void BaseSceneInstance::buildCharacters(Room& r) {
  auto& g = game_;
  RoomDecl& d = r.decl;
  // The list is taken before the hook: a list the hook assigns is not built.
  std::vector<CharacterPlacement> placements;
  if (d.charactersDef) placements = std::move(*d.charactersDef);
  d.charactersDef.reset();
  doIfFunction(d.beforeLoadingCharacters);
  d.charactersDef.reset();
  if (d.squad) {
    for (const auto& id : *d.squad) {
      auto file = g.personaggi.characterFile(id);
      if (!file) throw std::runtime_error("room " + r.moduleName + ": no character definition for " + id);
      CharacterPlacement p;
      p.id = id;
      p.fileName = *file;
      p.y = d.squadY.value_or(0);
      p.attributes["osservaTalker"] = !d.squadTalkerOff;
      p.attributes["isSmartFollower"] = true;
      placements.push_back(std::move(p));
    }
  }
  if (placements.empty()) return;
  auto layer = g.baseSceneHelper.getCharactersGrp();
  for (const auto& p : placements) {
    eng::ObjPtr ch = g.personaggi.buildPlacement(r, p, *layer, p.isNPC);
    if (!p.isNPC) {
      controlledCharacter = ch;
      r.currentCharacter = ch;
      ch->vars["isCurrentCharacter"] = true;
    }
    applyAttributes(*ch, p.attributes);
    ensureObjExt(*ch).id = p.id;
    r.characters[p.id] = ch;
  }
}

void BaseSceneInstance::timeAchievements(Room& r) {
  auto& gp = game_.gameProgress;
  if (!gp.settings.contains("firstDay") || !gp.settings["firstDay"].is_number()) return;
  // A hand-edited first day outside the clock's range would overflow the sum below.
  const auto firstDay = eng::wholeNumberIn(gp.settings["firstDay"], eng::kWallClockMin, eng::kWallClockMax,
                                           eng::Fraction::truncate);
  if (!firstDay) {
    game_.util.print("firstDay " + gp.settings["firstDay"].dump() + " is out of range: no day count");
    return;
  }
  const std::int64_t first = *firstDay;
  const auto now = game_.engine.wall.now();
  const auto elapsed = now - first;
  if (elapsed >= 86400) r.unlockAchievement("401");
  if (elapsed >= 604800) r.unlockAchievement("402");
  if (elapsed >= 2592000) r.unlockAchievement("403");
  game_.util.print("first day " + baseSceneDate(first) + ", today " + baseSceneDate(now));
}

void BaseSceneInstance::entrance(Room& r) {
  const Entrance kind = r.decl.entranceKind();
  if (!controlledCharacter || kind == Entrance::None) {
    enableInput();
    return;
  }
  // A room's own entrance may never call back: input at once.
  if (kind == Entrance::Own) enableInput();
  std::weak_ptr<char> alive = alive_;
  Room* rp = &r;
  Hook done = [this, alive, rp] {
    if (alive.expired() || rp->tornDown) return;
    doIfFunction(rp->decl.onAfterCharacterEntrance);
    if (alive.expired() || rp->tornDown) return;
    enableInput();
  };
  if (kind == Entrance::Own)
    doIfFunction(r.decl.ownEntrance, std::move(done));
  else
    r.defaultCharacterEntrance(std::move(done));
}

void BaseSceneInstance::destroy() {
  auto& g = game_;
  alive_.reset();
  const auto room = g.baseSceneHelper.room();
  if (!room || !created) {
    // Creation failed before the room existed: the scene helper may still hold part of it.
    g.baseSceneHelper.destroy();
    g.util.isPaused = false;
    return;
  }
  Room& r = *room;
  for (const char* s : {"passiNPC", "passi", "passi2"})
    if (auto* e = g.soundMng.effect(s)) e->forceFree();
  if (auto* c = character(controlledCharacter))
    g.gameProgress.tmp["lastCharacterSpeed"] = c->lastCharacterSpeed;
  g.baseSceneHelper.destroy();
  r.isGhostSpeaking.reset();
  g.adventureWiring.freeServices();
  g.behaviours.free();
  g.roomServices.teardown();
  g.util.isPaused = false;
  controlledCharacter.reset();
  r.currentCharacter.reset();
  r.characters.clear();
}

}  // namespace vg
