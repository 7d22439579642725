// The end-of-the-world gag: the clifftop at night, a blinding blast on the horizon, and straight
// back to the houses street.
#include <string>

#include "game/episodes/ep1/episode.hpp"
#include "game/episodes/ep1/outskirts/night_sky.hpp"
#include "game/episodes/ep1/outskirts/outskirts_rooms.hpp"
#include "game/foundation/effects.hpp"
#include "game/foundation/sound_mng.hpp"
#include "game/foundation/util.hpp"
#include "game/game.hpp"
#include "game/runtime/base_scene_helper.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/navigator.hpp"
#include "game/runtime/room.hpp"
#include "game/runtime/room_registry.hpp"

namespace vg::ep1 {

namespace {

void fineMondoStartEffect(Room& room, const char* id) {
  if (auto* e = dynamic_cast<eng::Emitter*>(room.obj(id).get())) playEffect(*e);
}

void fineMondoBlast(Room& room) {
  if (auto* fx = room.soundMng().effect("atomica")) fx->fadeOut(2000);
  if (auto boom = room.obj("esplosione")) boom->call("go");
  fineMondoStartEffect(room, "fuoco");
  fineMondoStartEffect(room, "fiammata");
  if (auto flash = room.obj("luce")) {
    eng::TweenParams p;
    p.time = 2000;
    p.delay = 500;
    p.set("alpha", 1);
    room.game.engine.transitions.to(flash, std::move(p));
  }
}

void fineMondoLeave(Room& room) {
  const int back = room.navigator().scenes ? room.navigator().scenes->indexOfName("citta.viaCase") : 0;
  if (back > 0) room.baseSceneHelper().setChangeSceneToIdx(room.obj("limitR"), back);
  room.fadeOutToNext(500);
  room.soundMng().musicFadeIn(kMusicChannel, static_cast<float>(room.decl.songVolume.value_or(0.2)));
}

}  // namespace

void fillFineMondo(RoomDecl& d, Room& room) {
  using namespace vg::rows;
  fillScoglieraBase(d, room);
  const auto& m = room.game.engine.display.metrics;
  const float cx = m.centerX(), cy = m.centerY();
  d.unloadModules.push_back(std::string(kScenesPrefix) + kPrefix + "citta.scoglieraBase");
  d.objs2 = std::vector<ObjDef>{
      sprite("esplosione.png").at(cx + 110, cy + 50).grp(1).id("esplosione").method("stay"),
      effect("camino").at(cx + 100, cy).grp(2).id("fuoco").method("stopEffect"),
      effect("fiammata").at(cx + 100, cy - 5).grp(2).id("fiammata").method("stopEffect"),
      img("lib/img/scenes/tarnholm/citta/luceEsplosione.png").at(cx, cy - 20).grp(12).id("luce").alpha(0),
  };
  d.onSceneReady = [&room] {
    room.camera().left();
    if (auto* j = room.joystick()) j->pause();
    if (auto beam = room.obj("luceFaro")) beam->alpha = 0;
    room.keepCinematic();
    room.animations().setFaderColor(1, 1, 1, 0.8f);
    room.soundMng().musicFadeOut(kMusicChannel, 1500);
    startSkyCycle(room, 0.4f);
    room.sequence()
        .wait(1000)
        .then([&room] {
          if (auto* fx = room.soundMng().effect("atomica")) fx->play();
        })
        .wait(1000)
        .then([&room] { fineMondoBlast(room); })
        .wait(1500)
        .then([&room] { fineMondoLeave(room); });
  };
}

}  // namespace vg::ep1
