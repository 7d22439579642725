// The beach: the bad-tempered seagull on the empty bottle, driven off with the crab's old shell, and
// a feather on the sand.
#include "engine/display/display.hpp"
#include "game/episodes/ep1/outskirts/outskirts_rooms.hpp"
#include "game/episodes/ep1/outskirts/shore.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/frontend/stanza_zefa.hpp"
#include "game/runtime/base_scene_helper.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace spiaggia {

// Scenery hangs from the room's centre (cx, cy), while things on the sand are placed from sy, the
// characters' ground line. The rows are joined in three parts so that the flocks come after the
// moon and before the sea.
std::vector<ObjDef> spiaggiaRows(float cx, float cy, float sy, int chars) {
  using namespace vg::rows;
  std::vector<ObjDef> r = {
      img(kSpiaggia + "cielo.png").at(cx, cy).grp(1).id("cieloSfondo"),
      img(kSpiaggia + "cielo2.png").at(cx, cy).grp(1).id("cielo"),
      prop("stelle").at(cx, cy - 100).grp(1).id("stelle"),
      img(kSpiaggia + "luna.png").at(cx - 150, cy - 120).grp(1).id("luna"),
  };
  for (auto& g : distantSeagulls(cx, cy, 1)) r.push_back(std::move(g));
  // The shell's row is here from the start at alpha 0, on the characters' layer, because lancia2
  // needs an object to show and throw. The "raggiLuce" row shares the moon's position, so the two
  // must be moved together.
  std::vector<ObjDef> rest = {
      prop("sea").at(cx, cy + 10).grp(2).id("mare").h(100).extra("fileName", kCitta + "faroPiccoloBg.png"),
      prop("raggiLuce")
          .at(cx - 150, cy - 120)
          .grp(2)
          .id("raggiLuce")
          .color(0.7f, 0.8f, 1)
          .alpha(0.2f)
          .scale(1.5f)
          .method("stop"),
      prop("nebbia").at(cx, cy).grp(2).id("nebbia1"),
      img(kSpiaggia + "scogliera1.png").at(cx - 320, cy).grp(3).id("scogliera1"),
      img(kSpiaggia + "scogliera2.png").at(cx + 300, cy).grp(3).id("scogliera2"),
      sprite("gabbianoCattivo.png", "stay")
          .at(cx, cy + 10)
          .grp(3)
          .id("gabbiano")
          .xScale(-1)
          .color(0.75f, 0.75f, 0.75f),
      img(kItems + "bottigliaVuota.png").at(cx, sy - 70).grp(3).id("bottigliaVuota"),
      img(kSpiaggia + "detriti.png").at(cx + 150, sy).grp(4).id("detriti"),
      prop("nebbia").at(cx, cy + 20).grp(4).id("nebbia2"),
      swirling(img(kSpiaggia + "erba1.png").at(cx - 250, sy + 10).grp(4).id("erba1"), 0.001f, 2000),
      img(kItems + "conchiglia.png").at(cx, sy).grp(chars).id("conchiglia").alpha(0),
      img(kItems + "penna.png").at(cx - 150, sy).grp(5).id("penna").rotation(90),
      prop("lucciole").at(cx, cy).grp(5).id("lucciole1"),
      img(kSpiaggia + "piante.png").at(cx + 220, sy + 20).grp(5).id("piante"),
      img(kSpiaggia + "piante2.png").at(cx - 260, sy + 15).grp(5).id("piante2"),
      img(kSpiaggia + "piante3.png").at(cx + 60, sy + 20).grp(5).id("piante3"),
      prop("nebbia").at(cx, cy + 40).grp(6).id("nebbia3"),
      swirling(img(kSpiaggia + "erba2.png").at(cx + 120, sy + 30).grp(6).id("erba2"), 0.003f, 3000),
      swirling(img(kSpiaggia + "erba5.png").at(cx - 180, sy + 35).grp(6).id("erba5"), 0.002f, 1000),
      swirling(img(kSpiaggia + "erba3.png").at(cx - 30, sy + 40).grp(7).id("erba3"), 0.005f, 5000),
      prop("lucciole").at(cx, cy).grp(8).id("lucciole2").scale(2).extra("howMany", 10),
      swirling(img(kSpiaggia + "erba6.png").at(cx + 200, sy + 45).grp(8).id("erba6"), 0.001f, 2000),
      swirling(img(kSpiaggia + "erba4.png").at(cx + 300, sy + 50).grp(9).id("erba4"), 0.004f, 4000),
      prop("lucciole").at(cx, cy).grp(10).id("lucciole3").scale(4).extra("howMany", 6),
  };
  // rest is not used again, so its rows are moved rather than copied.
  for (auto& x : rest) r.push_back(std::move(x));
  return r;
}

// The seagull squawks.
void doQuak(Room& room, const eng::ObjPtr& gull) {
  // The gull goes back to "stay" when the squawk ends. The callback holds it weakly, so a squawk
  // still running neither keeps the gull alive nor calls one that is gone.
  gull->call("quak", Json::array(), [w = eng::ObjWeak(gull)] {
    if (auto g = w.lock()) g->call("stay");
  });
  room.play(kSndGabbiano);
}

// Redoz throws the shell: it spins up and away in the direction he faces.
void lancia2(Room& room) {
  auto redoz = room.currentCharacter;
  const auto& shell = room.hotspot("conchiglia");
  room.player().doThenStay("lancia");
  // The shell shares the characters' layer, so it is brought to the front there to be drawn over
  // Redoz as it leaves his hand.
  if (auto* layer = shell->parent()) layer->toFront(shell.get());
  shell->alpha = 1;
  shell->x = redoz->x;
  shell->y = redoz->y - 30;
  // A negative xScale means he faces left. Standing at x = 400 and facing left, he sends the shell
  // to x = 200; facing right, to x = 600.
  const float dir = redoz->xScale < 0 ? -1.f : 1.f;
  const float cy = room.frame().centerY();
  // The shell waits 250 ms at his hand while the throwing animation gets going. His x is captured
  // by value at the throw, so the flight does not depend on where he is when the timer fires.
  room.after(250, [&room, shell, dir, x = redoz->x, cy] {
    eng::TweenParams p;
    p.time = 1500;
    // Shrinking to a quarter makes the shell seem to fly into the distance, and 1000 degrees is
    // nearly three full turns.
    p.set("x", x + 200 * dir)
        .set("y", cy - 200)
        .set("rotation", 1000)
        .set("xScale", 0.25f)
        .set("yScale", 0.25f);
    room.tween(shell, std::move(p));
  });
}

// Reached in two ways: when the gull's flight ends in throwShell, and on entering the room with
// the gull already gone.
void freeBottle(Room& room) {
  pickableWithLine(room, "bottigliaVuota", 10121);
  room.ext("bottigliaVuota").isLowPty = true;
}

// The shell thrown at the seagull: it flies off and leaves the bottle.
void throwShell(Room& room) {
  const auto& gull = room.hotspot("gabbiano");
  room.updateConversation(10070);
  // Paired with endCinematicAndResume in the last step of the sequence. New steps belong before
  // that one, or they run after the player has control again.
  room.startCinematicAndPause();
  room.player().turnL();
  room.ext("gabbiano").setDoneForever();
  room.setFlag(kBottigliaGabbianoDone, 1);
  room.sequence()
      .wait(1000)
      .then([&room] {
        lancia2(room);
        room.play(kSndLancia);
      })
      .wait(1000)
      .then([&room, gull] {
        // The hop leads into the flying animation through its callback, while the tween below
        // moves the gull at the same time.
        gull->call("salta", Json::array(), [w = eng::ObjWeak(gull)] {
          if (auto g = w.lock()) g->call("vola");
        });
        room.play(kSndVola);
        eng::TweenParams p;
        p.time = 2000;
        // With delta the values are added to the gull's own position: from (cx, cy + 10) it ends
        // at (cx - 200, cy - 190).
        p.delta = true;
        p.set("x", -200).set("y", -200);
        // The bottle becomes pickable only when the flight is over. freeBottle stands outside the
        // check on the gull, so the bottle is released even if the gull object no longer exists.
        p.onComplete = [&room, w = eng::ObjWeak(gull)] {
          if (auto g = w.lock()) g->isVisible = false;
          freeBottle(room);
        };
        room.tween(gull, std::move(p));
      })
      .wait(3000)
      .say(10071)
      .then([&room] { room.endCinematicAndResume(); });
}

// The first look passes 10061 and 10066 and later looks 10061 alone. The flag is set before the
// conversation starts, so a second look already gets the short form.
void lookAtGull(Room& room) {
  if (room.flag(kGabbianoOcchiWatched) == 0) {
    room.setFlag(kGabbianoOcchiWatched, 1);
    room.updateConversation(10061, 10066);
  } else {
    room.updateConversation(10061);
  }
}

}  // namespace spiaggia

void fillSpiaggia(RoomDecl& d, Room& room) {
  using namespace spiaggia;
  const auto& m = room.frame();
  shoreDecl(d, room, {0, 0.1f, 0.7f, 1, 1.2f, 1.3f, 1.5f, 1.7f, 2, 3, 0});
  shoreMusic(d, room, {});
  d.objs = spiaggiaRows(m.centerX(), m.centerY(), *d.squadY, d.cameraSettings->charactersGrp);
  // The hotspots, methods and pick-ups need the objects made from the rows, so they are set up
  // here and not in the body of fillSpiaggia.
  d.onSceneReady = [&room] {
    openShore(room, kSceneScogliera, kSceneSpiaggia2);
    const auto& gull = room.hotspot("gabbiano");
    OnView v;
    v.animatedAction = "osservaDiSpalle";
    v.action = [&room] { lookAtGull(room); };
    // Using the shell leads to throwShell. Other items get the "any" answer, 10067 to 10069, and
    // conversationCallback makes the gull squawk at 10068, which lies between them.
    v.itemToUse = kItemConchiglia;
    v.noGesto = true;
    v.onItemUsed = [&room](const std::string&) { throwShell(room); };
    v.wrongItems["any"] = WrongItem{10067, 10069};
    room.creaHotspot(gull, v);
    room.ext("gabbiano").loadSetDone();
    // This closure is stored in the gull itself, so a strong pointer in it would make the gull own
    // itself and never be released.
    gull->methods["doQuak"] = [&room, w = eng::ObjWeak(gull)](eng::MethodCall&) -> Json {
      if (auto g = w.lock()) doQuak(room, g);
      return nullptr;
    };
    // There may be no current character, in which case the method is not added. lancia2 looks the
    // character up again when it is called.
    if (auto redoz = room.currentCharacter)
      redoz->methods["lancia2"] = [&room](eng::MethodCall&) -> Json {
        lancia2(room);
        return nullptr;
      };
    // Gives the state throwShell ends with, without the animation: gull hidden, bottle free to
    // take.
    if (room.baseSceneHelper().checkSceneVar("gabbiano", 1)) {
      gull->isVisible = false;
      freeBottle(room);
    }
    // Also covers the case where the gull is still there and freeBottle has not run yet.
    room.ext("bottigliaVuota").isLowPty = true;
    startSkyCycle(room, 0.3f);
    pickableWithLine(room, "penna", 103441);
  };
  d.onAfterCharacterEntrance = [] {};
  d.conversationCallback = [&room](int lineId, const std::string&) {
    if (lineId != 10068) return;
    doQuak(room, room.hotspot("gabbiano"));
  };
}

}  // namespace vg::ep1
