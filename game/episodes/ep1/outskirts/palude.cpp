// The swamp: the signpost that drops a bottle into the water, the bottle fished out with the net,
// and the ghosts that show once.
#include "game/episodes/ep1/outskirts/net_closeup.hpp"
#include "game/episodes/ep1/outskirts/outskirts_rooms.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/outskirts/swamp_scenery.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/foundation/ui_kit.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace palude {

// Builds the swamp room and takes one bottle through the states kept in the scene status. Reading
// the signpost sets the status to fallen and plays the drop. When the room is next set up in that
// status, the floating bottle becomes a hotspot that takes the net, and netting it gives the item
// and moves the status on, so neither step repeats. The ghosts run apart from this, behind a story
// flag. The helpers look objects up by id, so they must run from onSceneReady, after the rows have
// been built.
constexpr int kPaludeCloseUp = 14;
constexpr int kPaludeSign = 102423, kPaludeBottleDescr = 102424, kPaludeBottleWrong = 102425;
constexpr int kPaludeNettedFrom = 102433, kPaludeNettedTo = 102434;
constexpr const char* kPaludeBottleImg = "lib/img/oggetti/inventario/ep1/bottigliaProclamaSmall.png";

// Room status: the bottle fell into the water, the bottle was netted.
constexpr int kPaludeFallen = 2, kPaludeNetted = 3;

// The fade out starts from the completion of the fade in: 1 s to appear, then 2 s to vanish, about
// 3 s in all. The callback holds the ghosts weakly and does nothing if they are gone by then.
void fadeGhosts(Room& room, const eng::ObjPtr& ghosts) {
  eng::TweenParams in;
  in.time = 1000;
  in.set("alpha", 1);
  eng::ObjWeak weak = ghosts;
  in.onComplete = [&room, weak] {
    auto g = weak.lock();
    if (!g) return;
    eng::TweenParams out;
    out.time = 2000;
    out.set("alpha", 0);
    room.tween(g, std::move(out));
  };
  room.tween(ghosts, std::move(in));
}

// The ghosts show the first time the player comes within their reach, once per saved game.
void armGhosts(Room& room) {
  const auto& ghosts = room.hotspot("fantasmi");
  // Hidden before the flag is tested, so a visit after the showing leaves them invisible and
  // without a hotspot.
  ghosts->alpha = 0;
  if (room.flag(kFantasmiPalude) > 0) return;
  auto& e = room.ext("fantasmi");
  // The record keeps its defaults, with no text or action; the whole reaction is in onPassingBy.
  e.onView = OnView{};
  e.hideFeedBack = true;
  eng::ObjWeak weak = ghosts;
  e.onPassingBy = [&room, weak] {
    auto g = weak.lock();
    auto* ge = objExt(g);
    if (!ge) return;
    room.play(kSndTensione3);
    // Set before the fade starts, so leaving the room halfway through still counts as the one
    // showing.
    room.setFlag(kFantasmiPalude, 1);
    ge->onPassingBy = nullptr;
    // The record goes too: left behind, it would stay the nearest hotspot and hide the exit bar.
    ge->onView.reset();
    fadeGhosts(room, g);
  };
}

// From the fallen status on, only the sign's text is said. The first reading also sets off the
// drop, and the cinematic lasts until the player has turned fully to the front again.
void signpost(Room& room) {
  room.startCinematicAndPause();
  if (room.getSceneStatus() >= kPaludeFallen) {
    room.sequence().say(kPaludeSign).then([&room] { room.endCinematicAndResume(); });
    return;
  }
  // Recorded before the sequence starts, so a sequence cut short still counts as a drop and the
  // next reading takes the short path.
  room.setSceneStatus(kPaludeFallen);
  room.player().osservaDiSpalleRimani();
  room.sequence()
      .say(kPaludeSign)
      .then([&room] {
        // Timed against the fall started just below: it lasts 600 ms, so at 500 ms the splash
        // begins slightly before the bottle reaches the water.
        room.after(500, [&room] { room.play(kSndSplash); });
        // Runs the hook that giveFall attached in onSceneReady; the name must match in both
        // places.
        room.hotspot("bottigliaCade")->call("cadi");
      })
      .step([&room](Hook next) { room.player().vaiDiFronteTotalmente(next); })
      .then([&room] { room.endCinematicAndResume(); });
}

// The fall into the water; the floating bottle is there from the next visit.
void giveFall(Room& room) {
  const auto& b = room.hotspot("bottigliaCade");
  b->alpha = 0;
  // Dereferenced without a test, so squadY must hold a value before onSceneReady runs. The hook
  // keeps its own copy of the height.
  const float waterY = *room.decl.squadY;
  eng::ObjWeak weak = b;
  // The hook is stored on the bottle itself, so capturing a strong pointer would make the bottle
  // keep itself alive.
  setHook(*b, "cadi", [&room, weak, waterY] {
    auto o = weak.lock();
    if (!o) return;
    o->alpha = 1;
    eng::TweenParams fall;
    fall.time = 600;
    fall.easing = eng::Easing::InQuad;
    fall.set("y", waterY).set("rotation", 90);
    eng::TweenParams sink;
    sink.time = 300;
    // The delay equals the time of the fall, so the fade begins as the bottle lands: 600 ms of
    // falling and 300 ms of sinking, 900 ms in all.
    sink.delay = 600;
    sink.set("alpha", 0);
    room.tween(o, std::move(fall));
    room.tween(o, std::move(sink));
  });
}

// Runs when the net is used on the floating bottle. The item is handed over after a fixed 3 s, not
// on a signal from the close-up, so a change in the close-up's length has to be matched here.
void netBottle(Room& room) {
  room.startCinematicAndPause();
  playNetCloseUp(room, kPaludeCloseUp);
  room.sequence()
      .wait(3000)
      .then([&room] {
        // Item, status and flag change in one step, before the lines are said, so an interrupted
        // talk can't leave one without the others.
        room.give(room.hotspot("bottigliaProclama"));
        room.setSceneStatus(kPaludeNetted);
        room.setFlag(kBottigliaProclamaPresa, 1);
      })
      .say(kPaludeNettedFrom, kPaludeNettedTo)
      .then([&room] { room.endCinematicAndResume(); });
}

void floatingBottle(Room& room) {
  const auto& bottle = room.hotspot("bottigliaProclama");
  // Its row is created at alpha 0, so it has to be shown here.
  bottle->alpha = 1;
  OnView v;
  v.margin = 30;
  v.descr = kPaludeBottleDescr;
  v.animatedAction = "osservaDiSpalle";
  v.itemToUse = kItemRetino;
  v.noGesto = true;
  v.keepItem = true;
  v.wrongItems["any"] = WrongItem{kPaludeBottleWrong, std::nullopt};
  v.onItemUsed = [&room](const std::string&) { netBottle(room); };
  room.creaHotspot(bottle, v);
}

}  // namespace palude

void fillPalude(RoomDecl& d, Room& room) {
  using namespace vg::rows;
  using namespace palude;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY();
  const std::string dir = kSpiaggia;
  room.party({kRedoz}, cy + 100);
  d.canzone = "bosco";
  d.cameraSettings =
      steadyCamera(800, 7, {0, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 1, 1.2f, 1.3f, 1.5f, 1.7f, 2, 3, 0});
  // Two rows share the bottle's picture: "bottigliaCade" starts at cy - 60 for the drop,
  // "bottigliaProclama" lies at cy + 104 for the netting. Both begin invisible.
  d.objs = {
      img(dir + "cielo.png").at(cx, cy).grp(1),
      prop("stelle").at(cx, cy - 60).grp(1),
      img(dir + "foresta1.png").at(cx, cy - 10).grp(2).color(0.5f, 0.5f, 0.5f),
      img(dir + "relitto.png").at(cx + 80, cy + 10).grp(3).xScale(-1).color(0.5f, 0.5f, 0.5f),
      img(dir + "nebbiaGrande.png").at(cx, cy).grp(3).alpha(0.95f),
      img(dir + "erba.png").at(cx, cy + 80).grp(4).animation("swirl").intensity(0.0005f).extra("speed", 2000),
      prop("nebbia").at(cx, cy + 40).grp(4),
      img(dir + "palma.png")
          .at(cx + 150, cy)
          .grp(5)
          .animation("swirl")
          .intensity(0.0005f)
          .extra("speed", 2000),
      img(dir + "palma.png")
          .at(cx - 200, cy)
          .grp(5)
          .xScale(-1)
          .animation("swirl")
          .intensity(0.004f)
          .extra("speed", 5000),
      img(dir + "nebbiaGrande.png").at(cx, cy + 20).grp(5).alpha(0.95f).color(0.8f, 0.7f, 0.4f),
      prop("nebbia").at(cx, cy + 60).grp(6),
      img(dir + "piantaPalude1.png")
          .at(cx - 320, cy + 90)
          .grp(7)
          .animation("swirl")
          .intensity(0.004f)
          .extra("speed", 5000),
      img(dir + "piantaPalude2.png")
          .at(cx + 300, cy + 95)
          .grp(8)
          .animation("swirl")
          .intensity(0.004f)
          .extra("speed", 5000),
      img(dir + "fantasmi.png").at(cx + 200, cy + 20).grp(7).id("fantasmi").alpha(0),
      img(dir + "cartello.png").at(cx - 250, cy + 60).grp(7).id("cartello"),
      img(kPaludeBottleImg).at(cx - 50, cy - 60).grp(7).id("bottigliaCade").alpha(0),
      img(kPaludeBottleImg).at(cx - 50, cy + 104).grp(7).id("bottigliaProclama").alpha(0),
  };
  for (auto& row : netCloseUpRows(cx, cy, kPaludeCloseUp, dir + "retinoneBottiglione.png"))
    d.objs.push_back(std::move(row));

  d.onSceneReady = [&room] {
    room.looppa("palude", 0.5f);
    room.exit(Edge::Left).open();
    room.exit(Edge::Right).open();
    armGhosts(room);
    // The close-up's rows are built with the room, so without this they would show from the start.
    room.getGrp(kPaludeCloseUp)->isVisible = false;
    giveFall(room);
    // Equality, not >=: at status 3 the bottle has been taken and must not come back. The test
    // runs once, at set-up, so a drop during this visit doesn't create the hotspot.
    if (room.getSceneStatus() == kPaludeFallen) floatingBottle(room);
    OnView sign;
    sign.action = [&room] { signpost(room); };
    room.ext("cartello").onView = sign;
  };
}

}  // namespace vg::ep1
