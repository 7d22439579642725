// The alley street: the first street of the north village. A dark alley with the voodoo shop's
// sign opens once Redoz is cursed, and the pirate woman talks.
#include "engine/display/display.hpp"
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/north.hpp"
#include "game/episodes/ep1/village/street.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {
namespace via_vicolo {

// Lists the objects from the sky in group 1 to the fog in group 5, with midges and lamps added at
// 7. The set-up below finds "vicolo", "cartello" and "fuoco2" by id.
std::vector<ObjDef> rows(float cx, float cy, float sy) {
  using namespace vg::rows;
  // Tints that darken with distance: far houses at a quarter, nearer things at half brightness.
  const float q = 0.25f, h = 0.5f;
  // The alley mouth's glow: blue, and purple once the shop's fire burns.
  auto glow = [&](const char* id, float r, float g, float b) {
    // Both glows take the same place, size and pulse and differ in id and colour. Showing "fuoco2"
    // thus lays purple over the blue, which is never hidden here.
    return img(kOggetti + "luceTonda.png")
        .at(cx - 50, cy + 50)
        .grp(2)
        .id(id)
        .color(r, g, b)
        .alpha(0.35f)
        .animation("paleInOut")
        .extra("time", 2000);
  };
  std::vector<ObjDef> r = {
      img(kSpiaggia + "cielo.png").at(cx, cy).grp(1).id("cielo").color(0.1f, 0.1f, 0.1f),
      img(kCitta + "caseLontane.png").at(cx, cy - 40).grp(2).id("caseLontane").color(q, q, q),
      img(kCitta + "nebbione.png").at(cx, cy).grp(2).id("nebbione").color(0, 0, 0),
      glow("fuoco1", 0.5f, 0.7f, 0.9f),
      glow("fuoco2", 0.8f, 0.5f, 0.9f),
      img(kCitta + "casaFinestre.png").at(cx - 220, cy - 30).grp(3).id("casaRetro1").color(h, h, h),
      img(kCitta + "casaFinestre.png")
          .at(cx + 220, cy - 30)
          .grp(3)
          .id("casaRetro2")
          .color(h, h, h)
          .xScale(-1),
      img(kCitta + "vasi.png").at(cx + 120, sy - 30).grp(3).id("vasi").color(h, h, h),
      prop("pavimento").at(cx, sy).grp(3).id("pavimento").extra("fileName", kCitta + "pavimentoScale1.png"),
      img(kCitta + "erba.png").at(cx, sy - 19).grp(3).id("erba").color(h, h, h),
      img(kCitta + "cartelloVoodoo.png").at(cx - 100, cy - 40).grp(3).id("cartello"),
      invisibleItem(100).at(cx, cy - 50).grp(3).id("vicolo"),
      img(kCitta + "pianta.png").at(cx - 300, sy - 40).grp(4).id("pianta"),
      img(kCitta + "casaFinestre.png").at(cx + 330, cy - 20).grp(4).id("casa"),
      prop("nebbia").at(cx, cy + 20).grp(4).id("nebbia4"),
      invisibleItem(50).at(cx + 240, sy - 10).grp(4).id("PiratessaHS"),
      prop("nebbia").at(cx, cy + 60).grp(5).id("nebbia5").scale(2),
      midges(cx - 250, sy - 60, 1, 7, 6),
      midges(cx + 250, sy - 60, 2, 7, 6),
  };
  // The lamps are taken by reference so that the move really empties the temporary list instead of
  // copying from it.
  for (auto& lamp : streetLamps("lampioniBig", cx - 100, sy - 40, 7)) r.push_back(std::move(lamp));
  return r;
}

// The alley by the curse: a look before it, a one-time scene on the first cursed visit, then a way in.
void setUpAlley(Room& room) {
  const int curse = room.flag(kMaledetto);
  if (curse != 1 && curse != 2) {
    OnView v;
    v.animatedAction = "osservaDiSpalle";
    v.descr = 102392;
    room.ext("vicolo").onView = v;
    return;
  }
  // From the second cursed visit on, the alley itself is the exit and no lines are played.
  if (room.flag(kVicoloVisited) == 1) {
    room.exit("vicolo").to(kSceneVicolo).fading();
    return;
  }
  // Written now: leaving without the scene still finds the plain way in next time.
  room.setFlag(kVicoloVisited, 1);
  OnView v;
  v.animatedAction = "osservaDiSpalle";
  v.action = [&room] {
    room.updateConversation(102393, std::nullopt, [&room] {
      room.exit(Edge::Right).to(kSceneVicolo);
      room.ext("limitR").performOnView();
    });
  };
  room.ext("vicolo").onView = v;
}

}  // namespace via_vicolo

// Declares the street and leaves the work on live objects to onSceneReady, where the edges are
// opened before setUpAlley prepares the scene that may redirect the right one.
void fillViaVicolo(RoomDecl& d, Room& room) {
  using namespace via_vicolo;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY(), sy = cy + 70;
  d.canzone = "villaggio2";
  room.party({kRedoz}, sy);
  d.charactersDef =
      std::vector<CharacterPlacement>{facingLeft("Piratessa", "chrPiratessa.png", cx + 240, sy + 5)};
  d.cameraSettings = steadyCamera(700, 4, {0, 0.8f, 0.95f, 1, 1.05f, 1.2f, 1.3f, 1.8f, 0});
  d.objs = rows(cx, cy, sy);
  d.onSceneReady = [&room] {
    room.exit(Edge::Left).open();
    room.exit(Edge::Right).open();
    // Her talk runs from 100432 to 100437 and her wrong-item lines follow directly, 100438 to
    // 100440, so a line added to the talk would run into them.
    setUpPiratessa(room, {.pose = 3,
                          .grey = false,
                          .stepX = -50,
                          .talkFrom = 100432,
                          .talkTo = 100437,
                          .wrongFrom = 100438,
                          .wrongTo = 100440});
    setUpAlley(room);
    OnView sign;
    sign.animatedAction = "osservaDiSpalle";
    sign.descr = 102391;
    room.ext("cartello").onView = sign;
    // The purple glow shows once the shop has been visited. This is read at scene set-up, so a
    // change of the flag appears on the next entry.
    room.hotspot("fuoco2")->isVisible = room.flag(kNegozioVisited) == 1;
  };
}

}  // namespace vg::ep1
