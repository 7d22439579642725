// The square behind the arches: a flyer, a small plate and a sword to pick up, the rubbish, the
// fountain and the statue.
#include "engine/display/display.hpp"
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/street.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {
namespace piazza {

// The ids trash, statua, abbeveratorio, piattino, spada and volantinoBide are looked up again when
// the scene is ready, so a renamed row needs the same change there or in kPickups.
std::vector<ObjDef> rows(float cx, float cy, float sy) {
  using namespace vg::rows;
  const float q = 0.25f, h = 0.5f;
  // Sword and flyer are floor props with their own picture, 5 px below the feet line on the
  // characters' layer. The lambda captures by reference, which works because it is used only while
  // this list is being built.
  auto floorItem = [&](const char* id, const std::string& file, float x) {
    return prop("pavimento").at(x, sy + 5).grp(5).id(id).extra("fileName", kCitta + file);
  };
  return {
      img(kSpiaggia + "cielo.png").at(cx, cy).grp(1).id("cielo").color(h, h, h),
      prop("stelle").at(cx, cy - 100).grp(1).id("stelle"),
      img(kCitta + "cittaLontana.png").at(cx - 200, cy - 20).grp(2).id("cittaLontana1"),
      img(kCitta + "cittaLontana.png").at(cx + 300, cy - 20).grp(2).id("cittaLontana2"),
      img(kSpiaggia + "cielo2.png").at(cx, cy).grp(2).id("cielo2").color(0.4f, 0, 0).alpha(0.5f),
      img(kCitta + "case.png").at(cx, cy - 20).grp(3).id("case").color(q, q, q),
      img(kCitta + "nebbione.png").at(cx, cy).grp(3).id("nebbione").alpha(0),
      img(kCitta + "ponteGrande.png").at(cx, cy - 30).grp(4).id("ponteGrande"),
      img(kCitta + "lampioni.png").at(cx + 100, sy - 80).grp(5).id("lampioni"),
      img(kCitta + "luciLampioni.png")
          .at(cx + 100, sy - 120)
          .grp(5)
          .id("luciLampioni")
          .blendMode("add")
          .animation("paleInOut"),
      prop("pavimento").at(cx, sy).grp(5).id("pavimento").color(h, h, h),
      img(kCitta + "panchine.png").at(cx + 320, sy - 20).grp(5).id("panchine"),
      img(kCitta + "erba.png").at(cx, sy - 10).grp(5).id("erba").color(q, q, q),
      midges(cx - 300, sy - 60, 1, 5, 3),
      midges(cx, sy - 60, 2, 5, 3),
      midges(cx + 300, sy - 60, 3, 5, 3),
      img(kCitta + "rifiuti.png").at(cx - 200, sy - 20).grp(5).id("trash"),
      img(kItems + "piattinoSmall.png").at(cx - 100, sy).grp(5).id("piattino"),
      floorItem("spada", "spada.png", cx - 300),
      floorItem("volantinoBide", "volantino.png", cx + 180),
      img(kCitta + "fontanella.png").at(cx + 220, cy + 50).grp(5).id("abbeveratorio"),
      img(kCitta + "statua.png").at(cx, cy + 20).grp(6).id("statua").color(h, h, h),
      prop("nebbia").at(cx, cy + 40).grp(6).id("nebbia6"),
      prop("nebbia").at(cx, cy + 60).grp(7).id("nebbia7").scale(2),
      img(kCitta + "piantaScura.png").at(cx - 420, sy + 40).grp(7).id("pianta1").color(0, 0, 0),
      img(kCitta + "piantaScura.png").at(cx + 420, sy + 40).grp(7).id("pianta2").color(0, 0, 0),
      img(kCitta + "lampioniBig.png").at(cx - 250, sy - 40).grp(7).id("lampioniBig"),
      img(kCitta + "luciLampioniBig.png")
          .at(cx - 250, sy - 80)
          .grp(7)
          .id("luciLampioniBig")
          .blendMode("add")
          .animation("paleInOut"),
      midges(cx - 200, sy - 60, 4, 7, 6),
      midges(cx + 200, sy - 60, 5, 7, 6),
  };
}

// One object to pick up: `id` must match a row of the room, and the two numbers are its
// description's first and last lines.
struct Pickup {
  const char* id;
  // Both ends are included, so a single line is written with the same number twice, as for the
  // plate: 10362, 10362.
  int from, to;
};
// Picked up from behind, with their lines; the flyer rustles.
const Pickup kPickups[] = {
    {"volantinoBide", 10365, 10367}, {"piattino", 10362, 10362}, {"spada", 103435, 103439}};

void makePickable(Room& room, const Pickup& p) {
  // When no pickable item is made, the object gets no action, lines or sound, and the function
  // ends before touching its view.
  if (!room.inventory().createPickableItem(room.hotspot(p.id))) return;
  auto& e = room.ext(p.id);
  e.pickupAction = "raccogliDiSpalle";
  // The view is used without a check, relying on createPickableItem having filled it. Moving these
  // lines above that call would break this.
  e.onView->descrFrom = p.from;
  e.onView->descrTo = p.to;
  // The id is a C string, so it is turned into a std::string first; comparing the pointers would
  // test addresses and not the text.
  if (std::string(p.id) == "volantinoBide") e.onItemTaken = [&room] { room.play(kSndPagina); };
}

}  // namespace piazza

void fillPiazza(RoomDecl& d, Room& room) {
  using namespace piazza;
  const auto& m = room.frame();
  // The feet line shared by the player and the rows. With cy = 160 it is 240, the floor items lie
  // at 245 and the big lamp is placed at 200.
  const float cx = m.centerX(), cy = m.centerY(), sy = cy + 80;
  room.party({kRedoz}, sy);
  d.cameraSettings = steadyCamera(800, 5, {0, 0.5f, 0.6f, 0.9f, 1, 1.2f, 1.5f, 0});
  d.objs = rows(cx, cy, sy);
  d.onSceneReady = [&room] {
    room.exit(Edge::Left).open();  // the right edge stays shut
    // The pickups are chosen by their index in kPickups: 0 is the flyer, 1 the plate and 2 the
    // sword, so reordering that table changes which object each call sets up.
    makePickable(room, kPickups[0]);
    OnView trash;
    trash.animatedAction = "osservaDiSpalle";
    // A single line with no cinematic around it, so unlike the statue's talk below it has nothing
    // to resume afterwards.
    trash.action = [&room] { room.updateConversation(10138); };
    room.ext("trash").onView = trash;
    OnView statue;
    statue.action = [&room] {
      room.startCinematicAndPause();
      room.updateConversation(10186, 10191, [&room] { room.endCinematicAndResume(); });
    };
    room.ext("statua").onView = statue;
    room.creaHotspot(room.hotspot("abbeveratorio"), fountainView(room));
    makePickable(room, kPickups[1]);
    makePickable(room, kPickups[2]);
  };
  d.onAfterCharacterEntrance = [&room] {
    if (room.firstTime) room.updateConversation(10114, 10120);
  };
}

}  // namespace vg::ep1
