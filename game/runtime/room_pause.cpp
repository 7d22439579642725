/*
 * Freezes a room while the settings panel shows and thaws it afterwards. open() shows the panel
 * and pauses; close() only starts the panel's fade, and the thaw happens in resume(), which the
 * panel reaches through its onClose hook. The key handler of the moment is parked in util.oldOnKP
 * between the two, so each pause must be matched by one resume.
 */
#include "game/runtime/room_pause.hpp"

#include "game/foundation/util_color.hpp"
#include "game/runtime/context.hpp"

namespace vg {

RoomPause::RoomPause(Runtime& game) : game_(game) {}

RoomPause::~RoomPause() { stopListening(); }

void RoomPause::open(Room& room) {
  auto* panel = game_.seams.settings;
  if (!panel) return;
  // A second call while the panel shows acts as a close, which makes this a toggle.
  if (panel->isShowed()) {
    close();
    return;
  }
  game_.conversationHistory.hide();
  game_.inventory.hide();
  panel->show();
  pause(room);
}

void RoomPause::close() {
  auto* panel = game_.seams.settings;
  // closing_ stays set until resume() or the next pause(), so repeated presses during the fade do
  // nothing.
  if (!panel || !panel->isShowed() || closing_) return;
  closing_ = true;
  panel->sbiadisciEChiudi();
}

void RoomPause::pause(Room& room) {
  auto& util = game_.util;
  auto& engine = game_.engine;
  auto* panel = game_.seams.settings;
  room_ = &room;
  paused_ = true;
  closing_ = false;
  util.isPaused = true;
  // Goals leave through their own exit first, so the key slot parked below is its earlier owner's.
  game_.goals.exit();
  if (room.decl.onFreeze) {
    // Moved out and cleared before the call, so the hook runs once even if the room is paused
    // again.
    auto fn = std::move(room.decl.onFreeze);
    room.decl.onFreeze = nullptr;
    fn();
  }
  engine.transitions.pauseAll();
  // The panel's own tweens must go on, or its fade would stand still with the rest.
  if (auto* g = panel->group()) engine.transitions.resume(g);
  util.pauseTimers();
  if (room.mainFrame) pauseAllSprites(room.mainFrame.get(), true);
  game_.soundMng.pauseAll(true);

  auto* scene = game_.baseScene.current();
  // Remembers whether input was open; resume() gives back only what was taken here.
  inputBefore_ = scene && scene->roomInput;
  Runtime* g = &game_;
  panel->onClose = [this] { resume(); };
  panel->onLanguageChanged = [g, panel] {
    g->txtMng.loadLang(g->gameProgress.settingText("lang"));
    g->util.print("lingua nuova " + g->txtMng.lang);
    panel->translate();
  };
  panel->goToMenu = [g] { g->baseSceneHelper.goToMenu(); };
  panel->onHotspotChange = [g] {
    if (auto* sc = g->baseScene.current()) {
      const auto& s = g->gameProgress.settings;
      sc->hotspotFeedback =
          s.contains("hotspot") && s["hotspot"].is_number() && s["hotspot"].get<double>() == 1;
    }
  };
  // There is one parking slot, so a second pause before resume() would overwrite the room's
  // handler with the panel's.
  util.oldOnKP = util.onKeyForCurrentMenu;
  util.onKeyForCurrentMenu = [panel](const eng::KeyEvent& e) { panel->onPanelKey(e); };
}

void RoomPause::resume() {
  if (!paused_) return;  // one close per opening
  paused_ = false;
  closing_ = false;
  auto& util = game_.util;
  auto& engine = game_.engine;
  util.isPaused = false;
  engine.transitions.resumeAll();
  // Timers run again before the input timer below is made.
  util.resumeTimers();
  // The room may have been torn down while paused; its sprites are then left alone.
  if (room_ && !room_->tornDown && room_->mainFrame) pauseAllSprites(room_->mainFrame.get(), false);
  game_.soundMng.pauseAll(false);
  // Input comes back only when the pause took it: a walk-in or an exit gives it back itself.
  if (auto* scene = game_.baseScene.current(); scene && inputBefore_) {
    // Input stays shut for kInputBackMs (500 ms) more. The timer looks the scene up again, as it
    // may have changed by then.
    scene->roomInput = false;
    Runtime* g = &game_;
    util.makeTimer(kInputBackMs, [g] {
      if (auto* sc = g->baseScene.current()) sc->roomInput = true;
    });
  }
  util.onKeyForCurrentMenu = util.oldOnKP;
  util.oldOnKP = nullptr;
  room_ = nullptr;
}

void RoomPause::listenToDevices(Room& room) {
  // Drops the former listener first, so at most one is registered and it refers to the latest
  // room.
  stopListening();
  Room* r = &room;
  deviceListener_ = game_.engine.events.inputDevice.add([this, r](const eng::InputDeviceEvent& e) {
    auto& util = game_.util;
    // An event that repeats the known state changes nothing.
    if (util.isController == e.connected) return;
    util.isController = e.connected;
    auto* panel = game_.seams.settings;
    // open() would close a showing panel, hence the isShowed() check.
    if (panel && !panel->isShowed() && !r->tornDown) open(*r);
  });
}

void RoomPause::stopListening() {
  if (deviceListener_) game_.engine.events.inputDevice.remove(deviceListener_);
  deviceListener_ = 0;
}

}  // namespace vg
