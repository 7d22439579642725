// The inn's main room before dinner: the sailor at his table with the wine, the fire gag of his talk,
// and the wine swapped for the filled bottle.
#include "engine/display/display.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/inn.hpp"
#include "game/episodes/ep1/village/street.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/foundation/effects.hpp"
#include "game/foundation/sound_mng.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {
namespace locanda {

// Adds the sailor's scene to the shared inn interior, which fillLocandaBase sets up before
// anything here is hung on it. The bottle of wine drives the room: looking at it opens the talk,
// using kItemBottigliaPipi on it runs the swap, and its saved status decides on the next entry
// whether the table is still open or already finished. Spoken lines steer the fire through the
// conversation callback. The talk and the swap each start a cinematic and must end it on every
// path.
void setFire(Room& room, bool on) {
  auto* fire = dynamic_cast<eng::Emitter*>(room.hotspot("fuoco").get());
  if (on) {
    room.npc("Marinaio").playSeq("soffia");
    if (fire) playEffect(*fire);
    room.play(kSndIncendio, 1, -1);
  } else {
    // The sound may no longer exist when the fire is put out, so it is looked up and checked; the
    // flames are stopped separately either way.
    if (auto* fx = room.soundMng().effect(kSndIncendio)) fx->fadeOut(1000);
    if (fire) stopEffect(*fire);
  }
}

// The two at the front table take turns to talk, 5 s each.
void chat(Room& room) {
  // Gives one man the talking pose and the other the resting one in a single step, so the two
  // never talk at once. The timer below keeps its own copy of this lambda, since chat returns long
  // before the first tick.
  auto talks = [&room](const char* who, const char* listener) {
    room.npc(who).playSeq("talk");
    room.npc(listener).stay();
  };
  talks("Marinaio2", "Marinaio1");
  room.every(5000, [talks](int n) {
    // Even ticks go to Marinaio1 and odd ones to Marinaio2: n = 2 makes Marinaio1 talk, n = 3
    // Marinaio2. The call before the timer fills the time up to the first tick.
    if (n % 2 == 0)
      talks("Marinaio1", "Marinaio2");
    else
      talks("Marinaio2", "Marinaio1");
  });
}

void badBottles(Room& room) {
  OnView first;
  first.animatedAction = "osservaDiSpalle";
  first.action = [&room] { room.updateConversation(10318); };
  room.ext("bottigliaBad1").onView = first;
  OnView second;
  second.descr = 10319;
  room.ext("bottigliaBad2").onView = second;
}

// Needs badBottles to have run, because it writes into the onView of both bottles without checking
// that there is one.
void badBottlesDone(Room& room) {
  room.ext("bottigliaBad1").onView->done = true;
  room.ext("bottigliaBad2").onView->done = true;
}

// 10330: Redoz lifts the wine to look at it and puts it back; nothing is taken.
void lookAtTheWine(Room& room) {
  const auto& wine = room.hotspot("bottigliaVino");
  // The wine is captured by copy: the callbacks run after this function has returned, when the
  // local reference is gone.
  room.player().doThenStay("raccogliDavanti", [&room, wine] {
    wine->isVisible = false;
    room.updateConversation(10332, std::nullopt, [&room, wine] {
      wine->isVisible = true;
      room.player().doThenStay("raccogliDavanti");
      room.endCinematicAndResume();
    });
  });
}

void talkMenu(Room& room) {
  // Set as soon as the menu opens, whatever is chosen, so later talks skip the introduction 10320
  // to 10323.
  room.setFlag(kMarinaioPipiVisited, 1);
  Json rows = Json::array({{{"labelId", 10324}, {"from", 10325}, {"to", 10329}, {"isExiter", true}},
                           {{"labelId", 10330}, {"isExiter", true}},
                           {{"labelId", 10331}, {"isExiter", true}}});
  room.showConversation(rows, [&room](int label) {
    // This choice keeps the cinematic going, and lookAtTheWine ends it; the other labels end it
    // here.
    if (label == 10330) return lookAtTheWine(room);
    room.endCinematicAndResume();
  });
}

void talk(Room& room) {
  room.startCinematicAndPause();
  room.player().osserva(figure(room, "Marinaio"));
  if (room.flag(kMarinaioPipiVisited)) return talkMenu(room);
  room.updateConversation(10320, 10323, [&room] { talkMenu(room); });
}

// The swap is saved before anything plays: the wine is held and the table done at once, so a walk
// out of the room during the gestures loses nothing.
void swap(Room& room) {
  room.startCinematicAndPause();
  room.give(room.hotspot("bottigliaVino"), true);
  room.ext("bottigliaVino").setDoneForever();
  room.sequence()
      .say(10335, 10336)
      .then([&room] {
        // With the swap under way the two decoy bottles have nothing more to say, so they are
        // closed for this visit; makeTable does the same on later ones.
        badBottlesDone(room);
        room.player().osserva(room.hotspot("bottigliaVino"));
      })
      .together({[&room](Hook next) {
                   room.sequence()
                       .wait(500)
                       .step([&room](Hook n) { room.player().doThenStay("raccogliDavanti", n); })
                       .step([&room](Hook n) { room.player().doThenStay("raccogliDavanti", n); })
                       .then([&room, next] {
                         // Shown after the second gesture, in the place the wine has left;
                         // makeTable had hidden it on entry.
                         room.hotspot("bottigliaPipi")->isVisible = true;
                         next();
                       });
                 },
                 [&room](Hook next) { room.npc("Marinaio").doThenStay("voltati", next); }})
      .say(10337, 10340)
      .then([&room] { room.endCinematicAndResume(); });
}

void makeTable(Room& room) {
  OnView v;
  v.noGesto = true;
  v.action = [&room] { talk(room); };
  v.itemToUse = kItemBottigliaPipi;
  v.onItemUsed = [&room](const std::string&) { swap(room); };
  // The empty bottle gets an answer of its own, and the "any" entry stands for the other wrong
  // items.
  v.wrongItems[kItemBottigliaVuota] = WrongItem{10333, 10334};
  v.wrongItems["any"] = WrongItem{10341, std::nullopt};
  const auto& wine = room.hotspot("bottigliaVino");
  room.creaHotspot(wine, v);
  // A missing status counts as 0, so a first visit takes this branch, which hides the filled
  // bottle and leaves the wine on show. With status 1 the code goes on to the finished table.
  if (room.ext("bottigliaVino").status.value_or(0) != 1) {
    room.hotspot("bottigliaPipi")->isVisible = false;
    return;
  }
  wine->isVisible = false;
  for (const char* id : {"marinaioSeduto", "donna1", "donna2", "bottigliaBad2"}) room.hotspot(id)->alpha = 0;
  room.npc("Marinaio").playSeq("sleep");
  const auto& sailor = figure(room, "Marinaio");
  // Within his own group the sailor goes to the front, so that nothing else in that group covers
  // him asleep.
  sailor->parent()->toFront(sailor.get());
  badBottlesDone(room);
}

}  // namespace locanda

void fillLocanda(RoomDecl& d, Room& room) {
  using namespace locanda;
  fillLocandaBase(d, room);
  room.party({kRedoz}, *d.squadY);
  // chain keeps the seating that fillLocandaBase stored in onSceneReady; a plain assignment would
  // replace it.
  chain(d.onSceneReady, [&room] {
    room.exit(Edge::Left).to(kSceneLocandaRetroFinestra);
    room.exit(Edge::Right).open();
    room.hotspot("bottigliaVino")->vars["occhiY"] = 50;
    chat(room);
    figure(room, "Oste")->alpha = 0;
    badBottles(room);
    // Comes after badBottles, since the finished table closes those bottles through the onView set
    // there.
    makeTable(room);
  });
  d.onAfterCharacterEntrance = [&room] {
    if (room.firstTime) room.updateConversation(10317);
  };
  d.conversationCallback = [&room](int lineId, const std::string&) {
    // Both lines lie in the range 10325 to 10329 of the menu's first choice, so one telling lights
    // the fire at 10327 and puts it out at 10328.
    if (lineId == 10327) setFire(room, true);
    if (lineId == 10328) setFire(room, false);
  };
}

}  // namespace vg::ep1
