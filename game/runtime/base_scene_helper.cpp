/*
 * Builds a room from its registered module, runs its per-frame work and takes it down again. init
 * chooses the module, lets it fill the declaration, then creates the layers and starts the camera,
 * input and music in an order where later steps use what earlier ones made. From then on onFrame
 * drives the room's callbacks until destroy removes the listener and releases everything. room_
 * marks whether a room is in place, and a request for the menu waits in deferredMenu_ until the
 * end of a frame pass.
 */
#include "game/runtime/base_scene_helper.hpp"

#include <stdexcept>

#include "game/foundation/scene_names.hpp"
#include "game/foundation/util_color.hpp"
#include "game/runtime/context.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/scene_vars.hpp"

namespace vg {

BaseSceneHelper::BaseSceneHelper(Runtime& game) : game_(game) {}

BaseSceneHelper::~BaseSceneHelper() {
  // The listener captures this object, so it must not outlive it.
  if (frameListener_) game_.engine.events.enterFrame.remove(frameListener_);
}

// The recap comes first, even over a given name, unless the saved scene is the outro; then the
// name, then the saved scene index. An empty name counts as none. `why` may be null and is filled
// only on failure.
std::optional<std::string> BaseSceneHelper::pickRoom(std::optional<std::string> name,
                                                     std::string* why) const {
  auto& util = game_.util;
  auto& gp = game_.gameProgress;
  if (util.showRecap) {
    const auto outro = game_.navigator.getIdx("outro");
    if (!outro || gp.currentSceneIdx() != *outro) return "recap";
  }
  if (name && !name->empty()) return *name;
  const auto& table = game_.navigator.scenes;
  if (!table) {
    if (why) *why = "no episode is set up: cannot choose a room";
    return std::nullopt;
  }
  auto id = table->sceneIdAt(gp.currentSceneIdx());
  if (!id && why) *why = "scene index " + std::to_string(gp.currentSceneIdx()) + " names no room";
  return id;
}

std::string BaseSceneHelper::chooseRoom(std::optional<std::string> name) const {
  std::string why;
  auto room = pickRoom(std::move(name), &why);
  if (!room) throw std::runtime_error(why);
  return *room;
}

// Makes the choice init would make without a name, but reports failure instead of throwing, and
// also checks that the room is registered.
bool BaseSceneHelper::canOpenRoom() const {
  auto room = pickRoom(std::nullopt, nullptr);
  return room && game_.rooms.hasRoom(*room);
}

// Layers are made on first request, so an index need not be declared beforehand or follow on from
// the others. A later call with the same index returns the same group.
std::shared_ptr<LayerGroup> BaseSceneHelper::getGrp(int idx) {
  for (auto& l : layers_)
    if (l->idx == idx) return l;
  auto l = std::make_shared<LayerGroup>();
  l->idx = idx;
  layers_.push_back(l);
  game_.camera.prepareLevel(*l, room_ && room_->decl.cameraSettings ? &*room_->decl.cameraSettings : nullptr);
  if (mainFrame_) mainFrame_->insert(l);
  return l;
}

std::shared_ptr<LayerGroup> BaseSceneHelper::getCharactersGrp() {
  if (!room_ || !room_->decl.cameraSettings) return nullptr;
  return getGrp(room_->decl.cameraSettings->charactersGrp);
}

void BaseSceneHelper::setSceneVar(const std::string& name, Json value) {
  vg::setSceneVar(game_.gameProgress, name, std::move(value));
}
Json BaseSceneHelper::getSceneVar(const std::string& name) const {
  return vg::getSceneVar(game_.gameProgress, name);
}
bool BaseSceneHelper::checkSceneVar(const std::string& name, const Json& value) const {
  return vg::checkSceneVar(game_.gameProgress, name, value);
}

// Makes any object an exit, adding the extension and onView if absent. With done true the exit
// starts closed: its target is stored, and openExit later clears done without touching it.
void BaseSceneHelper::setChangeSceneToIdx(const eng::ObjPtr& obj, int idx, bool done) {
  if (!obj) return;
  auto& ext = ensureObjExt(*obj);
  if (!ext.onView) ext.onView = OnView{};
  ext.onView->changeSceneToIdx = idx;
  ext.onView->done = done;
}

void BaseSceneHelper::openExit(const eng::ObjPtr& obj) {
  if (auto* e = objExt(obj); e && e->onView) e->onView->done = false;
}

// The rest of onView, such as its descriptions, stays; only the target goes, and done marks the
// hotspot as spent.
void BaseSceneHelper::clearChangeSceneToIdx(const eng::ObjPtr& obj) {
  auto* e = objExt(obj);
  if (!e || !e->onView) return;
  e->onView->changeSceneToIdx.reset();
  e->onView->done = true;
}

std::shared_ptr<Room> BaseSceneHelper::init(std::optional<std::string> name, eng::Group* parent) {
  auto& util = game_.util;
  auto& gp = game_.gameProgress;
  auto& engine = game_.engine;
  if (!debugRead_) {
    // The setting is read at the first room only, so a later change to it does not reach
    // util.isDebug from here.
    debugRead_ = true;
    const Json& d = gp.settings.contains("isDebug") ? gp.settings["isDebug"] : Json();
    util.isDebug = d == true || d == 1;
  }

  // 1. The room module.
  const std::string roomName = chooseRoom(std::move(name));
  util.currentSceneName = roomName;
  const std::string module = RoomRegistry::modulePath(roomName);
  const RoomFill* fill = game_.rooms.find(module);
  if (!fill) throw std::runtime_error("room module not found: " + module);
  auto room = std::make_shared<Room>(game_, module);
  (*fill)(room->decl, *room);
  RoomDecl& d = room->decl;
  if (!d.cameraSettings) throw std::runtime_error("room " + module + " has no cameraSettings");
  // Set only once the declaration is filled and has camera settings. A failure before this leaves
  // no room for destroy to handle; a failure after it leaves a partial room that destroy can take
  // down.
  room_ = room;

  // 2. A fresh layer list and root group.
  layers_.clear();
  mainFrame_ = engine.display.newGroup(parent ? parent : &engine.display.stage());
  room->mainFrame = mainFrame_;
  game_.achievements.roomFrame = mainFrame_;

  // 3. Object rows.
  game_.objectFactory.loadObjs(*room, d.objs);
  if (d.objs2) game_.objectFactory.loadObjs(*room, *d.objs2);
  d.objs2.reset();

  // 4-5.
  game_.camera.mainFrame = mainFrame_;
  util.currentEpisode = game_.navigator.currentEpisode.value_or("");
  game_.joystick.currentEpisode = util.currentEpisode;

  // 6-7. Joystick, gravity, camera, walker.
  if (joystickDouble_) {
    // When a double is set it is used as it is, and the game's own joystick is not initialised;
    // the walker below follows the same rule.
    joystick_ = joystickDouble_;
  } else {
    game_.joystick.init(room.get());
    joystick_ = &game_.joystick;
  }
  game_.animations.init(room->onFrameT);
  game_.camera.init(layers_, joystick_, *room);
  if (walkerDouble_) {
    walker_ = walkerDouble_;
  } else {
    game_.walker.init(joystick_, *room);
    walker_ = &game_.walker;
  }
  // The camera was initialised before the walker was chosen, so it receives it here.
  game_.camera.walker = walker_;

  // 8. Layer transitions.
  for (auto& t : d.transitions) engine.transitions.to(getGrp(t.idx), t.transition);

  // 9-13. The scene-name label (the title card, tutorials and looping sounds are room operations),
  // the fader and the tutorial layer.
  if (util.isSimulator) game_.roomServices.sceneNameLabel(*room);
  game_.animations.initFader(*mainFrame_);
  tutorialGroup_ = engine.display.newGroup(parent ? parent : &engine.display.stage());

  // 14-18.
  doIfFunction(d.afterSceneLoad);
  // Runs after afterSceneLoad, so what that hook puts in persistentVars counts. The values
  // overwrite the saved ones at every opening of the room.
  if (d.persistentVars.is_object())
    for (auto it = d.persistentVars.begin(); it != d.persistentVars.end(); ++it)
      gp.progress[it.key()] = it.value();
  if (!d.songVolume) d.songVolume = 0.2;
  // A room without a song leaves the saved one, so step 20 asks for the previous room's song
  // again.
  if (!d.canzone.empty()) gp.progress["canzone"] = d.canzone;
  game_.camera.tremolioOn = gp.settingNumber("tremolio", 0) == 1;

  // 19. The frame listener.
  if (frameListener_) engine.events.enterFrame.remove(frameListener_);
  frameListener_ = engine.events.enterFrame.add([this](double) { onFrame(); });

  // 20. Music.
  if (util.showRecap) {
    // The flag is used up here, after pickRoom has read it, so the next room is chosen normally.
    // This opening starts no music.
    util.showRecap = false;
  } else if (auto c = gp.progress.find("canzone"); c != gp.progress.end() && c->is_string()) {
    game_.soundMng.playMusic(c->get<std::string>(), 1000, static_cast<float>(*d.songVolume));
  }
  return room;
}

void BaseSceneHelper::onFrame() {
  if (room_) {
    auto room = room_;  // stays alive through the pass even if the room ends inside it
    // The count is fixed before the loop: with 3 entries, a fourth added by the second waits for
    // the next frame.
    const std::size_t n = room->onFrameT.size();
    for (std::size_t i = 0; i < n; ++i) {
      // Checked before each entry because one may end the room, and destroy empties the list being
      // indexed.
      if (room->tornDown || room_ != room) return;
      // Tested for each entry, so one that pauses the game stops those after it. The key handler
      // below still runs during a pause.
      if (game_.util.isPaused) continue;
      auto fn = room->onFrameT[i];  // a copy: entries may append to the list while they run
      if (fn) fn();
    }
    if (room->tornDown || room_ != room) return;
    if (onPressingKey) {
      static const HeldKeys kNoKeys;
      // A copy, since the handler may lead to destroy, which clears the member while it would be
      // running.
      auto h = onPressingKey;
      h(joystick_ ? joystick_->heldKeys() : kNoKeys);
    }
  }
  if (deferredMenu_) carryOutGoToMenu();
}

// Only notes the request. Removing the scene at once could destroy the room under the code that
// asked.
void BaseSceneHelper::goToMenu() { deferredMenu_ = true; }

void BaseSceneHelper::carryOutGoToMenu() {
  if (menuGuard_) return;
  // Turns away a nested call while the scene is being removed.
  menuGuard_ = true;
  auto& engine = game_.engine;
  // Raised before the scene is removed and lowered only after the menu is opened, so the sound
  // manager has it set throughout.
  game_.soundMng.goingToMenu = true;
  game_.popUp.hide();
  engine.scenes.removeScene(kGameSceneName);
  game_.util.menu = "menu.menu";
  if (engine.scenes.has(kMenuSceneName))
    engine.scenes.gotoScene(kMenuSceneName);
  else
    game_.util.print("menu scene not registered: " + std::string(kMenuSceneName));
  game_.soundMng.goingToMenu = false;
  deferredMenu_ = false;
  menuGuard_ = false;
}

void BaseSceneHelper::destroy() {
  // This copy keeps the room alive after room_ is reset below. With no room the call does nothing,
  // so a second one is harmless.
  auto room = room_;
  if (!room) return;
  auto& engine = game_.engine;
  auto& util = game_.util;
  // 1-2.
  if (frameListener_) engine.events.enterFrame.remove(frameListener_);
  frameListener_ = 0;
  // Set before onFree, so a frame pass still on the stack stops and callbacks that test it see the
  // room as ending.
  room->tornDown = true;
  doIfFunction(room->decl.onFree);
  room->cancelSequences();
  // The settings panel closes here while the room is still whole: its close hook undoes the
  // pause and puts back the key handler it took, and the steps below clear both.
  game_.adventureWiring.closePanels();
  // 3-6.
  room->decl.conversationCallback = nullptr;
  util.onKeyForCurrentMenu = nullptr;
  game_.imgLoader.cleanCache();
  room->viewingItem = nullptr;
  // Pending transitions and timers go before the objects they may act on are taken down.
  engine.transitions.cancelAll();
  util.stopAllTimers();
  engine.timers.cancelAll();
  // 7-9.
  game_.camera.destroy();
  game_.joystick.free();
  game_.walker.free();
  // From here a frame pass would hand its key handler an empty key set instead of a freed
  // joystick.
  joystick_ = nullptr;
  walker_ = nullptr;
  game_.animations.removeGravityObjs();
  if (mainFrame_) {
    // Effects are removed while the children are still attached to the frame.
    removeChildrenEffects(mainFrame_.get());
    mainFrame_->removeSelf();
  }
  if (tutorialGroup_) tutorialGroup_->removeSelf();
  // Anything the removal itself set going (finalizers) dies with the room too.
  engine.transitions.cancelAll();
  engine.timers.cancelAll();
  util.onKeyForCurrentMenu = nullptr;
  // 11. The room's modules; the next load builds them fresh.
  util.print("unload " + room->moduleName);
  for (const auto& m : room->decl.unloadModules) util.print("unload " + m);
  // 13-14.
  game_.soundMng.onSceneDestroy();
  if (util.isSimulator)
    util.print("live after teardown: timers " + std::to_string(engine.timers.live()) + ", transitions " +
               std::to_string(engine.transitions.live()) + ", sprites " +
               std::to_string(engine.display.liveSprites()));
  // 15.
  room->oi.clear();
  // BaseSceneInstance::destroy still holds the room after this returns, so the callbacks are
  // dropped now and not left to the room's destructor.
  room->onFrameT.clear();
  room_.reset();
  game_.achievements.roomFrame.reset();
  onPressingKey = nullptr;
  // A menu request made for this room must not carry over to the next one.
  deferredMenu_ = false;
  menuGuard_ = false;
  mainFrame_.reset();
  tutorialGroup_.reset();
  layers_.clear();
}

}  // namespace vg
