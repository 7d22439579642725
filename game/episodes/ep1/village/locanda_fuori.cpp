// In front of the inn: the innkeeper who keeps Redoz out until he pays, the stream down the wall that
// fills the empty bottle, and after dinner a door that only describes itself.
#include <string>

#include "engine/display/display.hpp"
#include "game/episodes/ep1/endless_loop.hpp"
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/inn.hpp"
#include "game/episodes/ep1/village/street.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/foundation/smart_sprite.hpp"
#include "game/foundation/util.hpp"
#include "game/runtime/behaviours.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/conversation_board.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {
namespace locanda_fuori {

// Runs two hotspots that affect each other: the stream "pipi" and the inn door "entrata". Passing
// the stream starts it and opens an 8 s window, whose timer is kept in State. The window ends in
// one of three ways: it runs out, the empty bottle is used, or Redoz turns to the door; the last
// two stop the timer first so that it cannot break into their scenes. The door either refuses him,
// answers a wrong item, or takes the coins and leads to the dinner room.
constexpr double kStreamWindowMs = 8000;
// Shared by the refusal, the payment and the wrong items, so Redoz stands in the same place before
// the door in all three.
constexpr float kBeforeTheDoor = -50;

struct State {
  std::optional<eng::TimerId> window;  // the stream's 8 s, while it runs
};

// The stream's row begins at alpha 0 and already sways from cx - 100 to cx - 150; streamStarts
// merely makes it visible. "bottigliaPipi" is an invisible item that is there to be given to Redoz
// once the bottle is filled.
std::vector<ObjDef> rows(float cx, float cy, float sy) {
  using namespace vg::rows;
  const float h = 0.5f;
  eng::TweenParams sway = endlessLoop(3000);
  sway.set("x", cx - 150);
  return {
      img(kSpiaggia + "cielo.png").at(cx, cy).grp(1).id("cielo").color(h, h, h),
      img(kCitta + "cittaLontana.png").at(cx, cy - 20).grp(1).id("cittaLontana"),
      img(kCitta + "ponteGrande.png").at(cx - 200, cy - 30).grp(2).id("ponte"),
      img(kCitta + "nebbione.png").at(cx, cy).grp(2).id("nebbione").color(0, 0, 0).alpha(h),
      invisibleItem(10).at(cx - 100, sy).grp(2).id("bottigliaPipi"),
      img(kCitta + "barili.png").at(cx - 380, sy - 20).grp(3).id("barili1"),
      img(kCitta + "locandaFuori.png").at(cx, cy - 20).grp(3).id("facciata"),
      prop("pavimento").at(cx, sy).grp(3).id("pavimento").color(h, h, h),
      img(kCitta + "pianta.png")
          .at(cx - 300, sy - 30)
          .grp(3)
          .id("pianta1")
          .animation("swirl")
          .intensity(0.002f)
          .extra("speed", 3000),
      img(kCitta + "piantaPiccola.png").at(cx + 320, sy - 20).grp(3).id("pianta2"),
      img(kCitta + "erba.png").at(cx, sy - 10).grp(3).id("erba").color(h, h, h),
      warmLight(cx - 60, cy - 50, 3, "luce1", 1, 0.8f, 0.5f),
      warmLight(cx + 160, cy - 50, 3, "luce2", 1, 0.8f, 0.5f),
      img(kCitta + "locandaFuori1.png").at(cx + 420, cy - 10).grp(4).id("muroFianco"),
      img(kCitta + "barili.png").at(cx + 380, sy - 10).grp(4).id("barili2"),
      img(kCitta + "locandaFuori2.png").at(cx + 230, sy - 40).grp(5).id("entrata"),
      img(kCitta + "locandaFuori2.png").at(cx - 220, sy - 40).grp(5).id("locanda"),
      sprite("pipi.png").at(cx - 100, sy - 5).grp(5).id("pipi").alpha(0).method("loop").transition(sway),
      invisibleItem(100).at(cx - 300, sy).grp(5).id("arco"),
      prop("nebbia").at(cx, cy + 40).grp(5).id("nebbia"),
      sprite("cane.png", "stay").at(cx + 600, sy - 15).grp(6).id("cane").color(0.7f, 0.7f, 0.7f).xScale(-1),
      img(kCitta + "lampioniBig.png").at(cx - 100, sy - 40).grp(7).id("lampioniBig"),
      midges(cx - 250, sy - 60, 1, 7, 6),
      midges(cx + 250, sy - 60, 2, 7, 6),
      img(kCitta + "luciLampioniBig.png")
          .at(cx - 100, sy - 80)
          .grp(7)
          .id("luciLampioniBig")
          .blendMode("add")
          .animation("paleInOut"),
  };
}

// The cast is not checked, so the id has to name a row that really is a SmartSprite, as "pipi" is.
SmartSprite& sprite(Room& room, const char* id) { return *room.hotspot(id)->as<SmartSprite>(); }

// The stream stops: it runs dry, its hotspot closes for the visit and its sound ends.
void streamEnds(Room& room) {
  // The finishing animation plays on by itself; the hotspot below is closed without waiting for
  // it.
  sprite(room, "pipi").runSequenceMethod("finish", {});
  room.ext("pipi").onView->done = true;
  room.stop(kSndPisciaMuro);
}

// Can be called at any time: with no timer running the optional is empty and nothing is stopped.
// Clearing it afterwards keeps a later call from stopping an id that is no longer in use.
void stopWindow(Room& room) {
  auto& s = room.state<State>();
  if (s.window) room.util().stopTimer(*s.window);
  s.window.reset();
}

// The 8 s window closes with Redoz's remark, unless a line is on the board at that moment.
void windowCloses(Room& room) {
  // The timer has just fired, so its id is forgotten here, not stopped.
  room.state<State>().window.reset();
  streamEnds(room);
  if (!room.conversationBoard().isShowed) room.updateConversation(10099);
}

void streamStarts(Room& room) {
  // Removed first, so that walking past again cannot start a second stream and a second timer.
  room.ext("pipi").onPassingBy = nullptr;
  room.play(kSndPisciaMuro);
  room.hotspot("pipi")->alpha = 0.5f;
  // The opening animation plays once and then hands over to the loop, which lasts until
  // streamEnds.
  sprite(room, "pipi").runSequenceMethod("start", [&room] { sprite(room, "pipi").playSeq("loop"); });
  room.updateConversation(10096);
  // The id is kept so that fill and doorScene can cut the window short.
  room.state<State>().window = room.after(kStreamWindowMs, [&room] { windowCloses(room); });
}

// The bottle is held and the window closed before anything plays: the filling gesture need never
// end for the bottle to be there.
void fill(Room& room) {
  // Without this a bottle used at 7 s would see the window close 1 s later, in the middle of the 3
  // s filling, which would end the stream early and bring in the remark 10099.
  stopWindow(room);
  room.give(room.hotspot("bottigliaPipi"));
  room.setFlag(kAlbertinoDone, 1);
  room.play(kSndPiscia);
  const auto& stream = room.hotspot("pipi");
  // The endless sway also drives x and would pull against the tween below.
  room.stopTweens(stream, "x");
  eng::TweenParams to;
  // The stream is brought to the bottle on the side Redoz faces. With him at x = 300 it goes to
  // 280 when xScale is negative and to 316 otherwise.
  to.set("x", room.currentCharacter->x + (room.currentCharacter->xScale < 0 ? -20.f : 16.f));
  room.tween(stream, to);
  room.startCinematicAndPause();
  room.player().doThenStay("riempi");
  // A clock of 3 s ends the filling, not the gesture's own end, so an interrupted gesture cannot
  // leave the player locked in the cinematic.
  room.after(3000, [&room] {
    streamEnds(room);
    // The filling has a sound of its own; streamEnds stops just the one on the wall.
    room.stop(kSndPiscia);
    room.updateConversation(10099, 10105);
    room.endCinematicAndResume();
  });
}

// Looking, using the empty bottle and using something wrong are set up on every entry, but the
// stream itself is armed only under the condition at the end.
void makeStream(Room& room) {
  OnView v;
  v.noGesto = true;
  v.animatedAction = "osservaDiSpalle";
  v.action = [&room] { room.updateConversation(10098); };
  v.itemToUse = kItemBottigliaVuota;
  v.onItemUsed = [&room](const std::string&) { fill(room); };
  v.wrongItems["any"] = WrongItem{10097, std::nullopt};
  room.creaHotspot(room.hotspot("pipi"), v);
  // No saved status counts as 0. With any other value the trigger is not set, and the stream stays
  // at its starting alpha of 0.
  if (room.ext("pipi").status.value_or(0) == 0)
    room.ext("pipi").onPassingBy = [&room] { streamStarts(room); };
}

// Clears the stream away before a scene at the door, so that neither its timer nor its sound runs
// on into the talk.
void doorScene(Room& room) {
  stopWindow(room);
  // Both tests are needed. An alpha of 0 means the stream has not started, and ending it would
  // close it before Redoz has seen it; done means it has ended already.
  if (!room.ext("pipi").onView->done && room.hotspot("pipi")->alpha > 0) streamEnds(room);
}

// Gives the turn towards the player half a second to show before control returns. Every way out of
// the refusal passes through here, which is where its cinematic ends.
void turnAndEnd(Room& room) {
  room.player().vaiDiFronteTotalmente();
  room.after(500, [&room] { room.endCinematicAndResume(); });
}

void refused(Room& room) {
  doorScene(room);
  room.startCinematicAndPause();
  // The talk is the callback of the move, so it starts once Redoz has been brought before the
  // door.
  room.spostati(
      [&room] {
        room.player().osservaDiSpalleRimani();
        room.updateConversation(10268, std::nullopt, [&room] {
          // The first two choices carry their own lines and then share 10275 to 10280; 9000 has
          // none and goes straight to turnAndEnd.
          Json rows = Json::array({{{"labelId", 10269}, {"from", 10270}, {"to", 10271}, {"isExiter", true}},
                                   {{"labelId", 10272}, {"from", 10273}, {"to", 10274}, {"isExiter", true}},
                                   {{"labelId", 9000}, {"isExiter", true}}});
          room.showConversation(rows, [&room](int label) {
            if (label == 9000) return turnAndEnd(room);
            room.updateConversation(10275, 10280, [&room] { turnAndEnd(room); });
          });
        });
      },
      kBeforeTheDoor);
}

void pays(Room& room) {
  doorScene(room);
  room.spostati(
      [&room] {
        // Runs beside the talk, not inside its sequence: the dog comes up at its own pace and
        // barks when its move is over.
        room.behaviours().moveTo(
            room.hotspot("cane"), room.currentCharacter, 1, [&room] { room.play(kSndCane); }, 30);
        room.player().osservaDiSpalleRimani();
        // On entry the right exit was opened without a destination of its own; the dinner room is
        // set before the sequence reaches the fade.
        room.exit(Edge::Right).to(kSceneLocandaDopo);
        room.sequence()
            .say(10344, 10346)
            .then([&room] { room.player().vaiDiFronteTotalmente(); })
            .wait(500)
            .then([&room] { room.player().osserva(room.hotspot("cane")); })
            .say(10347, 10350)
            .then([&room] { room.fadeOutToNext(); });
      },
      kBeforeTheDoor);
}

// Sorts what is tried on the door: the coins lead to pays, five items have answers of their own,
// and "any" stands for the rest.
void makeDoor(Room& room) {
  OnView v;
  v.noGesto = true;
  v.action = [&room] { refused(room); };
  v.itemToUse = kItemSacchettoMonete;
  v.onItemUsed = [&room](const std::string&) { pays(room); };
  v.wrongItems[kItemConchiglia] = WrongItem{10285, 10286};
  v.wrongItems[kItemBottigliaVuota] = WrongItem{10342, std::nullopt};
  v.wrongItems[kItemBottigliaVino] = WrongItem{10343, std::nullopt};
  v.wrongItems[kItemPiattino] = WrongItem{10363, 10364};
  v.wrongItems[kItemVolantinoBide] = WrongItem{10370, 10372};
  v.wrongItems["any"] = WrongItem{10281, 10284};
  room.creaHotspot(room.hotspot("entrata"), v);
  // The answers come from the table above; this adds the step to the usual place and passes an
  // empty callback, as nothing has to follow it.
  room.ext("entrata").onWrongItem = [&room](const std::string&) { room.spostati({}, kBeforeTheDoor, true); };
}

}  // namespace locanda_fuori

void fillLocandaFuori(RoomDecl& d, Room& room) {
  using namespace locanda_fuori;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY(), sy = cy + 80;
  d.canzone = "villaggio2";
  room.party({kRedoz}, sy);
  d.charactersDef = std::vector<CharacterPlacement>{
      facingLeft("Oste", caratteristiche().at("Oste").fileName, cx + 230, sy - 5)};
  d.cameraSettings = steadyCamera(900, 5, {0.7f, 0.8f, 0.9f, 0.95f, 1, 1.2f, 1.4f});
  d.objs = rows(cx, cy, sy);
  d.onSceneReady = [&room] {
    room.exit(Edge::Left).to(kScenePonteSotto);
    room.exit(Edge::Right).open();
    makeStream(room);
    makeDoor(room);
    const auto& host = figure(room, "Oste");
    if (room.flag(kCenato)) {
      host->alpha = 0;
      OnView door;
      door.animatedAction = "osservaDiSpalle";
      door.action = [&room] { room.updateConversation(103500); };
      room.ext("entrata").onView = door;
    }
    // The inn's front is a hotspot apart from its door, and it keeps the same description before
    // and after dinner.
    OnView inn;
    inn.action = [&room] { room.updateConversation(10109, 10113); };
    room.ext("locanda").onView = inn;
    tintGrey(room.currentCharacter, 0.75f);
    tintGrey(host, 0.75f);
    // Puts the innkeeper one group behind the entrance in group 5, so he stands inside the doorway
    // and not in front of it.
    room.getGrp(4)->insert(host);
  };
}

}  // namespace vg::ep1
