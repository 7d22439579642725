// The houses street: the outhouse sailor's story in four stages, the dairy's milk barrel with the
// jam (the end of the world, or the laxative), a cheese, and the pirate woman.
#include "engine/display/display.hpp"
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/north.hpp"
#include "game/episodes/ep1/village/street.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/foundation/game_progress.hpp"
#include "game/foundation/smart_sprite.hpp"
#include "game/foundation/sound_mng.hpp"
#include "game/foundation/util_color.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {
namespace via_case {

// Lays the street out around the frame centre (cx, cy), with sy as the ground line; the caller
// passes cy + 70. The shared bridge backdrop goes in first and this street's rows follow. The
// group number sets the depth: the sailor's figure is later put into group 3 so that the outhouse
// picture, in group 4, covers him.
std::vector<ObjDef> rows(float cx, float cy, float sy) {
  using namespace vg::rows;
  const float h = 0.5f, dim = 0.75f;
  std::vector<ObjDef> r = bridgeBackdrop(cx, cy);
  const std::vector<ObjDef> street = {
      img(kCitta + "casaFinestre.png").at(cx - 40, cy - 30).grp(3).id("casa1"),
      img(kCitta + "casaFinestre.png").at(cx + 320, cy - 30).grp(3).id("casa2").xScale(-1),
      img(kCitta + "pianta.png").at(cx + 100, sy - 40).grp(3).id("pianta"),
      img(kCitta + "latteria.png").at(cx - 240, cy - 20).grp(3).id("latteria"),
      prop("pavimento").at(cx, sy).grp(3).id("pavimento").extra("fileName", kCitta + "pavimentoScale1.png"),
      img(kCitta + "pali.png").at(cx, sy - 60).grp(3).id("pali"),
      img(kCitta + "erba.png").at(cx, sy - 19).grp(3).id("erba").color(h, h, h),
      sprite("formaggio.png", "stay").at(cx - 320, sy - 48).grp(3).id("formaggio"),
      img(kCitta + "pergolatoLatteria.png").at(cx - 220, cy - 60).grp(4).id("pergolato"),
      img(kCitta + "wc.png").at(cx + 200, sy - 50).grp(4).id("wcImg").xScale(-1),
      prop("nebbia").at(cx, cy + 20).grp(4).id("nebbia4"),
      sprite("barileLatte.png", "stay").at(cx - 200, sy - 8).grp(4).id("latte").color(dim, dim, dim),
      img(kItems + "lassativo.png").at(cx - 220, sy - 15).grp(4).id("lassativo").alpha(0),
      invisibleItem(50, 80).at(cx + 210, cy + 20).grp(4).id("wc"),
      invisibleItem(50).at(cx + 80, sy - 10).grp(4).id("PiratessaHS"),
  };
  r.insert(r.end(), street.begin(), street.end());
  for (auto& lamp : streetLamps("lampioni", cx + 40, sy - 80, 4)) r.push_back(std::move(lamp));
  // Four swarms, 200 apart: i = 0 to 3 gives cx - 300, cx - 100, cx + 100 and cx + 300.
  for (int i = 0; i < 4; ++i) r.push_back(midges(cx - 300 + 200 * i, sy - 60, i, 4, 3));
  r.push_back(img(kCitta + "latteriaSopra.png").at(cx - 240, cy - 110).grp(5).id("latteriaSopra"));
  r.push_back(prop("nebbia").at(cx, cy + 60).grp(5).id("nebbia5").scale(2));
  return r;
}

// ---- the outhouse ----

// The sailor's door: it opens into `stay2` and shuts into `stay1`, each with its creak.
void door(Room& room, bool open, Hook cb) {
  const std::string pose = open ? "stay2" : "stay1";
  auto& s = room.npc("Marinaio");
  // The stored standing pose doubles as the door's state. If the door already stands as asked
  // there is no creak and no animation, but cb still runs at once: a sequence step waiting on it
  // would otherwise never go on.
  if (s.poses["stay"] == pose) {
    if (cb) cb();
    return;
  }
  room.play(kSndPorta);
  // The pose is written only when the movement has ended, so until then the "stay" entry still
  // names the old state.
  s.playSeq(open ? "apri" : "chiudi", [&room, pose, cb] {
    auto& m = room.npc("Marinaio");
    m.poses["stay"] = pose;
    m.stay();
    if (cb) cb();
  });
}
// The hook may be left empty, since door tests it before calling; callers that need not wait pass
// nothing.
void doApri(Room& room, Hook cb = {}) { door(room, true, std::move(cb)); }
void doChiudi(Room& room, Hook cb = {}) { door(room, false, std::move(cb)); }

// Declared early because firstTalk arms the knocking at its end, while the definition further down
// needs knock and onWcItem.
void makeKnocking(Room& room);

void firstTalk(Room& room) {
  room.startCinematicAndPause();
  room.spostati([&room] {
    const auto& redoz = room.currentCharacter;
    room.sequence()
        .say(10144, 10145)
        .gesture(redoz, "vaiDiSpalle")
        .gesture(redoz, "tocca")
        .step([&room](Hook next) { doApri(room, next); })
        .say(10146, 10150)
        .step([&room](Hook next) { doChiudi(room, next); })
        .then([&room] { makeKnocking(room); })
        .step([&room](Hook next) { room.player().vaiDiFronteTotalmente(next); })
        .then([&room] { room.endCinematicAndResume(); });
  });
}

void knock(Room& room) {
  room.startCinematicAndPause();
  const auto& redoz = room.currentCharacter;
  const int stage = room.flag(kWcAperto);
  auto seq = room.sequence();
  seq.walkTo(redoz, room.hotspot("wc"), 1, -40)
      .then([&room] { room.player().toR(); })
      .wait(500)
      .gesture(redoz, "vaiDiSpalle")
      .gesture(redoz, "tocca")
      .then([&room] { room.player().playSeq("guardaDietro"); })
      .step([&room](Hook next) { doApri(room, next); });
  // The long talk belongs to stage 1 only: its last line, 10162, moves the flag to 2, and later
  // knocks give just 10151. The ranges leave out 10157 because makeKnocking uses that line as the
  // reply to a wrong item.
  if (stage == 1)
    seq.say(10151, 10156).say(10158, 10162);
  else
    seq.say(10151);
  seq.then([&room] {
    // Turning round and shutting the door run side by side. Play resumes when the turn is over,
    // whether or not the door has finished.
    room.player().vaiDiFronteTotalmente([&room] { room.endCinematicAndResume(); });
    doChiudi(room);
  });
}

// The end of the flyer talk: the flyer goes, the outhouse is done for good.
void flyerTalkOver(Room& room) {
  room.setFlag(kWcAperto, 3);
  room.inventory().discardByName(kItemVolantino);
  room.player().vaiDiFronteTotalmente();
  room.ext("wc").setDoneForever();
  room.sequence().wait(500).say(1018401, 1018406).then([&room] { room.endCinematicAndResume(); });
}

// Only 10176 ends the list: the flag written at the talk's start (wcDone) and the one at its end
// (wcAperto 3) must not be split by another row closing it.
void flyerChoices(Room& room) {
  // Each row pairs the label shown with the lines it plays, so choosing 10167 plays 10168 to
  // 10169. The last row's range, 10177 to 10184, passes through 10182, where onLine adds a sound.
  Json rows = Json::array();
  rows.push_back({{"labelId", 10167}, {"from", 10168}, {"to", 10169}});
  rows.push_back({{"labelId", 10170}, {"from", 10171}, {"to", 10172}});
  rows.push_back({{"labelId", 10173}, {"from", 10174}, {"to", 10175}});
  rows.push_back({{"labelId", 10176}, {"from", 10177}, {"to", 10184}, {"isExiter", true}});
  room.showConversation(rows, [&room](int) { flyerTalkOver(room); });
}

void onWcItem(Room& room, const std::string& key) {
  // The door opens for whatever item is tried, also for a refused one. Without the flyer it shuts
  // again on a timer of 2000, which does not wait for the spoken reply.
  doApri(room);
  if (key != kItemVolantino) {
    room.after(2000, [&room] { doChiudi(room); });
    return;
  }
  // From here on the item is the flyer. Its reply, 10163 to 10166, comes from the entry in
  // makeKnocking; 10166 makes onLine open the choices, and flyerTalkOver closes the cinematic
  // begun below. If a link in that chain is cut, the game stays paused.
  room.decl.skipErrorCount = true;
  room.play(kSndPagina);
  room.setFlag(kWcDone, 1);
  room.ext("wc").onView->done = true;
  room.startCinematicAndPause();
  room.sequence()
      .walkTo(room.currentCharacter, room.hotspot("wc"), 1, -40)
      .then([&room] { room.player().osserva(room.hotspot("wc")); })
      .wait(500)
      .then([&room] { room.player().osservaDiSpalleRimani(); });
}

void makeKnocking(Room& room) {
  // Serves stages 1 and 2, on entry as well as straight after the first talk. The wrongItems
  // entries hold the spoken replies, with "any" for items that have no entry; onWrongItem adds the
  // door's movement.
  OnView v;
  v.action = [&room] { knock(room); };
  v.wrongItems[kItemVolantino] = WrongItem{10163, 10166};
  v.wrongItems[kItemVolantinoBide] = WrongItem{10368, 10369};
  v.wrongItems[kItemAnnaffiatoio] = WrongItem{10402, 10403};
  v.wrongItems["any"] = WrongItem{10157, std::nullopt};
  room.creaHotspot(room.hotspot("wc"), v);
  room.ext("wc").onWrongItem = [&room](const std::string& key) { onWcItem(room, key); };
}

void setUpOuthouse(Room& room) {
  // The flag runs from 0 (not yet spoken to) through 1 (first talk over) and 2 (long talk over) to
  // 3 (flyer handed over). Stages 1 and 2 share a branch because knock tells them apart itself.
  const int stage = room.flag(kWcAperto);
  if (stage == 0) {
    OnView v;
    v.action = [&room] { firstTalk(room); };
    room.ext("wc").onView = v;
  } else if (stage < 3) {
    makeKnocking(room);
  } else {
    room.creaHotspot(room.hotspot("wc"), OnView{});
    room.ext("wc").setDone();  // inert for good, even when the save kept only the flag
  }
  room.ext("wc").loadSetDone();
}

void setUpSailor(Room& room) {
  auto& s = room.npc("Marinaio");
  room.getGrp(3)->insert(figure(room, "Marinaio"));  // behind the outhouse's picture
  // The door starts shut on each entry, whatever the stage. door compares with this entry, so it
  // must be set before the first knock.
  s.poses["stay"] = "stay1";
  s.stay();
}

// ---- the milk barrel ----

void fillBarrel(Room& room, Hook then) {
  const auto& redoz = room.currentCharacter;
  room.sequence()
      .walkTo(redoz, room.hotspot("latte"), 1, -20)
      .then([&room] { room.play(kSndPiscia); })
      .step([&room](Hook next) { room.player().doThenStay("raccogliDiSpalle", next); })
      .gesture(room.hotspot("latte"), "riempi")
      .then([&room, then] {
        // The effect may no longer exist, hence the test. The fade of 3000 is not waited for: then
        // runs at once, while the sound is still dying away.
        if (auto* fx = room.soundMng().effect(kSndPiscia.str())) fx->fadeOut(3000);
        then();
      });
}

void toTheEndOfTheWorld(Room& room) {
  // The right exit was opened with its usual target in onSceneReady. It must be redirected first,
  // because performing the limit's view is what takes Redoz out through it.
  room.exit(Edge::Right).to(kSceneFineMondo);
  room.ext("limitR").performOnView();
}

void takeLaxative(Room& room) {
  room.sequence()
      .wait(2000)
      .then([&room] {
        room.ext("latte").setDoneForever();
        room.inventory().createPickableItem(room.hotspot("lassativo"));
      })
      .walkTo(room.currentCharacter, room.hotspot("lassativo"), 1)
      .step([&room](Hook next) { room.player().doThenStay("raccogliDiSpalle", next); })
      .then([&room] {
        // No click takes the laxative, so the script does the picking up itself, through the
        // item's own addToInventory if it has one. The cinematic ended here is the one started
        // when the jam was offered to the barrel.
        room.updateConversation(10224);
        room.endCinematicAndResume();
        if (auto add = room.ext("lassativo").addToInventory) add(false);
        room.inventory().discardByName(kItemMarmellata);
        room.hotspot("latte")->as<SmartSprite>()->playSeq("st1");
        room.setFlag(kLassativoDone, 1);
      });
}

void jamChoice(Room& room) {
  // Neither row has lines of its own; both close the list and only the label matters. The barrel
  // is filled either way, then 10222 leads to the end of the world and 10223 to the laxative.
  Json rows =
      Json::array({{{"labelId", 10222}, {"isExiter", true}}, {{"labelId", 10223}, {"isExiter", true}}});
  room.showConversation(rows, [&room](int label) {
    fillBarrel(room, [&room, label] {
      if (label == 10222)
        toTheEndOfTheWorld(room);
      else
        takeLaxative(room);
    });
  });
}

void makeBarrel(Room& room) {
  OnView v;
  v.animatedAction = "osservaDiSpalle";
  // Two calls: the look's own line, then the shared pair.
  v.action = [&room] {
    room.updateConversation(10214, std::nullopt, [&room] { room.updateConversation(10212, 10213); });
  };
  v.wrongItems[kItemBottigliaVuota] = WrongItem{10216, 10219};
  v.wrongItems[kItemMarmellata] = WrongItem{10220, 10221};
  v.wrongItems["any"] = WrongItem{10215, std::nullopt};
  room.creaHotspot(room.hotspot("latte"), v);
  room.ext("latte").onWrongItem = [&room](const std::string& key) {
    if (key != kItemMarmellata) return;
    room.decl.skipErrorCount = true;
    room.startCinematicAndPause();
  };
}

// The way back from the end of the world lands by the barrel.
void setUpLaxativeSpot(Room& room) {
  room.exit("lassativo").to(kSceneFineMondo);
  if (room.gameProgress().prevSceneIdx() != room.sceneIndex(kSceneFineMondo)) {
    room.ext("lassativo").onView.reset();
    return;
  }
  room.updateConversation(10225, 10226, [&room] {
    room.ext("lassativo").onView.reset();
    room.unlockAchievement("409");
  });
}

void onLine(Room& room, int id) {
  // Spoken lines drive the story: reaching one of these ids writes a flag or starts the next step.
  // Whoever renumbers a talk must move its case as well.
  switch (id) {
    case 10150:
      room.setFlag(kWcAperto, 1);
      break;
    case 10162:
      room.setFlag(kWcAperto, 2);
      break;
    case 10166:
      flyerChoices(room);
      break;
    case 10182:
      room.play(kSndCapre2);
      break;
    case 10221:
      room.after(1500, [&room] { jamChoice(room); });
      break;
    default:
      break;
  }
}

}  // namespace via_case

void fillViaCase(RoomDecl& d, Room& room) {
  using namespace via_case;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY(), sy = cy + 70;
  room.party({kRedoz}, sy);
  d.charactersDef =
      std::vector<CharacterPlacement>{standing("Marinaio", "wc.png", cx + 200, sy - 8, 1),
                                      facingLeft("Piratessa", "chrPiratessa.png", cx + 80, sy + 5)};
  d.cameraSettings = steadyCamera(800, 4, {0, 0.8f, 0.95f, 1, 1.1f, 1.2f, 1.3f, 1.8f, 0});
  d.objs = rows(cx, cy, sy);
  d.conversationCallback = [&room](int id, const std::string&) { onLine(room, id); };
  d.onSceneReady = [&room] {
    room.exit(Edge::Left).open();
    room.exit(Edge::Right).open();
    setUpSailor(room);
    setUpPiratessa(room, {.pose = 1,
                          .grey = true,
                          .stepX = -50,
                          .talkFrom = 100441,
                          .talkTo = 100444,
                          .wrongFrom = 100450,
                          .wrongTo = 100452});
    setUpOuthouse(room);
    setUpLaxativeSpot(room);
    makeBarrel(room);
    // The look lines are written only when the call reports success, since they go through onView,
    // which the call must have filled in.
    if (room.inventory().createPickableItem(room.hotspot("formaggio"))) {
      auto& e = room.ext("formaggio");
      e.onView->descrFrom = 10376;
      e.onView->descrTo = 10377;
      e.pickupAction = "raccogliSu";
    }
  };
}

}  // namespace vg::ep1
