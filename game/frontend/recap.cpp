// The recap: the narrator greets a returning player, every other time a cat swats the scene away,
// then the saved room opens.
#include "game/frontend/recap.hpp"

#include "game/foundation/game_progress.hpp"
#include "game/foundation/util.hpp"
#include "game/frontend/context.hpp"
#include "game/frontend/stanza_zefa.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/room.hpp"
#include "game/runtime/room_seams.hpp"

namespace vg {

namespace recap {

// A missing object still runs done, so a sequence waiting on this step goes on instead of
// stalling.
void rise(Room& room, const char* id, float y, Hook done, double ms = 500) {
  auto o = room.obj(id);
  if (!o) {
    if (done) done();
    return;
  }
  eng::TweenParams p;
  p.time = ms;
  p.set("y", y);
  p.onComplete = std::move(done);
  room.tween(o, std::move(p));
}

// The paw's upper edge spreads by `dx` on each side while it moves to y.
void paw(Room& room, float dx, float y, double ms, Hook done) {
  auto zampa = room.obj("zampaBig");
  if (!zampa) {
    if (done) done();
    return;
  }
  eng::TweenParams p;
  p.time = ms;
  // Opposite signs spread the edge: dx 15 gives x1 = -15 and x4 = 15, while dx 0 brings both
  // corners back.
  p.set("path.x1", -dx).set("path.x4", dx);
  room.tween(zampa, std::move(p));
  // Only this move carries done; the spread above is a separate tween of the same length.
  rise(room, "zampaBig", y, std::move(done), ms);
}

void leave(Room& room, double fadeMs) {
  room.animations().fadeOut(fadeMs, [&room] { room.leaveRecap(); });
}

// Each step hands next to whatever ends it, a tween, a line of talk or the fade, so the steps run
// strictly one after another.
void catGag(Room& room) {
  const float cy = room.frame().centerY();
  room.sequence()
      .step([&room, cy](Hook next) {
        room.play(kSndGatto);
        rise(room, "gattoBig", cy + 50, next);
      })
      .step([&room](Hook next) { room.updateConversation(8403, std::nullopt, next); })
      .step([&room, cy](Hook next) { rise(room, "zampaBig", cy + 90, next); })
      .step([&room, cy](Hook next) { paw(room, 15, cy + 105, 150, next); })
      .step([&room, cy](Hook next) {
        // The paw gets an empty hook because the fade-out below ends this step; passing next to
        // both would advance the sequence twice.
        paw(room, 0, cy + 90, 500, {});
        room.camera().sclera(3);
        for (SoundId s : {kSndLancia, kSndPugno}) room.play(s);
        room.animations().fadeOut(500, next);
      })
      .step([&room](Hook next) { room.updateConversation(8404, std::nullopt, next); })
      .then([&room] { room.leaveRecap(); });
}

}  // namespace recap

void fillRecap(RoomDecl& d, Room& room) {
  using namespace vg::rows;
  using namespace recap;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY();
  // Comes before objs2 is filled, since fillStanzaZefa sets that list to empty.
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
    // A missing counter reads as 0, so the first recap gives 1, which is odd and brings the gag;
    // the second gives 2 and goes without it.
    const int count = gp.intVar("recap", 0) + 1;
    gp.progress["recap"] = count;
    const bool gag = count % 2 == 1;
    // The study's own cat is hidden when gattoBig is due to appear.
    if (gag)
      if (auto cat = room.obj("gatto")) cat->alpha = 0;
    const int hours = room.util().scenaDopoPassatoTroppoDiff;
    room.sequence().wait(2000).then([&room, gag, hours] {
      if (hours == -1) {
        room.updateConversation(8402, std::nullopt, [&room] { leave(room, 1500); });
        return;
      }
      room.updateConversation(
          8400, 8402,
          [&room, gag] {
            if (gag)
              catGag(room);
            else
              leave(room, 1500);
          },
          Json::array({std::to_string(hours)}));
    });
  };
  // Comes last because it chains onto onSceneReady; called earlier, its hook would be replaced by
  // the assignment above.
  stanzaInGameScene(d, room);
}

}  // namespace vg
