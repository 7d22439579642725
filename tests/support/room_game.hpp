// The set-up shared by the room tests: a new episode-1 game at the harbour room, errors collected.
#pragma once
#include <string>
#include <vector>

#include "game/runtime/obj_ext.hpp"
#include "game/runtime/room.hpp"
#include "support/test_game.hpp"

namespace vgtest {

// Routes reported errors into `errors` (handled) and starts a new episode-1 game at scene index 16.
inline void startEp1AtHarbour(TestGame& t, std::vector<std::string>& errors) {
  t.engine.errors.setHandler([&errors](const eng::ErrorInfo& e) {
    errors.push_back(e.message);
    return true;
  });
  t.game.navigator.setup("ep1");
  t.game.gameProgress.prepareFile("ep1");
  t.game.gameProgress.newGame();
  t.game.gameProgress.progress["currentSceneIdx"] = 16;
}

// The start-up's merge of episode 1's tables (items, sounds) and the load of its sound effects,
// for tests that do not run the start-up. After startEp1AtHarbour.
inline void loadEp1Tables(TestGame& t) {
  t.game.gameSettings.mergeEpisode(*t.game.navigator.scenes);
  t.game.soundMng.initSoundEffects(t.game.gameSettings.audioFiles);
  t.game.soundMng.loadAllSoundEffects({}, true);
}

// A still camera: one character layer, no shake, three layers moving with the scroll.
// Gives an item as a script does: a bare object of the open room whose hotspot record names the key.
inline bool giveItem(vg::Game& game, const std::string& key) {
  auto room = game.baseSceneHelper.room();
  if (!room || !room->mainFrame) return false;
  auto o = game.engine.display.newGroup(room->mainFrame.get());
  vg::OnView v;
  v.id = key;
  vg::ensureObjExt(*o).onView = v;
  return game.inventory.add(o);
}

inline vg::CameraSettings stillCamera(float parallaxW = 800) {
  vg::CameraSettings cs;
  cs.parallaxW = parallaxW;
  cs.charactersGrp = 1;
  cs.noTremolio = true;
  cs.layersSpeed = {1, 1, 1};
  return cs;
}

}  // namespace vgtest
