// The recap: the narrator greets a returning player, every other time a cat swats the scene away,
// then the saved room opens.
#include "game/frontend/recap.hpp"

#include "engine/anim/transitions.hpp"
#include "game/foundation/game_progress.hpp"
#include "game/foundation/util.hpp"
#include "game/frontend/context.hpp"
#include "game/frontend/stanza_zefa.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/room.hpp"

namespace vg {

namespace {

void recapRise(Room& room, const char* id, float y, Hook done, double ms = 500) {
  auto o = room.obj(id);
  if (!o) {
    if (done) done();
    return;
  }
  eng::TweenParams p;
  p.time = ms;
  p.set("y", y);
  p.onComplete = std::move(done);
  room.game.engine.transitions.to(o, std::move(p));
}

// The paw's upper edge spreads by `dx` on each side while it moves to y.
void recapPaw(Room& room, float dx, float y, double ms, Hook done) {
  auto paw = room.obj("zampaBig");
  if (!paw) {
    if (done) done();
    return;
  }
  eng::TweenParams p;
  p.time = ms;
  p.set("path.x1", -dx).set("path.x4", dx);
  room.game.engine.transitions.to(paw, std::move(p));
  recapRise(room, "zampaBig", y, std::move(done), ms);
}

void recapLeave(Room& room, double fadeMs) {
  room.animations().fadeOut(fadeMs, [&room] { room.leaveRecap(); });
}

void recapCatGag(Room& room) {
  const float cy = room.game.engine.display.metrics.centerY();
  room.sequence()
      .step([&room, cy](Hook next) {
        if (auto* fx = room.soundMng().effect("gatto")) fx->play();
        recapRise(room, "gattoBig", cy + 50, next);
      })
      .step([&room](Hook next) { room.updateConversation(8403, std::nullopt, next); })
      .step([&room, cy](Hook next) { recapRise(room, "zampaBig", cy + 90, next); })
      .step([&room, cy](Hook next) { recapPaw(room, 15, cy + 105, 150, next); })
      .step([&room, cy](Hook next) {
        recapPaw(room, 0, cy + 90, 500, {});
        room.camera().sclera(3);
        for (const char* s : {"lancia", "pugno"})
          if (auto* fx = room.soundMng().effect(s)) fx->play(1);
        room.animations().fadeOut(500, next);
      })
      .step([&room](Hook next) { room.updateConversation(8404, std::nullopt, next); })
      .then([&room] { room.leaveRecap(); });
}

}  // namespace

void fillRecap(RoomDecl& d, Room& room) {
  using namespace vg::rows;
  const auto& m = room.game.engine.display.metrics;
  const float cx = m.centerX(), cy = m.centerY();
  fillStanzaZefa(d, room);
  d.objs2 = std::vector<ObjDef>{
      zefaSpotRow(m),
      img("lib/img/scenes/menu/gattoBig.png")
          .at(cx - 600, cy + 250)
          .grp(10)
          .id("gattoBig")
          .color(0.75f, 0.75f, 0.75f),
      img("lib/img/scenes/menu/zampaBig.png")
          .at(cx - 700, cy + 250)
          .grp(10)
          .id("zampaBig")
          .color(0.75f, 0.75f, 0.75f),
  };
  d.afterSceneLoad = [&room] {
    baseModuleInit(room);
    zefaIn(room);
  };
  d.onSceneReady = [&room] {
    if (auto* j = room.joystick()) j->pause();
    room.keepCinematic();
    auto& gp = room.gameProgress();
    const int count = gp.intVar("recap", 0) + 1;
    gp.progress["recap"] = count;
    const bool gag = count % 2 == 1;
    if (gag)
      if (auto cat = room.obj("gatto")) cat->alpha = 0;
    const int hours = room.util().scenaDopoPassatoTroppoDiff;
    room.sequence().wait(2000).then([&room, gag, hours] {
      if (hours == -1) {
        room.updateConversation(8402, std::nullopt, [&room] { recapLeave(room, 1500); });
        return;
      }
      room.updateConversation(
          8400, 8402,
          [&room, gag] {
            if (gag)
              recapCatGag(room);
            else
              recapLeave(room, 1500);
          },
          Json::array({std::to_string(hours)}));
    });
  };
  stanzaInGameScene(d, room);
}

}  // namespace vg
