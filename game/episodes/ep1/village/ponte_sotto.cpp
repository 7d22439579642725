// Under the bridge: the blind child on the junk pile, the arches to the square before dinner, and
// after dinner the barking dog, the guards, the curse talks and the beads that buy the mirror.
#include "engine/core/random.hpp"
#include "engine/display/display.hpp"
#include "game/episodes/ep1/outskirts/outskirts_rooms.hpp"
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/street.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/foundation/game_progress.hpp"
#include "game/foundation/img_loader.hpp"
#include "game/foundation/smart_sprite.hpp"
#include "game/foundation/util_color.hpp"
#include "game/runtime/behaviours.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/goals.hpp"
#include "game/runtime/history.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {
namespace ponte_sotto {

constexpr int kChildGoal = 8501;
constexpr int kHistoryButton = 5;

// The arrival answer is worked out once in onSceneReady and kept here, because the entrance
// callback needs it later and the dog's set-up needs it in between.
struct State {
  bool arrival = false;  // the after-dinner arrival plays on this visit
  bool barking = false;
  int barkRun = 0;  // a bark's end from an earlier run of the loop does nothing
};

// Positions hang on the frame's centre (cx, cy) and on sy, the ground line. The guards and the dog
// start at alpha 0 and wait for the after-dinner set-up to show them. Ids such as cane, arco and
// BambinoCiecoHS are looked up by string further down, so a renamed row breaks those lookups.
std::vector<ObjDef> rows(float cx, float cy, float sy) {
  using namespace vg::rows;
  const float q = 0.25f, h = 0.5f, dim = 0.7f;
  return {
      img(kSpiaggia + "cielo.png").at(cx, cy).grp(1).id("cielo").color(h, h, h),
      img(kCitta + "cittaLontana.png").at(cx, cy - 20).grp(2).id("cittaLontana"),
      img(kCitta + "molo.png").at(cx + 250, cy + 10).grp(2).id("molo").color(h, h, h),
      img(kCitta + "ponte.png").at(cx, cy - 10).grp(2).id("ponte"),
      img(kCitta + "case.png").at(cx - 100, cy - 20).grp(2).id("case"),
      prop("pavimento").at(cx, sy - 30).grp(2).id("pavimentoLontano").scale(0.5f).color(q, q, q),
      img(kCitta + "nebbione.png").at(cx, cy).grp(2).id("nebbione").color(0, 0, 0),
      sprite("chrGuardia.png", "stay").at(cx - 20, sy - 30).grp(2).id("guardia1").alpha(0),
      sprite("chrGuardia2.png", "stay").at(cx + 160, sy - 30).grp(2).id("guardia2").xScale(-1).alpha(0),
      prop("pavimento").at(cx, sy).grp(3).id("pavimento").color(h, h, h),
      img(kCitta + "erba.png").at(cx, sy - 10).grp(3).id("erba").color(q, q, q),
      img(kCitta + "ponteSotto.png").at(cx, cy - 60).grp(3).id("ponteSotto"),
      img(kCitta + "pianta.png").at(cx - 380, sy - 40).grp(3).id("pianta1"),
      img(kCitta + "pianta.png").at(cx + 330, sy - 40).grp(3).id("pianta2"),
      img(kCitta + "piantaPiccola.png").at(cx + 60, sy - 20).grp(3).id("piantaPiccola"),
      prop("nebbia").at(cx, cy + 20).grp(3).id("nebbia3"),
      img(kCitta + "cianfrusaglie.png").at(cx - 250, sy - 20).grp(3).id("BambinoCiecoHS"),
      img(kCitta + "volantinoAnnaffiatoio.png").at(cx - 140, cy - 30).grp(3).id("volantino"),
      img(kCitta + "cartelloComizio.png").at(cx - 140, cy - 30).grp(3).id("volantinoComizio"),
      sprite("cane.png", "stay")
          .at(cx - 30, sy - 15)
          .grp(3)
          .id("cane")
          .color(dim, dim, dim)
          .xScale(-1)
          .alpha(0),
      invisibleItem(100).at(cx - 45, cy - 50).grp(3).id("arco"),
      invisibleItem(100).at(cx + 190, cy - 50).grp(3).id("arco2"),
      prop("nebbia").at(cx, cy + 40).grp(4).id("nebbia4"),
      img(kCitta + "casse.png").at(cx + 260, sy - 10).grp(4).id("casse").color(1, 0.8f, 0.5f),
      img(kCitta + "carretto.png").at(cx - 420, sy - 10).grp(4).id("carretto"),
      img(kCitta + "barili.png").at(cx + 420, sy + 20).grp(5).id("barili").color(h, h, h),
      img(kCitta + "pergolatoTenda.png")
          .at(cx - 300, cy - 140)
          .grp(5)
          .id("tenda")
          .xScale(-1)
          .color(dim, dim, dim),
      img(kCitta + "lampioniBig.png").at(cx + 100, sy - 40).grp(5).id("lampioniBig"),
      img(kCitta + "luciLampioniBig.png")
          .at(cx + 100, sy - 80)
          .grp(5)
          .id("luciLampioniBig")
          .blendMode("add")
          .animation("paleInOut"),
      rect(1600, 80).at(cx, cy * 2 - 40).grp(5).id("sfumatura").fill("gradient"),
      midges(cx - 250, sy - 40, 1, 5, 6),
      midges(cx + 250, sy - 40, 2, 5, 6),
      img(kCitta + "pali.png").at(cx, sy + 40).grp(5).id("pali"),
  };
}

// The cast is dereferenced unchecked, so the row with id cane has to stay a sprite.
SmartSprite& dog(Room& room) { return *room.hotspot("cane")->as<SmartSprite>(); }

// The dog's two barks alternate for ever, one bark sound a cycle. Starting it again while it
// runs does nothing: the set-up and the dog's arrival both ask for it.
void barkA(Room& room, int run);
void barkB(Room& room, int run) {
  auto& s = room.state<State>();
  // A wrong bone shows why the run number is needed: run 1 is stopped (number 2), the dog jumps,
  // and barking restarts as run 3. A bark of run 1 that ends after that finds barking true again,
  // but 3 is not 1, so it returns instead of driving a second loop beside the new one.
  if (!s.barking || s.barkRun != run) return;
  room.play(kSndCane);
  // The next bark starts from this one's end callback, so the pace follows the length of the
  // sequences and no timer is involved.
  dog(room).runSequenceMethod("abbaia", [&room, run] { barkA(room, run); });
}
void barkA(Room& room, int run) {
  auto& s = room.state<State>();
  if (!s.barking || s.barkRun != run) return;
  dog(room).runSequenceMethod("abbaia2", [&room, run] { barkB(room, run); });
}
void startBarking(Room& room) {
  auto& s = room.state<State>();
  if (s.barking) return;
  s.barking = true;
  // The number is raised before it is passed, so the loop carries the value the state now holds:
  // the first run after entering is 1.
  barkA(room, ++s.barkRun);
}
void stopBarking(Room& room) {
  auto& s = room.state<State>();
  s.barking = false;
  // This does not cut the sequence being played; it makes that sequence's end callback stale, so
  // no further bark follows.
  ++s.barkRun;
}

// The heel bone: the dog takes it and leaves. It is gone for good at once, so leaving during its
// walk-out keeps it gone and the child willing to talk.
void dogTakesBone(Room& room) {
  room.setFlag(kCaneDone, 1);
  room.ext("cane").setDoneForever();
  stopBarking(room);
  room.spostati([&room] {
    room.player().doThenStay("raccogli");
    dog(room).playSeq("walk");
    eng::TweenParams p;
    p.set("y", room.currentCharacter->y - 3);
    p.onComplete = [&room] {
      // From here on a request for walk shows walkBone. The swap comes before the walk-out so that
      // he leaves with the bone in his mouth.
      dog(room).seqSet = {{"walk", "walkBone"}};
      walkOffRight(room, room.hotspot("cane"), 1);
    };
    room.tween(room.hotspot("cane"), std::move(p));
    // The line starts together with the dog's tween and does not wait for him to be gone. The
    // player gets control back when 10464 ends, and 10468 follows outside the cinematic.
    room.sequence().say(10464).then([&room] {
      room.endCinematicAndResume();
      room.updateConversation(10468);
    });
  });
}

void setUpDog(Room& room) {
  OnView v;
  v.action = [&room] { room.updateConversation(10460, 10461); };
  v.itemToUse = kItemOssoCalcagno;
  v.noGesto = true;
  v.onItemUsed = [&room](const std::string&) { dogTakesBone(room); };
  for (const char* bone : kScoglieraBones)
    if (kItemOssoCalcagno != bone) v.wrongItems[bone] = WrongItem{10463, std::nullopt};
  v.wrongItems["any"] = WrongItem{10462, std::nullopt};
  room.creaHotspot(room.hotspot("cane"), v);
  // A status that was never stored counts as 0, so the dog is present until the bone has been
  // given.
  const bool there = room.ext("cane").status.value_or(0) == 0;
  // A save from before the flag came with the bone: the dog is gone, so the flag is set.
  if (!there && !room.flag(kCaneDone)) room.setFlag(kCaneDone, 1);
  if (!there) return;
  room.hotspot("cane")->alpha = 1;
  // On the arrival visit he has yet to run in, so the end of his run starts the barking instead.
  // This makes it necessary to set the arrival field before this function is called.
  if (!room.state<State>().arrival) startBarking(room);
}

// Closes what childTalk and curseTalk open with startCinematicAndPause; a talk that skipped it
// would leave the room paused in its cinematic.
void talkEnds(Room& room) {
  room.player().vaiDiFronteTotalmente();
  room.endCinematicAndResume();
}

// Two flags choose the talk. While the dog is there the child says 10469 and 10470; once the dog
// is gone the long talk ending in 10484 plays one time; after that he answers with 10477.
void childTalk(Room& room) {
  room.startCinematicAndPause();
  room.player().osservaDiSpalleRimani();
  auto chat = room.sequence();
  if (!room.flag(kCaneDone)) {
    chat.say(10469, 10470);
  } else if (!room.flag(kParlatoConCieco)) {
    // Written before the lines play, so leaving halfway still counts as having talked.
    room.setFlag(kParlatoConCieco, 1);
    chat.say(10469).say(10472, 10484);
  } else {
    chat.say(10477);
  }
  chat.then([&room] { talkEnds(room); });
}

void curseTalk(Room& room) {
  room.startCinematicAndPause();
  room.player().osservaDiSpalleRimani();
  auto chat = room.sequence();
  if (room.flag(kMaledetto) == 1) {
    room.setFlag(kMaledetto, 2);
    chat.say(104840, 104841)
        .step([&room](Hook next) {
          // Both answers lead to the same lines, so the chosen label is ignored. Calling next is
          // what lets the sequence go on to 104844.
          room.showConversation(Json::array({{{"labelId", 104842}, {"isExiter", true}},
                                             {{"labelId", 104843}, {"isExiter", true}}}),
                                [next](int) { next(); });
        })
        .say(104844, 104847);
  } else {
    chat.say(104847);
  }
  chat.then([&room] { talkEnds(room); });
}

// Something small flies from one hand to another: a bead rolling, the mirror handed over.
eng::ObjPtr throwTo(Room& room, const std::string& path, float x, float y, float toX, float toY) {
  eng::ObjPtr thing = room.imgLoader().createNewImage(path, x, y, room.getGrp(3).get());
  eng::TweenParams p;
  // The random part makes things thrown in the same instant land at different moments: a draw of 1
  // gives 300 ms, a draw of 5 gives 700 ms.
  p.time = 200 + 100.0 * room.random().range(1, 5);
  p.set("x", toX).set("y", toY);
  room.tween(thing, std::move(p));
  return thing;
}

// The cinematic opened here is not closed again, since the scene ends by fading out to the mirror
// room.
void beadsGiven(Room& room) {
  room.startCinematicAndPause();
  const auto& child = figure(room, "BambinoCieco");
  const auto& me = room.currentCharacter;
  const float sy = *room.decl.squadY;
  // The steps run long after this function has returned, so the answer lives in a shared int that
  // the menu step writes and the last step reads. The two figures are captured by copy for the
  // same reason.
  auto chosen = std::make_shared<int>(0);
  room.sequence()
      .step([&room](Hook next) { room.player().turningCB(-1, next); })
      .then([&room] { room.player().osservaDiSpalleRimani(); })
      .wait(500)
      .then([&room, child, me, sy] {
        room.player().doThenStay("tocca", [&room] { room.player().playSeq("guardaDietro"); });
        // The beads leave from the side he faces: the first starts 12 px right of him when he
        // faces right and 8 px left of him when he faces left, the others 2 px further right one
        // after another.
        const float dir = me->xScale < 0 ? -1.f : 1.f;
        for (int k = 1; k <= 5; ++k)
          throwTo(room, kSpiaggia + "pallina.png", me->x + 10 * dir + 2.f * k, sy - 40, child->x,
                  sy - 20 + static_cast<float>(room.random().range(1, 5)));
        // The beads were created after him, so he is brought to the front of his parent again.
        me->parent()->toFront(me.get());
      })
      .wait(1000)
      .then([&room] { room.npc("BambinoCieco").doThenStay("raccogli"); })
      .say(10485, 10486)
      .step([&room, chosen](Hook next) {
        Json choices = Json::array();
        // Four answers, 10487 to 10490, all of which close the menu.
        for (int id = 10487; id <= 10490; ++id) choices.push_back({{"labelId", id}, {"isExiter", true}});
        room.showConversation(choices, [chosen, next](int label) {
          *chosen = label;
          next();
        });
      })
      .say(10491, 10492)
      .then([&room, child, me, sy] {
        room.npc("BambinoCieco").doThenStay("raccogli");
        auto mirror = throwTo(room, kCitta + "specchio.png", child->x + 10, sy - 40, me->x - 20, sy - 10);
        // The flying mirror is hidden when his pick-up gesture ends, as if it were now in his
        // hand.
        room.player().doThenStay("raccogliDiSpalle2", [&room, mirror] {
          mirror->alpha = 0;
          room.player().playSeq("guardaDietro");
        });
      })
      .wait(1000)
      .say(10493, 10496)
      .then([&room] { room.player().vaiDiFronteTotalmente(); })
      .wait(500)
      .then([&room, chosen] {
        // He walks off while the closing line is read. The edge is pointed at the mirror room
        // before that line, because its end starts the fade to the next room. Answer 10488, for
        // example, is closed by 10498.
        room.behaviours().moveTo(room.currentCharacter, room.hotspot("limitR"), 4, {}, 100);
        room.exit(Edge::Right).to(kSceneSpecchio);
        // The closing line answers the choice: its label + 10.
        room.updateConversation(*chosen + 10, std::nullopt, [&room] { room.fadeOutToNext(3000); });
      });
}

// The curse decides which view the junk pile gets. While it lasts there is just the curse talk;
// before it and after it is lifted, the child talks normally and accepts the beads. The coins get
// a line of their own, 10471.
void setUpChild(Room& room) {
  const auto& junk = room.hotspot("BambinoCiecoHS");
  if (room.flag(kMaledetto) && !room.flag(kMaledettoDone)) {
    OnView v;  // no item while cursed: the beads get the generic answer
    v.action = [&room] { curseTalk(room); };
    room.ext("BambinoCiecoHS").onView = v;
  } else {
    OnView v;
    v.action = [&room] { childTalk(room); };
    v.itemToUse = kItemPalline;
    v.noGesto = true;
    v.onItemUsed = [&room](const std::string&) { beadsGiven(room); };
    v.wrongItems[kItemSacchettoMonete] = WrongItem{10471, std::nullopt};
    v.wrongItems["any"] = WrongItem{10481, std::nullopt};
    room.creaHotspot(junk, v);
  }
  // Set for both views, so a refused item makes Redoz step over and turn his back to us in either
  // case.
  room.ext("BambinoCiecoHS").onWrongItem = [&room](const std::string&) {
    room.spostati([&room] { room.player().osservaDiSpalle(); }, 20, true);
  };
}

// The line number is captured by value, so one builder serves both the flyer and the poster.
OnView lookAt(Room& room, int line) {
  OnView v;
  v.animatedAction = "osservaDiSpalle";
  v.action = [&room, line] { room.updateConversation(line); };
  return v;
}

// The watering-can flyer shows after dinner while the can is held; the rally poster on the same
// spot once the curse is lifted, and then it alone is looked at.
void setUpFlyers(Room& room) {
  const auto& flyer = room.hotspot("volantino");
  const auto& poster = room.hotspot("volantinoComizio");
  const bool lifted = room.flag(kMaledettoDone) != 0;
  const bool canHeld = room.inventory().isInInventory(kItemAnnaffiatoio).value_or(false);
  // A missing inventory answer counts as not holding the can. If the curse is lifted the flyer may
  // still be drawn, but it gets no view.
  flyer->isVisible = room.flag(kCenato) && canHeld;
  if (flyer->isVisible && !lifted) room.ext("volantino").onView = lookAt(room, 1045901);
  poster->isVisible = lifted;
  if (lifted) room.ext("volantinoComizio").onView = lookAt(room, 1018431);
}

// Redoz runs in from the inn's dark corner; the dog follows him in and settles by the child.
void arrival(Room& room) {
  // The status is raised first: onSceneReady asks for a status below 2, so the arrival is not
  // played again on a later visit even if this one is cut short.
  room.setSceneStatus(2);
  room.startCinematicAndPause();
  const auto& cane = room.hotspot("cane");
  // The run starts 50 px below Redoz, so the dog's own height is saved first. The tween ends at
  // that height and at centre - 30, which is where the rows place him, so later visits find him on
  // the same spot.
  const float dogY = cane->y;
  dog(room).playSeq("walk");
  cane->y = room.currentCharacter->y + 50;
  eng::TweenParams p;
  p.time = 6000;
  p.set("x", room.frame().centerX() - 30).set("y", dogY);
  // Barking waits for the end of the 6 s run, whatever point the walk and the talk have reached by
  // then.
  p.onComplete = [&room] { startBarking(room); };
  room.tween(cane, std::move(p));
  room.camera().inquadraOggetto(*room.hotspot("BambinoCiecoHS"), 5000);
  room.sequence()
      .walkTo(room.currentCharacter, room.hotspot("arco"), 4, -80)
      .then([&room] { room.camera().inquadraOggetto(*room.currentCharacter, 1); })
      .say(10458, 10459)
      .then([&room] {
        room.goals().add(kChildGoal);
        room.endCinematicAndResume();
      });
  room.exit(Edge::Right).to(kSceneLocandaFuori);  // open at once: he is busy running the other way
}

// The curse lifted in the shop: the child hears it once. The flag comes first, so quitting
// during it does not play it again.
void acknowledge(Room& room) {
  room.setFlag(kMaledettoDoneTalked, 1);
  room.startCinematicAndPause();
  room.camera().specialPos(room.hotspot("limitL")->x, 10000);
  room.sequence()
      .walkTo(room.currentCharacter, room.hotspot("BambinoCiecoHS"), 1.5, 50)
      .say(104848)
      .then([&room] { room.endCinematicAndResume(); });
}

// Side effects tied to single lines, so they follow the text however it was started: the jump
// after a wrong bone, a sound on the last line of the child's long talk, and the goal.
void lines(Room& room, int lineId) {
  if (lineId == 10463) {
    // The bark loop is stopped before the jump so the two do not fight over the same sprite, and
    // starts again when the jump ends.
    room.after(1000, [&room] {
      stopBarking(room);
      dog(room).runSequenceMethod("salta", [&room] { startBarking(room); });
    });
  } else if (lineId == 10484) {
    room.play(kSndBadumts);
  } else if (lineId == 10496) {
    room.goals().setDone(kChildGoal);
  }
}

}  // namespace ponte_sotto

void fillPonteSotto(RoomDecl& d, Room& room) {
  using namespace ponte_sotto;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY(), sy = cy + 30;
  villageMusic(d, room);
  room.party({kRedoz}, sy);
  d.charactersDef =
      std::vector<CharacterPlacement>{facingLeft("BambinoCieco", "chrBimboCieco.png", cx - 250, sy - 15)};
  d.cameraSettings = steadyCamera(800, 3, {0, 0.8f, 1, 1.5f, 2, 0});
  d.objs = rows(cx, cy, sy);
  d.onSceneReady = [&room, cx] {
    auto& s = room.state<State>();
    const bool cenato = room.flag(kCenato) != 0;
    room.exit(Edge::Left).open();
    // Dinner must be over and the status still below 2. This has to be settled before the set-up
    // calls below, since setUpDog reads it.
    s.arrival = room.getSceneStatus() < 2 && cenato;
    if (s.arrival) {
      // The entrance brings him in running from the dark corner's side, that edge shut.
      room.exit(Edge::Right).to(kSceneLocandaAngolo);
      room.ext("limitR").onView->done = true;
      // The same speed as the walk to the arch in the arrival, so he does not change pace between
      // the entrance and the scene.
      room.gameProgress().tmp["lastCharacterSpeed"] = 4;
      // Well to the right of the centre, from where the arrival tween brings him in.
      room.hotspot("cane")->x = cx + 500;
    } else {
      room.exit(Edge::Right).to(kSceneLocandaFuori);  // not the square next door
    }
    setFillColor(room.currentCharacter.get(), Json::array({0.75f, 0.75f, 0.75f}));
    if (cenato) {
      for (const char* id : {"guardia1", "guardia2"}) {
        const auto& g = room.hotspot(id);
        g->alpha = 1;
        g->as<SmartSprite>()->playSeq("dietro");
      }
      setUpDog(room);
    } else {
      // Before dinner both arches lead to the square; afterwards they get no exit, and arco serves
      // merely as the point the arrival walks to.
      for (const char* id : {"arco", "arco2"}) room.exit(id).to(kScenePiazza).fading();
    }
    setUpChild(room);
    setUpFlyers(room);
  };
  // Runs after onSceneReady, once Redoz is in. The arrival wins over the child's remark on the
  // lifted curse, which then waits for another visit because its flag is still unset.
  d.onAfterCharacterEntrance = [&room] {
    if (room.state<State>().arrival)
      arrival(room);
    else if (room.flag(kMaledettoDone) && !room.flag(kMaledettoDoneTalked))
      acknowledge(room);
    // Independent of the two scenes above, so a first visit can show the history tutorial during
    // the arrival as well.
    if (room.firstTime)
      room.after(500, [&room] {
        room.showTutorial("history", !room.conversationHistory().historyOpened, kHistoryButton);
      });
  };
  d.conversationCallback = [&room](int lineId, const std::string&) { lines(room, lineId); };
}

}  // namespace vg::ep1
