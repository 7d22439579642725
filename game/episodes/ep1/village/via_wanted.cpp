// The wanted-poster street: the guards who know Redoz's face, the poster the cuttlefish inks, the
// inventory tutorial, the pirate woman with the flyer and, later, the bounty hunter.
#include "engine/display/display.hpp"
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/street.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/foundation/util.hpp"
#include "game/runtime/behaviours.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {
namespace via_wanted {

constexpr int kInventoryButton = 4, kActionButton = 1;

struct State {
  std::optional<eng::TimerId> inventoryWatch;
};

std::vector<ObjDef> rows(float cx, float cy, float sy) {
  using namespace vg::rows;
  const float h = 0.5f;
  return {
      img(kSpiaggia + "cielo.png").at(cx, cy).grp(1).id("cielo").color(h, h, h),
      img(kCitta + "ponte.png").at(cx, cy - 10).grp(2).id("ponte"),
      img(kCitta + "nebbione.png").at(cx, cy).grp(2).id("nebbione2").color(0, 0, 0),
      img(kCitta + "torre.png").at(cx + 200, cy - 40).grp(3).id("torri"),
      img(kCitta + "case.png").at(cx - 100, cy - 20).grp(4).id("case"),
      img(kCitta + "nebbione.png").at(cx, cy).grp(4).id("nebbione4").color(0, 0, 0),
      img(kCitta + "case2.png").at(cx + 150, cy - 10).grp(5).id("case2").color(h, h, h),
      img(kCitta + "ponteGrande.png").at(cx, cy - 30).grp(6).id("ponteGrande"),
      img(kCitta + "luciPonte.png").at(cx, cy - 30).grp(6).id("luciPonte").alpha(0.5f),
      img(kCitta + "nebbione.png").at(cx, cy).grp(6).id("nebbione6").alpha(0.5f),
      img(kCitta + "cornicione.png").at(cx, cy - 120).grp(7).id("cornicione"),
      prop("nebbia").at(cx, cy + 20).grp(7).id("nebbia7"),
      img(kCitta + "panchine.png").at(cx + 300, sy - 20).grp(8).id("panchine"),
      prop("pavimento")
          .at(cx, sy)
          .grp(8)
          .id("pavimento")
          .extra("fileName", kCitta + "pavimento.png")
          .color(h, h, h),
      img(kCitta + "lampioni.png").at(cx - 150, sy - 80).grp(8).id("lampioni"),
      img(kCitta + "erba.png").at(cx, sy - 7).grp(8).id("erba").color(h, h, h),
      img(kCitta + "alberoPiccolo.png").at(cx, cy - 50).grp(8).id("poster").color(0.7f, 0.7f, 0.7f),
      img(kItems + "volantino.png").at(cx, cy + 10).grp(8).id("volantino"),
      invisibleItem(50).at(cx + 100, sy - 10).grp(8).id("piratessaHS"),
      invisibleItem(50).at(cx, sy).grp(8).id("backFromPoster"),
      img(kCitta + "piazzaGogna.png").at(cx - 250, sy - 40).grp(8).id("cartello"),
      img(kCitta + "fontanella.png").at(cx - 350, sy - 30).grp(9).id("abbeveratorio"),
      midges(cx - 460, sy - 60, 1, 9, 3),
      midges(cx - 200, sy - 60, 2, 9, 3),
      midges(cx + 50, sy - 60, 3, 9, 3),
      midges(cx + 310, sy - 60, 4, 9, 3),
      midges(cx + 570, sy - 60, 5, 9, 3),
      img(kCitta + "luciLampioni.png")
          .at(cx - 150, sy - 120)
          .grp(9)
          .id("luciLampioni")
          .animation("paleInOut"),
      prop("nebbia").at(cx, cy + 60).grp(9).id("nebbia9"),
  };
}

// Passing the guard: he compares Redoz with the poster (line 10087 starts the check).
void guardStops(Room& room) {
  auto& guard = room.ext("Guardia");
  guard.onPassingBy = nullptr;
  guard.onView->done = true;
  room.startCinematicAndPause();
  room.updateConversation(10087);
  room.player().stay();
}

// Both guards walk off to the right for good; the status is written when their lines close, so
// leaving during the walk keeps them gone.
void guardsLeave(Room& room) {
  room.updateConversation(10090, 10095, [&room] {
    room.setSceneStatus(2);
    for (const char* id : {"Guardia", "Guardia2"}) walkOffRight(room, figure(room, id), 1);
    room.endCinematicAndResume();
  });
}

// Without the inked poster Redoz is chased back to the harbour.
void guardsChase(Room& room) {
  room.sequence()
      .say(10088, 10089)
      .then([&room] { room.npc("Guardia").playSeq("attack"); })
      .walkTo(room.currentCharacter, room.hotspot("limitL"), 4, 100)
      .then([&room] { room.ext("limitL").performOnView(); });
}

void guardChecks(Room& room) {
  room.sequence()
      .wait(2000)
      .walkTo(figure(room, "Guardia"), room.hotspot("poster"), 1, 30)
      .then([&room] { room.npc("Guardia").playSeq("scruta"); })
      .wait(2000)
      .then([&room] {
        if (room.flag(kPosterFatto))
          guardsLeave(room);
        else
          guardsChase(room);
      });
}

// A wrong item on the poster: Redoz rubs at it, and 4 s after the item gives up (10085).
void rubPoster(Room& room) {
  room.startCinematicAndPause();
  room.player().osservaDiSpalleRimaniTimedOut();
  room.sequence()
      .wait(1000)
      .then([&room] {
        room.play(kSndSfrega, 0.5f, 1);
        room.player().doThenStay("sfrega", [&room] { room.player().vaiDiFronteTotalmente(); });
      })
      .wait(3000)
      .say(10085)
      .then([&room] { room.endCinematicAndResume(); });
}

// The cuttlefish on the poster: into the close-up.
void inkPoster(Room& room) {
  room.startCinematicAndPause();
  room.exit("backFromPoster").to(kSceneWanted);
  room.player().osservaDiSpalleRimaniTimedOut();
  room.after(1000, [&room] { room.ext("backFromPoster").performOnView(); });
}

void setUpGuards(Room& room) {
  if (room.getSceneStatus() == 2) {
    for (const char* id : {"Guardia", "Guardia2"}) figure(room, id)->isVisible = false;
    return;
  }
  if (room.flag(kPosterFatto)) {
    // Not a way out any more, only where Redoz stands when he comes back from the close-up.
    room.exit("backFromPoster").to(kSceneWanted);
    room.ext("backFromPoster").onView->done = true;
  } else {
    OnView v;
    v.animatedAction = "osservaDiSpalle";
    v.margin = 20;
    v.action = [&room] { room.updateConversation(10083, 10084); };
    v.itemToUse = kItemSeppia;
    v.noGesto = true;
    v.onItemUsed = [&room](const std::string&) { inkPoster(room); };
    room.creaHotspot(room.hotspot("poster"), v);
    auto& e = room.ext("poster");
    e.onWrongItemNoDescr = true;
    e.onWrongItem = [&room](const std::string&) { rubPoster(room); };
  }
  const auto& guard = figure(room, "Guardia");
  room.oi["Guardia"] = guard;
  auto& e = room.ext("Guardia");
  e.onView = OnView{};
  e.onPassingBy = [&room] { guardStops(room); };
}

void pirateTalk(Room& room) {
  room.startCinematicAndPause();
  room.spostati(
      [&room] {
        room.updateConversation(1018407, 1018409, [&room] {
          room.showConversation(Json::array({
                                    {{"labelId", 1018410}, {"from", 1018411}, {"to", 1018412}},
                                    {{"labelId", 1018413}, {"from", 1018414}, {"to", 1018423}},
                                    {{"labelId", 1018424}, {"from", 1018425}, {"to", 1018426}},
                                    {{"labelId", 1018427}, {"from", 1018428}, {"isExiter", true}},
                                }),
                                [&room](int) { room.endCinematicAndResume(); });
        });
      },
      -50, true);
}

void setUpPirate(Room& room) {
  const auto& flyer = room.hotspot("volantino");
  const auto& pirate = figure(room, "Piratessa");
  if (room.flag(kCaneDone)) {
    if (room.inventory().canCreatePickableItem(*flyer) && room.inventory().createPickableItem(flyer)) {
      auto& e = room.ext("volantino");
      e.onView->margin = 20;  // the pick-up writes its own reach first
      e.onView->descr = 10185;
      e.pickupAction = "raccogliSu";
      e.onItemTaken = [&room] { room.play(kSndPagina); };
    }
    if (auto& shadow = room.npc("Piratessa").shadow) shadow->alpha = 0;
    OnView v;
    v.margin = 30;
    v.wrongItems["any"] = WrongItem{1018429, std::nullopt};
    v.action = [&room] { pirateTalk(room); };
    room.creaHotspot(room.hotspot("piratessaHS"), v);
  } else {
    pirate->alpha = 0;
    flyer->alpha = 0;
  }
  const auto& hunter = figure(room, "CacciaTore");
  hunter->isVisible = room.flag(kWcDone) != 0;
  if (room.flag(kWcDone)) {
    if (auto& v = room.ext("piratessaHS").onView) v->done = true;
    flyer->isVisible = false;
  }
}

// The first visit: the arrival lines, then the inventory overlay and, once the inventory shows,
// the object overlay; neither when the inventory was opened earlier in this run.
void firstVisit(Room& room) {
  room.startCinematicAndPause();
  room.updateConversation(10056, 10059, [&room] {
    room.endCinematicAndResume();
    if (room.inventory().invetoryOpened) return;
    room.showTutorial("inventory", true, kInventoryButton);
    // The room's own timer: it goes with the room if the player leaves first.
    room.state<State>().inventoryWatch = room.every(10, [&room] {
      auto& s = room.state<State>();
      if (!s.inventoryWatch || !room.inventory().isShowed) return;
      room.util().stopTimer(s.inventoryWatch);
      s.inventoryWatch.reset();
      room.showTutorial("oggetto", true, kActionButton);
    });
  });
}

}  // namespace via_wanted

void fillViaWanted(RoomDecl& d, Room& room) {
  using namespace via_wanted;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY(), sy = cy + 62;
  room.party({kRedoz}, sy);
  d.charactersDef = std::vector<CharacterPlacement>{
      facingLeft("Guardia", "chrGuardia.png", cx + 150, sy),
      facingLeft("Guardia2", "chrGuardia2.png", cx + 200, sy),
      facingLeft("Piratessa", "chPiratessa2.png", cx + 135, sy - 10),
      // The bounty hunter has no row in the character table: he never speaks.
      facingLeft("CacciaTore", "chrCacciaTore.png", cx + 100, sy - 10),
  };
  d.cameraSettings = steadyCamera(1400, 8, {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.95f, 1, 1, 0});
  d.objs = rows(cx, cy, sy);
  d.onSceneReady = [&room] {
    room.exit(Edge::Left).open();
    room.exit(Edge::Right).to(kSceneViaPalazzi);  // not the close-up next door
    setUpGuards(room);
    room.creaHotspot(room.hotspot("abbeveratorio"), fountainView(room));
    setUpPirate(room);
    OnView sign;
    sign.animatedAction = "osservaDiSpalle";
    sign.action = [&room] { room.updateConversation(1018430); };
    room.ext("cartello").onView = sign;
  };
  d.onAfterCharacterEntrance = [&room] {
    if (room.firstTime) firstVisit(room);
  };
  d.conversationCallback = [&room](int lineId, const std::string&) {
    if (lineId == 10087) guardChecks(room);
  };
}

}  // namespace vg::ep1
