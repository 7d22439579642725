// The end-of-the-world gag: the clifftop at night, a blinding blast on the horizon, and straight
// back to the houses street.
#include <string>

#include "engine/display/display.hpp"
#include "game/episodes/ep1/episode.hpp"
#include "game/episodes/ep1/outskirts/night_sky.hpp"
#include "game/episodes/ep1/outskirts/outskirts_rooms.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/foundation/effects.hpp"
#include "game/foundation/sound_mng.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/room.hpp"
#include "game/runtime/room_registry.hpp"

namespace vg::ep1 {

namespace fine_mondo {

void startEffect(Room& room, const char* id) {
  // The cast gives null for a hotspot that is not an emitter, and then nothing is started.
  if (auto* e = dynamic_cast<eng::Emitter*>(room.hotspot(id).get())) playEffect(*e);
}

// The light waits 500 ms and then rises for 2000, but the scene sequence calls leave() 1500 ms
// after this. The exit fade therefore begins while the light is still growing.
void blast(Room& room) {
  if (auto* fx = room.soundMng().effect(kSndAtomica)) fx->fadeOut(2000);
  room.hotspot("esplosione")->call("go");
  startEffect(room, "fuoco");
  startEffect(room, "fiammata");
  eng::TweenParams p;
  p.time = 2000;
  p.delay = 500;
  p.set("alpha", 1);
  room.tween(room.hotspot("luce"), std::move(p));
}

void leave(Room& room) {
  // The exit gets its target first, because the fade that follows leaves by it.
  room.exit(Edge::Right).to(kSceneViaCase);
  room.fadeOutToNext(500);
  room.soundMng().musicFadeIn(kMusicChannel, static_cast<float>(room.decl.songVolume.value_or(0.2)));
}

}  // namespace fine_mondo

void fillFineMondo(RoomDecl& d, Room& room) {
  using namespace vg::rows;
  using namespace fine_mondo;
  // The base fill goes first: objs2 is assigned below, not appended to, so rows it put there are
  // replaced.
  fillScoglieraBase(d, room);
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY();
  d.unloadModules.push_back(std::string(kScenesPrefix) + kPrefix + "citta.scoglieraBase");
  d.objs2 = std::vector<ObjDef>{
      sprite("esplosione.png").at(cx + 110, cy + 50).grp(1).id("esplosione").method("stay"),
      effect("camino").at(cx + 100, cy).grp(2).id("fuoco").method("stopEffect"),
      effect("fiammata").at(cx + 100, cy - 5).grp(2).id("fiammata").method("stopEffect"),
      img("lib/img/scenes/tarnholm/citta/luceEsplosione.png").at(cx, cy - 20).grp(12).id("luce").alpha(0),
  };
  // Measured from scene ready, the sound plays at 1000 ms, blast() runs at 2000 and leave() at
  // 3500.
  d.onSceneReady = [&room] {
    room.camera().left();
    if (auto* j = room.joystick()) j->pause();
    room.hotspot("luceFaro")->alpha = 0;
    room.keepCinematic();
    room.animations().setFaderColor(1, 1, 1, 0.8f);
    room.soundMng().musicFadeOut(kMusicChannel, 1500);
    // With the default 300000 ms each way, the 3.5 seconds spent here barely move the tint from
    // red.
    startSkyCycle(room, 0.4f);
    room.sequence()
        .wait(1000)
        .then([&room] { room.play(kSndAtomica); })
        .wait(1000)
        .then([&room] { blast(room); })
        .wait(1500)
        .then([&room] { leave(room); });
  };
}

}  // namespace vg::ep1
