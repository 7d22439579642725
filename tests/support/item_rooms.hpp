// Two test rooms for the adventure services: the harbour holds two shells that give one item, a
// barrel that takes it, a crate that refuses it, goal 8500 and two ambient loops; the next room
// (the wanted-poster street) claims one of the loops. The rooms keep what happened in `log`.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vgtest {

inline constexpr const char* kAdventureRoomA = "1_tarnholm.citta.porto";
inline constexpr const char* kAdventureRoomB = "1_tarnholm.citta.viaWanted";
inline constexpr const char* kAdventureItem = "conchiglia";
inline constexpr int kAdventureGoal = 8500;
// Ambient loops (both survive room changes): the first is claimed by both rooms, the second only by A.
inline constexpr const char* kAdventureLoopKept = "onde";
inline constexpr const char* kAdventureLoopDropped = "gabbiani";

struct AdventureLog {
  std::vector<std::string> events;
  bool has(const std::string& e) const {
    for (const auto& x : events)
      if (x == e) return true;
    return false;
  }
};

inline vg::CameraSettings adventureCamera() {
  vg::CameraSettings cs;
  cs.parallaxW = 800;
  cs.charactersGrp = 1;
  cs.noTremolio = true;
  cs.layersSpeed = {1};
  return cs;
}

// Registers both rooms in the game's room registry.
inline void addAdventureRooms(vg::Game& game, std::shared_ptr<AdventureLog> log) {
  game.rooms.add(vg::RoomRegistry::modulePath(kAdventureRoomA), [log](vg::RoomDecl& d, vg::Room& room) {
    using namespace vg::rows;
    const float cx = room.game.engine.display.metrics.centerX();
    d.cameraSettings = adventureCamera();
    d.squad = std::vector<std::string>{vg::kRedoz};
    d.squadY = 180;
    const std::string dir = "lib/img/scenes/tarnholm/citta/";
    d.objs = {
        img(dir + "conchiglia.png").at(cx - 60, 170).grp(1).id("conchiglia1").genericId(kAdventureItem),
        img(dir + "conchiglia.png").at(cx + 60, 170).grp(1).id("conchiglia2").genericId(kAdventureItem),
        img(dir + "barile.png").at(cx + 150, 160).grp(1).id("barile"),
        img(dir + "cassa.png").at(cx - 150, 160).grp(1).id("cassa"),
    };
    d.onSceneReady = [&room, log] {
      auto& inv = room.inventory();
      for (const char* id : {"conchiglia1", "conchiglia2"}) {
        auto o = room.obj(id);
        if (inv.createPickableItem(o))
          vg::objExt(o)->onItemTaken = [log, id] { log->events.push_back(std::string("taken ") + id); };
      }
      vg::OnView barile;
      barile.itemToUse = kAdventureItem;
      barile.onItemUsed = [&room, log](const std::string& key) {
        log->events.push_back("used " + key);
        room.goals().setDone(kAdventureGoal);
      };
      room.creaHotspot(room.obj("barile"), barile);
      vg::OnView cassa;
      cassa.descr = 8000;
      room.creaHotspot(room.obj("cassa"), cassa);
      vg::objExt(room.obj("cassa"))->onWrongItem = [log](const std::string& key) {
        log->events.push_back("wrong " + key);
      };
      room.goals().add(kAdventureGoal);
      room.looppa(kAdventureLoopKept, 0.5f);
      room.looppa(kAdventureLoopDropped, 0.4f);
    };
  });
  game.rooms.add(vg::RoomRegistry::modulePath(kAdventureRoomB), [](vg::RoomDecl& d, vg::Room& room) {
    d.cameraSettings = adventureCamera();
    d.squad = std::vector<std::string>{vg::kRedoz};
    d.squadY = 180;
    d.onSceneReady = [&room] { room.looppa(kAdventureLoopKept, 0.6f); };
  });
}

}  // namespace vgtest
