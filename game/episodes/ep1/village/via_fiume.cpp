// The river street, the north village's dead end by the water: a drinking trough where the rubber
// duck sets up the narrator's bath for the next visit, ghosts flying past the moon once, the net
// and a green shell to pick up. A post stops the walk on the right.
#include "engine/display/display.hpp"
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/north.hpp"
#include "game/episodes/ep1/village/street.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {
namespace via_fiume {

// The duck bobs without end (a count of -2 runs for ever, as -1 does).
eng::TweenParams bob() {
  eng::TweenParams p;
  // One round takes 2000. With delta set, y -1 and rotation 3 are offsets from the duck's own
  // place. The tween leaves x and alpha alone, so troughView can move and show the duck while it
  // bobs.
  p.time = 2000;
  p.iterations = -2;
  p.delta = true;
  p.easing = eng::Easing::ContinuousLoop;
  p.set("y", -1).set("rotation", 3);
  return p;
}

// Builds the scene from the sky in group 1 to the dark band in group 8. The duck is listed after
// the trough's water and before its front, all in group 4, which puts it in the water; it starts
// at alpha 0. Only the band uses bottom: it is 60 high and centred 30 above that edge, so it ends
// exactly on it.
std::vector<ObjDef> rows(float cx, float cy, float sy, float bottom) {
  using namespace vg::rows;
  const float h = 0.5f;
  std::vector<ObjDef> r = {
      img(kSpiaggia + "cielo.png").at(cx, cy).grp(1).id("cieloMare"),
      prop("stelle").at(cx, cy - 100).grp(1).id("stelle"),
      img(kSpiaggia + "cielo2.png").at(cx, cy).grp(1).id("cielo2").color(0.85f, 0.5f, 0.5f),
      img(kCitta + "nebbione.png").at(cx, cy).grp(1).id("nebbione").color(0, 0, 0),
      img(kSpiaggia + "luna.png").at(cx + 130, cy - 75).grp(1).id("luna"),
      prop("sea")
          .at(cx, cy + 10)
          .grp(1)
          .id("mare")
          .extra("h", 100)
          .extra("fileName", kSpiaggia + "faroPiccoloBg.png"),
      prop("raggiLuce")
          .at(cx + 130, cy - 75)
          .grp(1)
          .id("raggi")
          .color(0.6f, 0.9f, 1)
          .alpha(0.2f)
          .scale(1.5f)
          .method("stop"),
      img(kCitta + "casaFinestre.png").at(cx - 320, cy - 30).grp(2).id("casa"),
      img(kCitta + "pali.png").at(cx + 200, sy - 60).grp(2).id("pali"),
      img(kCitta + "locandaFronte.png").at(cx - 150, cy - 30).grp(3).id("locanda").xScale(-1),
      img(kCitta + "pianta.png").at(cx + 40, sy - 40).grp(3).id("pianta"),
      img(kCitta + "retino.png").at(cx - 50, cy + 33).grp(3).id("retino").xScale(-1),
      img(kOggetti + "luceTonda.png")
          .at(cx - 150, cy - 20)
          .grp(3)
          .id("luce")
          .blendMode("add")
          .color(1, 0.6f, 0.3f)
          .alpha(0.5f)
          .animation("paleInOut")
          .extra("time", 2000),
      prop("pavimento").at(cx, sy).grp(4).id("pavimento").extra("fileName", kCitta + "pavimentoScale1.png"),
      img(kCitta + "erba.png").at(cx, sy - 19).grp(4).id("erba").color(h, h, h),
      img(kCitta + "pianta.png").at(cx - 380, sy - 40).grp(4).id("pianta2"),
      img(kCitta + "abbeveratorio.png").at(cx - 150, cy + 35).grp(4).id("abbeveratorio"),
      prop("sea")
          .at(cx - 150, cy + 30)
          .grp(4)
          .id("acqua")
          .extra("w", 160)
          .extra("h", 50)
          .extra("fileName", kCitta + "abbeveratorio2.png"),
      img(kItems + "paperaSmall.png")
          .at(cx - 100, cy + 25)
          .grp(4)
          .id("papera")
          .rotation(-2)
          .alpha(0)
          .transition(bob()),
      img(kCitta + "abbeveratorio3.png").at(cx - 150, cy + 45).grp(4).id("abbeveratorioFronte"),
      img(kCitta + "palo.png").at(cx + 307, sy - 40).grp(4).id("palo"),
      img(kItems + "conchigliaVerde.png").at(cx + 250, sy - 15).grp(4).id("conchigliaVerde"),
      prop("nebbia").at(cx, cy + 20).grp(4).id("nebbia4"),
      img(kCitta + "palo2.png").at(cx + 307, sy).grp(5).id("palo2"),
      img(kCitta + "palo3.png").at(cx + 307, sy + 20).grp(6).id("palo3"),
      prop("nebbia").at(cx, cy + 60).grp(6).id("nebbia6").scale(2),
      img(kCitta + "pergolato.png").at(cx - 300, cy - 100).grp(6).id("pergolato"),
      sprite("gabbiano.png", "stay").at(cx + 180, cy - 60).grp(6).id("gabbiano"),
      img(kCitta + "palo4.png").at(cx + 307, sy + 40).grp(7).id("palo4"),
      img(kCitta + "barili.png").at(cx + 150, sy + 30).grp(7).id("barili"),
      sprite("chrFantasmaPirata3.png", "stay").at(cx + 400, cy + 55).grp(7).id("fantasmi").xScale(-1),
      midges(cx - 200, sy - 60, 1, 8, 6),
      midges(cx + 200, sy - 60, 2, 8, 6),
      rect(1200, 60).at(cx, bottom - 30).grp(8).id("fascia").fill("gradient").color(0, 0, 0),
  };
  for (auto& lamp : streetLamps("lampioniBig", cx - 60, sy - 40, 8)) r.push_back(std::move(lamp));
  return r;
}

bool bathDue(Room& room) {
  // The bath is due once the trough's status is 1 and the bath has not been played yet. A trough
  // without a status counts as 0. The question is asked only while the scene is being entered, so
  // giving the duck does not start the bath in the same visit.
  return room.ext("abbeveratorio").status.value_or(0) == 1 && !room.hasFlag(kZefaNudo);
}

OnView troughView(Room& room) {
  // Starts from the view the fountains share and adds the duck as the item that can be used here.
  OnView v = fountainView(room, 10263);
  v.itemToUse = kItemPapera;
  v.noGesto = true;
  v.onItemUsed = [&room](const std::string&) {
    room.startCinematicAndPause();
    room.play(kSndSchizzi);
    room.player().raccogliSu([&room] {
      room.ext("abbeveratorio").setDoneForever();
      const auto& duck = room.hotspot("papera");
      // The duck lands where Redoz stands, not at its row's cx - 100. Only x is set; the height
      // stays that of the row, so it still sits in the water.
      duck->x = room.currentCharacter->x;
      duck->alpha = 1;
      room.updateConversation(10387, 10388, [&room] { room.endCinematicAndResume(); });
    });
  };
  return v;
}

// The ghosts fly past the moon, once for the saved game.
void armMoon(Room& room) {
  // The flag is tested on entry and written as soon as the flight starts, not at its end, so
  // leaving the scene halfway still counts as having seen it.
  if (room.hasFlag(kFantasmaLuna)) return;
  auto& e = room.ext("luna");
  e.onView = OnView{};
  e.hideFeedBack = true;
  e.onPassingBy = [&room] {
    room.ext("luna").onPassingBy = nullptr;
    room.setFlag(kFantasmaLuna, 1);
    room.play(kSndTensione3);
    // The ghosts come in over 1000 and fade out over 2000, about 3000 in all. The second tween is
    // started from the sequence's next step, because both work on the same alpha and must not
    // overlap.
    eng::TweenParams in;
    in.time = 1000;
    in.set("alpha", 1);
    const auto& ghosts = room.hotspot("fantasmi");
    room.sequence().tween(ghosts, in).then([&room] {
      eng::TweenParams out;
      out.time = 2000;
      out.set("alpha", 0);
      room.tween(room.hotspot("fantasmi"), out);
    });
  };
}

void bath(Room& room) {
  // Written before anything is shown, which makes bathDue false from now on: the scene cannot come
  // up a second time.
  room.setFlag(kZefaNudo, 1);
  room.unlockAchievement("404");
  room.startCinematicAndPause();
  room.updateConversation(10389, 10393, [&room] { room.ext("limitL").performOnView(); });
}

}  // namespace via_fiume

void fillViaFiume(RoomDecl& d, Room& room) {
  using namespace via_fiume;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY(), sy = cy + 70;
  room.party({kRedoz}, sy);
  d.charactersDef = std::vector<CharacterPlacement>{standing("Zefa", "chrZefaNudo.png", cx - 190, sy - 7, 1)};
  d.cameraSettings = steadyCamera(800, 4, {0, 0.9f, 0.95f, 1, 1.1f, 1.2f, 1.3f, 1.8f, 0});
  d.objs = rows(cx, cy, sy, m.bottom());
  d.onSceneReady = [&room] {
    room.looppa(kSndOnde.str(), 0.5f);
    room.looppa(kSndGabbiani.str(), 0.5f);
    room.exit(Edge::Left).open();
    room.makeItLimit(room.hotspot("palo"), false, true);
    // The ghosts' row is visible by default, so they are hidden on each entry, also when armMoon
    // has nothing left to arm.
    room.hotspot("fantasmi")->alpha = 0;
    armMoon(room);
    if (room.inventory().createPickableItem(room.hotspot("conchigliaVerde")))
      room.ext("conchigliaVerde").onView->descr = 1006002;
    room.creaHotspot(room.hotspot("abbeveratorio"), troughView(room));
    // The saved state of the trough has to be in place before bathDue reads its status just below.
    room.ext("abbeveratorio").loadSetDone();
    const auto& zefa = figure(room, "Zefa");
    if (bathDue(room)) {
      room.looppa(kSndSchizzi.str(), 0.25f);
      zefa->alpha = 1;
      // The duck given on an earlier visit is shown again at its row's place, cx - 100, as its row
      // starts hidden each time.
      room.hotspot("papera")->alpha = 1;
    } else {
      // The narrator's figure is part of the cast on each visit, so it must be hidden whenever no
      // bath is due.
      zefa->isVisible = false;
    }
    if (room.inventory().createPickableItem(room.hotspot("retino"))) {
      auto& e = room.ext("retino");
      e.pickupAction = "raccogliDiSpalle";
      e.onView->descrFrom = 102428;
      e.onView->descrTo = 102432;
    }
  };
  d.onAfterCharacterEntrance = [&room] {
    const bool bathNow = bathDue(room);
    if (room.firstTime)
      room.updateConversation(10227, 10228, [&room, bathNow] {
        if (bathNow) bath(room);
      });
    else if (bathNow)
      bath(room);
  };
}

}  // namespace vg::ep1
