// The harbour: the first playable room of episode 1, with the opening of a new game.
#include "engine/anim/transitions.hpp"
#include "engine/display/display.hpp"
#include "game/episodes/ep1/hooks.hpp"
#include "game/episodes/ep1/outskirts/outskirts_rooms.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/street.hpp"
#include "game/foundation/game_progress.hpp"
#include "game/foundation/util.hpp"
#include "game/runtime/behaviours.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/goals.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace porto {

// Builds the harbour and chooses between two ways in. On the first visit opening() takes over the
// entrance, brings Redoz in by script, then hands over control and watches for the first move,
// which opens the exits after a delay; on other visits they open at once. During the opening's
// talk, onLine plays Redoz's stoop and straightening on two of the lines. PortoState keeps the
// timers that these steps may have to stop.
constexpr int kFirstGoal = 8500;
constexpr double kExitsAfterFirstMoveMs = 3000;

// Each id is held only while its timer is pending: whoever stops it, or the callback when it
// fires, also resets the id, so a stale one is not kept.
struct PortoState {
  std::optional<eng::TimerId> stoopTimer;  // 10033's delayed stoop
  std::optional<eng::TimerId> moveWatcher;
};

// An endless up-and-down of `px` pixels over `ms`.
eng::TweenParams bob(double ms, float px) {
  eng::TweenParams p;
  p.time = ms;
  p.iterations = -1;
  // The movement is counted from where the object stands, so the same parameters suit objects at
  // any height.
  p.delta = true;
  p.easing = eng::Easing::ContinuousLoop;
  p.set("y", px);
  return p;
}

// A rope's sway: 10 px down, stretched to `xScale` and turned, and back, for ever. The steps are
// from how it hangs (scale 1), so the scale's step is what takes it to `xScale`, not `xScale` itself.
eng::TweenParams sway(float xScale) {
  eng::TweenParams p = bob(8000, 10);
  // sway(1.1) gives a step of 0.1, from 1 to 1.1. sway(-1.1) gives -2.1, from 1 to -1.1, so that
  // rope passes through zero width and comes out mirrored.
  p.set("xScale", xScale - 1);
  p.set("rotation", 5);
  return p;
}

void openExits(Room& room) {
  room.exit(Edge::Left).open();
  room.exit(Edge::Right).open();
}

// The first move after the opening: the run overlay goes, and 3 s later the interact overlay
// (unless the player has acted already) and the exits.
void onFirstMove(Room& room) {
  room.hideTutorial(500);
  room.after(kExitsAfterFirstMoveMs, [&room] {
    // The interaction count is read when the timer fires, not when it is set, so anything the
    // player does during the 3 s already spares them this overlay.
    room.showTutorial("interact", room.interacted == 0, 1);
    openExits(room);
  });
}

// Watches for the first walk or run; started only once the player has control, so the scripted
// walk-in of the opening never counts as a move.
void watchFirstMove(Room& room) {
  auto& s = room.state<PortoState>();
  // Polled every 10 ms. Until the current character exists and moves, a tick does nothing.
  s.moveWatcher = room.every(10, [&room] {
    auto* c = character(room.currentCharacter);
    if (!c || !c->isInMovement()) return;
    auto& st = room.state<PortoState>();
    // Stopped on the first hit; otherwise each further tick of the same walk would hide the
    // tutorial again and start another 3 s timer.
    room.util().stopTimer(st.moveWatcher);
    st.moveWatcher.reset();
    onFirstMove(room);
  });
}

// Where the runtime's entrance from the left ends: 60 px inside the room's left edge.
float leftInside(const Room& room) {
  // With a parallax width of 1400 this gives cx - 700 + 60 = cx - 640. Without camera settings the
  // width falls back to 400, which gives cx - 140.
  const float w = room.decl.cameraSettings ? room.decl.cameraSettings->parallaxW : 400;
  return room.frame().centerX() - w / 2 + 60;
}

// Must run from onSceneReady on the first visit only. It sets up the still picture and the title
// at once and leaves the rest to a timed sequence.
void opening(RoomDecl& d, Room& room) {
  const auto& m = room.frame();
  // The opening moves Redoz itself: the runtime's entrance is over at once.
  d.entrance = Entrance::Own;
  d.ownEntrance = [](Hook) {};
  if (auto* j = room.joystick()) j->pause();
  room.keepCinematic();
  room.camera().left();
  // Parked 1500 px left of the centre until the walk-in, 5 s later, brings him into the picture.
  if (room.currentCharacter) room.currentCharacter->x = m.centerX() - 1500;
  room.camera().intoScene();
  room.mostraTitolo(280, eng::Color{1, 0.65f, 0.2f, 1});
  room.sequence()
      .wait(5000)
      .then([&room, inside = leftInside(room)] {
        // The sequence goes on even without a character; only the walk is dropped.
        if (!room.currentCharacter) return;
        // The sequence doesn't wait for this walk, so the lines can begin while Redoz is still
        // coming in. He stops at the point leftInside worked out when the sequence was built.
        room.behaviours().walkIn(
            room.currentCharacter, "L", 1,
            [&room] {
              // Paused again when the walk ends, so the player has no control during the lines;
              // the last step of the sequence gives it back.
              if (auto* j = room.joystick()) j->pause();
            },
            inside);
      })
      .say(10027, 10042)
      .then([&room] { room.goals().add(kFirstGoal); })
      .wait(1500)
      .then([&room] {
        // Control comes back with both exits still shut. They open only through watchFirstMove and
        // onFirstMove, so a player who stands still keeps the run overlay.
        room.endCinematicAndResume();
        room.showTutorial("run");
        watchFirstMove(room);
      });
}

void onLine(Room& room, int lineId) {
  auto& s = room.state<PortoState>();
  auto* c = character(room.currentCharacter);
  if (lineId == 10033) {
    s.stoopTimer = room.after(2000, [&room] {
      room.state<PortoState>().stoopTimer.reset();
      if (auto* r = character(room.currentCharacter)) r->playSeq("goGobbo");
    });
  } else if (lineId == 10035) {
    // Lines skipped fast: the stoop must not come after he straightened up.
    room.util().stopTimer(s.stoopTimer);
    s.stoopTimer.reset();
    if (c)
      c->playSeq("exitGobbo", [&room] {
        // The resting pose waits for the end of the straightening sequence. The character is
        // looked up again because this runs later.
        if (auto* r = character(room.currentCharacter)) r->stay();
      });
  }
}

// Looking at her says one line inside its own cinematic, which ends with the line; using an item
// on her gives the refusal line instead.
OnView pirateView(Room& room) {
  OnView v;
  v.animatedAction = "osservaDiSpalle";
  v.action = [&room] {
    room.startCinematicAndPause();
    room.updateConversation(100421, std::nullopt, [&room] { room.endCinematicAndResume(); });
  };
  v.wrongItems["any"] = WrongItem{100422, std::nullopt};
  return v;
}

// The pirate woman idles and talks in her sixth pose, behind the stairs of layer 8.
void placePirate(Room& room) {
  // The key is the id that fillPorto gives her placement. If she wasn't created, nothing is
  // changed.
  auto it = room.characters.find("Marinaio");
  if (it == room.characters.end() || !it->second) return;
  const auto& pirate = it->second;
  if (auto* c = character(pirate)) {
    // The poses are renamed before stay() is called, so that she takes up the new idle at once.
    c->poses["stay"] = "stay6";
    c->poses["talk"] = "talk6";
    c->stay();
  }
  if (auto layer = room.getGrp(7)) layer->insert(pirate);
}

// Builds the scenery in groups numbered 1 to 12. squadY places what stands on the ground, while
// the backdrop hangs from the frame's centre. Ids used elsewhere, such as "abbeveratorio" and
// "PiratessaHS", must keep their spelling.
std::vector<ObjDef> rowsOf(Room& room, float squadY) {
  using namespace vg::rows;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY();
  const std::string citta = "lib/img/scenes/tarnholm/citta/";
  const std::string spiaggia = "lib/img/scenes/tarnholm/spiaggia/";
  const std::string nave = "lib/img/scenes/tarnholm/nave/";
  const float q = 0.25f, h = 0.5f;  // night: quarter and half brightness
  std::vector<ObjDef> r = {
      img(spiaggia + "cielo.png").at(cx, cy).grp(1).id("cielo").color(h, h, h),
      img(citta + "rovine.png").at(cx, cy - 20).grp(2).id("rovine"),
      prop("nebbia").at(cx, cy).grp(2).id("nebbia2"),
      img(citta + "ponte.png").at(cx, cy - 10).grp(3).id("ponte"),
      img(citta + "torre.png").at(cx + 200, cy - 40).grp(4).id("torre"),
      img(citta + "nebbiaNera.png").at(cx, cy).grp(4).id("nebbiaNera"),
      img(citta + "case.png").at(cx - 100, cy - 20).grp(5).id("case"),
      img(nave + "naveLontana.png")
          .at(cx + 300, cy + 10)
          .grp(5)
          .id("naveLontana")
          .color(q, q, q)
          .transition(bob(6000, 2.5f)),
      img(citta + "ponteGrande.png").at(cx, cy - 30).grp(6).id("ponteGrande"),
      img(citta + "luciPonte.png").at(cx, cy - 30).grp(6).id("luciPonte").alpha(0.5f),
      img(nave + "nave.png").at(cx - 250, cy + 20).grp(6).id("nave").color(q, q, q).transition(bob(6000, 5)),
      img(citta + "nebbia.png").at(cx, cy + 20).grp(6).id("nebbia6").alpha(0.5f),
      img(citta + "scalaNera.png").at(cx - 350, cy + 40).grp(7).id("scalaNera").yScale(-1),
      img(citta + "rete.png")
          .at(cx + 120, cy + 30)
          .grp(7)
          .id("rete")
          .animation("swirl")
          .intensity(0.004f)
          .extra("speed", 5000),
      img(citta + "scala.png").at(cx - 350, cy + 40).grp(8).id("scala"),
      prop("lucciole").at(cx, cy).grp(8).id("lucciole8"),
      prop("nebbia").at(cx, cy + 40).grp(8).id("nebbia8"),
      prop("pavimento").at(cx, squadY).grp(9).id("pavimento").color(q, q, q),
      img(citta + "erba.png").at(cx, squadY - 17).grp(9).id("erba").color(q, q, q),
      img(citta + "lampioniBig.png").at(cx - 300, squadY - 80).grp(9).id("lampioni"),
      img(citta + "luciLampioniBig.png")
          .at(cx - 300, squadY - 120)
          .grp(9)
          .id("luciLampioni")
          .animation("paleInOut"),
      midges(cx - 460, squadY - 60, 1, 9, 3),
      midges(cx - 200, squadY - 60, 2, 9, 3),
      midges(cx + 50, squadY - 60, 3, 9, 3),
      midges(cx + 310, squadY - 60, 4, 9, 3),
      midges(cx + 570, squadY - 60, 5, 9, 3),
      img(citta + "barili.png").at(cx + 420, squadY - 20).grp(9).id("barili"),
      img(citta + "fontanella.png").at(cx - 150, squadY - 30).grp(9).id("abbeveratorio"),
      invisibleItem(50).at(cx + 250, squadY - 64).grp(8).id("PiratessaHS"),
      prop("mappaCitta").at(cx + 510, squadY - 60).grp(8).id("mappaCitta").color(h, h, h),
      prop("lucciole").at(cx, cy).grp(10).id("lucciole10").scale(2).extra("howMany", 10),
      prop("nebbia").at(cx, cy + 60).grp(10).id("nebbia10"),
      img(citta + "bariliFront.png").at(cx - 600, squadY + 40).grp(10).id("bariliFront").color(q, q, q),
      prop("lucciole").at(cx, cy).grp(11).id("lucciole11").scale(4).extra("howMany", 6),
      img(citta + "bandiera.png")
          .at(cx - 200, cy - 120)
          .grp(11)
          .id("bandiera1")
          .animation("swirl")
          .intensity(0.002f)
          .extra("speed", 5000),
      img(citta + "bandiera.png")
          .at(cx + 350, cy - 130)
          .grp(11)
          .id("bandiera2")
          .animation("swirl")
          .intensity(0.002f)
          .extra("speed", 5500),
      img(citta + "corda.png")
          .at(cx - 400, cy - 150)
          .grp(12)
          .id("corda1")
          .color(q, q, q)
          .transition(sway(1.1f)),
      img(citta + "corda.png")
          .at(cx + 450, cy - 150)
          .grp(12)
          .id("corda2")
          .color(h, h, h)
          .transition(sway(-1.1f)),
  };
  return r;
}

}  // namespace porto

void fillPorto(RoomDecl& d, Room& room) {
  using namespace porto;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY();
  d.canzone = "villaggio";
  room.party({kRedoz}, cy + 70, Entrance::Auto);
  CharacterPlacement pirate;
  pirate.id = "Marinaio";
  pirate.fileName = "chrPiratessa.png";
  // The same point as the invisible "PiratessaHS" item in rowsOf (cx + 250, squadY - 64). She is
  // drawn by this placement and used through that item, so the two must be moved together.
  pirate.x = cx + 250;
  pirate.y = *d.squadY - 64;
  pirate.isNPC = true;
  pirate.attributes["xScale"] = -1;
  d.charactersDef = std::vector<CharacterPlacement>{pirate};
  d.cameraSettings = steadyCamera(1400, 9, {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.9f, 0.95f, 1, 1.5f, 2, 3, 0});
  d.objs = rowsOf(room, *d.squadY);

  d.afterSceneLoad = [&room] {
    // Replaces the song chosen above once kCenato is set. The flag is read in this hook, when the
    // scene has loaded, not while the room is being declared.
    if (room.gameProgress().isFlagSet(kCenato.view())) room.decl.canzone = "casualAllegra";
  };
  d.onSceneReady = [&room] {
    placePirate(room);
    // The hotspots below are made on both paths; during the opening it is the cinematic and the
    // paused joystick that hold the player back.
    if (room.firstTime)
      opening(room.decl, room);
    else
      openExits(room);
    room.creaHotspot(room.hotspot("abbeveratorio"), fountainView(room));
    room.creaHotspot(room.hotspot("PiratessaHS"), pirateView(room));
    // Runs importunatoreCheck on any wrong item, whichever it is, in addition to the refusal set
    // in pirateView.
    room.ext("PiratessaHS").onWrongItem = [&room](const std::string&) { importunatoreCheck(room); };
  };
  // Its presence walks Redoz in on the visits after the first.
  d.onAfterCharacterEntrance = [] {};
  d.conversationCallback = [&room](int lineId, const std::string&) { onLine(room, lineId); };
}

}  // namespace vg::ep1
