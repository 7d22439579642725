// A headless game with one open room: Redoz the controlled character in an 800 px wide room, no
// walk-in, input at once. For the walking, behaviour and monster tests.
#pragma once
#include <functional>
#include <string>

#include "game/runtime/personaggi.hpp"
#include "support/room_game.hpp"
#include "support/test_game.hpp"

namespace vgtest {

struct WalkRoom {
  TestGame t;
  std::vector<std::string> errors;
  std::shared_ptr<vg::Room> room;
  eng::ObjPtr redoz;
  vg::Character* c = nullptr;

  // extra: more of the room's fill (placements, hooks).
  explicit WalkRoom(std::function<void(vg::RoomDecl&, vg::Room&)> extra = {}) {
    startEp1AtHarbour(t, errors);
    t.game.rooms.add(vg::RoomRegistry::modulePath("1_tarnholm.citta.porto"),
                     [extra](vg::RoomDecl& r, vg::Room& room) {
                       vg::CameraSettings cs;
                       cs.parallaxW = 800;
                       cs.charactersGrp = 1;
                       cs.noTremolio = true;
                       cs.layersSpeed = {1};
                       r.cameraSettings = cs;
                       r.squad = std::vector<std::string>{vg::kRedoz};
                       r.squadY = 180;
                       if (extra) extra(r, room);
                     });
    t.game.baseScene.pendingRoom = "1_tarnholm.citta.porto";
    t.engine.scenes.gotoScene(vg::kGameSceneName);
    room = t.game.baseSceneHelper.room();
    if (room) redoz = room->currentCharacter;
    c = vg::character(redoz);
  }
  float cx() const { return t.engine.display.metrics.centerX(); }
  vg::LayerGroup& layer() const { return *static_cast<vg::LayerGroup*>(redoz->parent()); }
  void key(eng::KeyPhase phase, const std::string& name) {
    eng::KeyEvent e;
    e.phase = phase;
    e.keyName = name;
    t.engine.events.dispatch(e);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) t.engine.frame();
  }
  // A plain object with an id in the characters layer, at own x.
  eng::ObjPtr marker(const std::string& id, float x) {
    auto g = t.engine.display.newGroup(&layer());
    g->x = x;
    vg::ensureObjExt(*g).id = id;
    return g;
  }
};

}  // namespace vgtest
