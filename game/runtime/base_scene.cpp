#include "game/runtime/base_scene.hpp"

#include <ctime>
#include <stdexcept>

#include "game/episodes/episode_table.hpp"
#include "game/game.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/object_factory.hpp"
#include "game/runtime/room_change.hpp"
#include "game/runtime/scene_vars.hpp"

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
  d.constructor = "invisibleItem";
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

BaseScene::BaseScene(Game& game) : game_(game) {
  Game* g = &game_;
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
  game_.gameProgress.load();
  engine.scenes.gotoScene(kGameSceneName);
}

BaseSceneInstance::BaseSceneInstance(Game& game) : game_(game) {}

void BaseSceneInstance::create() {
  auto& g = game_;
  auto& util = g.util;
  auto& gp = g.gameProgress;
  auto& slots = g.baseScene.slots;
  auto& helper = g.baseSceneHelper;
  hotspotFeedback = gp.settingNumber("hotspot", 0) == 1;

  // The room named on the command line, once; a name without the episode prefix is taken as one.
  std::optional<std::string> name;
  if (g.baseScene.pendingRoom) {
    name = std::move(*g.baseScene.pendingRoom);
    g.baseScene.pendingRoom.reset();
    const auto& table = g.navigator.scenes;
    if (table && !g.rooms.hasRoom(*name) && g.rooms.hasRoom(table->prefix + *name))
      name = table->prefix + *name;
    if (table) {
      if (int idx = table->indexOfScene(*name); idx > 0 && idx != gp.currentSceneIdx()) gp.changeScene(idx);
    }
  }

  // 1-21.
  room = helper.init(name, view.get());
  created = true;
  Room& r = *room;
  const CameraSettings& cs = *r.cameraSettings;
  const auto& m = g.engine.display.metrics;

  // 22-23.
  doIfFunction(slots.startBehaviours, r);
  const int cur = gp.currentSceneIdx();
  std::vector<ObjDef> exits;
  exits.push_back(baseSceneEdgeExit("limitR", m.centerX() + cs.parallaxW / 2 - 20, m.centerY() + 50,
                                    cs.charactersGrp, cur + 1));
  exits.push_back(baseSceneEdgeExit("limitL", m.centerX() - cs.parallaxW / 2 + 20, m.centerY() + 50,
                                    cs.charactersGrp, cur - 1));
  g.objectFactory.loadObjs(r, exits);

  // 24. Scene status, default entrance, the first action operation.
  r.characters.clear();
  r.defaultCharacterEntrance = DefaultEntranceFn{&g};
  r.navigator = &g.navigator;
  doIfFunction(slots.characterModule, r);
  r.getSceneStatus = [gpp = &gp] { return vg::getSceneStatus(*gpp); };
  r.setSceneStatus = [gpp = &gp](int n) { vg::setSceneStatus(*gpp, n); };
  r.firstTime = vg::getSceneStatus(gp) == 0;
  if (r.firstTime) vg::setSceneStatus(gp, 1);
  // The acting issue replaces this with the whole act; until then a hotspot runs its action or exit.
  r.performOnViewAction = [gg = &g] {
    auto rr = gg->util.aScene;
    if (!rr || !rr->viewingItem) return;
    auto* e = objExt(rr->viewingItem);
    if (!e || !e->onView) return;
    if (e->onView->action)
      e->onView->action();
    else if (e->onView->changeSceneToIdx)
      gg->roomChange.goToNextScene(*e->onView->changeSceneToIdx);
  };

  // 25.
  buildCharacters(r);

  // 26-30.
  doIfFunction(slots.startDialogue, r);
  doIfFunction(slots.inventorySelfUse, r);
  doIfFunction(slots.specialItem, r);
  doIfFunction(slots.wireButtons, r);
  r.goToMenu = [h = &helper] { h->goToMenu(); };

  // 31-35.
  r.frontGroup = g.engine.display.newGroup(r.mainFrame.get());
  doIfFunction(slots.letterbox, r);
  doIfFunction(slots.choices, r);
  doIfFunction(slots.cinematicOps, r);
  auto* rc = &g.roomChange;
  r.makeItLimit = [rc](const eng::ObjPtr& o, bool mn, bool mx) { rc->makeItLimit(o, mn, mx); };
  Room* rp = &r;
  r.creaHotspot = [gg = &g, rp](const eng::ObjPtr& o, const OnView& v) {
    gg->objectFactory.creaHotspot(*rp, o, v);
  };
  r.fadeOutAndDo = [rc](double ms, Hook cb) { rc->fadeOutAndDo(ms, std::move(cb)); };
  r.fadeOutToNext = [rc](std::optional<double> ms) { rc->fadeOutToNext(ms); };

  // 36-41.
  doIfFunction(slots.roomKeys, r);
  r.unlockAchievement = [gg = &g](const std::string& id) {
    try {
      gg->achievements.unlock(std::stoi(id));
    } catch (const std::exception&) {
      gg->util.print("unlockAchievement: not an achievement id: " + id);
    }
  };
  timeAchievements(r);
  if (g.navigator.scenes) doIfFunction(g.navigator.scenes->coseStrane, r);
  doIfFunction(r.onSceneReady);
  if (r.tornDown) return;  // the room left from inside its own opening
  doIfFunction(slots.stopUnclaimedLoops, r);

  // 43 before 42: an entrance may call spostati or show the indicator.
  doIfFunction(slots.hotspotIndicator, r);
  entrance(r);
  if (r.tornDown) return;

  // 44. The scene step, behind the removal of the last room's picture.
  std::weak_ptr<char> alive = alive_;
  r.onFrameT.push_back([this, alive, gg = &g, rp] {
    if (alive.expired()) return;
    gg->baseScene.clearCapture();
    if (changeFlag) return;
    doIfFunction(gg->baseScene.slots.sceneStep, *rp);
  });
  if (util.isSimulator) doIfFunction(slots.sceneSteppingButtons, r);

  // 46-48.
  gp.settings["lastPlayed"] = g.engine.wall.now();
  gp.saveSettings();
  util.makeTimer(
      1000, [gpp = &gp] { gpp->updateTime(); }, -1);
  doIfFunction(slots.inputDeviceListener, r);
  // What the room shows loads now, behind the fade, rather than in its first frame.
  g.engine.renderer().preload(g.engine.display.stage());
}

void BaseSceneInstance::buildCharacters(Room& r) {
  auto& g = game_;
  auto& slots = g.baseScene.slots;
  std::vector<CharacterPlacement> placements;
  if (r.charactersDef) placements = *r.charactersDef;
  doIfFunction(r.beforeLoadingCharacters);
  r.charactersDef.reset();
  if (r.squad) {
    for (const auto& id : *r.squad) {
      CharacterPlacement p;
      p.id = id;
      if (slots.characterFile) {
        auto file = slots.characterFile(id);
        if (!file) throw std::runtime_error("room " + r.moduleName + ": no character definition for " + id);
        p.fileName = *file;
      }
      p.y = r.squadY.value_or(0);
      p.attributes["osservaTalker"] = !r.squadTalkerOff;
      p.attributes["isSmartFollower"] = true;
      placements.push_back(std::move(p));
    }
  }
  if (placements.empty()) return;
  auto layer = g.baseSceneHelper.getCharactersGrp();
  for (const auto& p : placements) {
    eng::ObjPtr ch;
    if (p.isNPC) {
      if (slots.createNPC) ch = slots.createNPC(r, p, *layer);
    } else if (slots.createCharacter) {
      ch = slots.createCharacter(r, p, *layer);
      if (ch) {
        controlledCharacter = ch;
        r.currentCharacter = ch;
        ch->vars["isCurrentCharacter"] = true;
      }
    }
    if (!ch) continue;  // characters come with their own issue
    applyAttributes(*ch, p.attributes);
    ensureObjExt(*ch).id = p.id;
    r.characters[p.id] = ch;
  }
}

void BaseSceneInstance::timeAchievements(Room& r) {
  auto& gp = game_.gameProgress;
  if (!gp.settings.contains("firstDay") || !gp.settings["firstDay"].is_number()) return;
  const auto first = gp.settings["firstDay"].get<std::int64_t>();
  const auto now = game_.engine.wall.now();
  const auto elapsed = now - first;
  if (r.unlockAchievement) {
    if (elapsed >= 86400) r.unlockAchievement("401");
    if (elapsed >= 604800) r.unlockAchievement("402");
    if (elapsed >= 2592000) r.unlockAchievement("403");
  }
  game_.util.print("first day " + baseSceneDate(first) + ", today " + baseSceneDate(now));
}

void BaseSceneInstance::entrance(Room& r) {
  if (controlledCharacter && r.onAfterCharacterEntrance) {
    if (!r.defaultCharacterEntrance.target<DefaultEntranceFn>()) enableInput();
    std::weak_ptr<char> alive = alive_;
    Room* rp = &r;
    auto done = [this, alive, rp] {
      if (alive.expired() || rp->tornDown) return;
      doIfFunction(rp->onAfterCharacterEntrance);
      if (alive.expired() || rp->tornDown) return;
      enableInput();
    };
    if (r.defaultCharacterEntrance) r.defaultCharacterEntrance(done);
  } else {
    enableInput();
  }
}

void BaseSceneInstance::destroy() {
  auto& g = game_;
  auto& slots = g.baseScene.slots;
  alive_.reset();
  if (!room) {
    // Creation failed before the room existed: the scene helper may still hold part of it.
    g.baseSceneHelper.destroy();
    g.util.isPaused = false;
    return;
  }
  Room& r = *room;
  doIfFunction(slots.removeInputDeviceListener, r);
  for (const char* s : {"passiNPC", "passi", "passi2"})
    if (auto* e = g.soundMng.effect(s)) e->forceFree();
  if (controlledCharacter && slots.lastCharacterSpeed)
    if (auto v = slots.lastCharacterSpeed(r)) g.gameProgress.tmp["lastCharacterSpeed"] = *v;
  g.baseSceneHelper.destroy();
  r.isGhostSpeaking.reset();
  doIfFunction(slots.freeRoomServices, r);
  if (g.util.isSimulator) doIfFunction(slots.removeSceneSteppingButtons, r);
  g.util.isPaused = false;
  controlledCharacter.reset();
  r.currentCharacter.reset();
  r.characters.clear();
}

}  // namespace vg
