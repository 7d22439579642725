// The clifftop at night: camera, far scenery and the cliff's own rows, shared by the rooms built on it.
#include <string>

#include "engine/display/display.hpp"
#include "game/episodes/ep1/outskirts/outskirts_rooms.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace scogliera_base {

// A distant flock crossing the sky and climbing, for ever.
eng::TweenParams scoglieraFlock(float toX, float toY, double ms, double delay) {
  // The tween holds just the end point; the flight starts wherever the row was placed with at().
  // The first flock goes from cx - 500 to cx + 500 in 15000 ms, about 67 px a second, while the
  // second takes 11000 ms and overtakes at about 91. Start and end heights are 50 px apart for the
  // three flocks, so their paths stay parallel.
  eng::TweenParams p;
  p.time = ms;
  p.delay = delay;
  p.iterations = -1;
  p.set("x", toX).set("y", toY);
  return p;
}

}  // namespace scogliera_base

// Each name serves twice in the loop below, as the picture's file name and as the row's id, so
// renaming one means renaming the file and whatever looks the row up. The order decides the place
// in the pile, from left to right.
const char* const kScoglieraBones[6] = {"osso_scapola",  "osso_radio",     "osso_femore",
                                        "osso_calcagno", "osso_clavicola", "osso_rotula"};

// Assigns d.objs outright, so a room built on the cliff must add its own rows after this call or
// they are lost.
void fillScoglieraBase(RoomDecl& d, Room& room) {
  using namespace vg::rows;
  using namespace scogliera_base;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY();
  // The ground line. The characters and the things lying on the clifftop are placed from it, so
  // they move together when it changes.
  const float feet = cy + 80;
  const std::string spiaggia = "lib/img/scenes/tarnholm/spiaggia/";
  const std::string scogliera = "lib/img/scenes/tarnholm/scogliera/";
  d.squadY = feet;
  // The sixth speed is 1 and the characters stand on layer 6. The shore and swamp cameras pair the
  // two in the same way, so keep them in step when adding a layer below the characters.
  d.cameraSettings = steadyCamera(800, 6, {0, 0.1f, 0, 0.2f, 0.7f, 1, 1.2f, 1.3f, 1.5f, 1.7f, 2, 3, 0});
  d.objs = {
      img(spiaggia + "cielo.png").at(cx, cy).grp(1),
      prop("stelle").at(cx, cy - 50).grp(1).id("stelle"),
      img(spiaggia + "luna.png").at(cx + 120, cy - 60).grp(1).id("luna"),
      sprite("gabbianiLontani.png", "go")
          .at(cx - 500, cy - 40)
          .grp(2)
          .id("gabbianiLontani1")
          .transition(scoglieraFlock(cx + 500, cy - 90, 15000, 0)),
      sprite("gabbianiLontani.png", "go2")
          .at(cx - 500, cy - 20)
          .grp(2)
          .id("gabbianiLontani2")
          .transition(scoglieraFlock(cx + 500, cy - 70, 11000, 500)),
      sprite("gabbianiLontani.png", "go3")
          .at(cx - 500, cy - 60)
          .grp(2)
          .id("gabbianiLontani3")
          .transition(scoglieraFlock(cx + 500, cy - 110, 15000, 1000)),
      img(spiaggia + "paeseLontano.png").at(cx - 120, cy + 20).grp(2),
      img(spiaggia + "paeseLontano2.png").at(cx + 160, cy + 25).grp(2),
      prop("sea").at(cx, cy + 50).grp(2).id("mare").h(100).extra("fileName", spiaggia + "faroPiccoloBg1.png"),
      prop("raggiLuce").at(cx, cy - 40).grp(3).color(0.8f, 0.9f, 1).alpha(0.2f).scale(1.5f).method("stop"),
      // The clifftop.
      img(scogliera + "cielo2.png").at(cx, cy).grp(4).id("cielo"),
      img(scogliera + "luceFaro.png").at(cx + 250, cy + 10).grp(4).id("luceFaro"),
      img(scogliera + "scogliera.png").at(cx, cy + 70).grp(5),
      invisibleItem(60).at(cx + 300, feet).grp(6).id("scogliera"),
      img(scogliera + "carcassa.png").at(cx - 250, feet - 5).grp(6).id("carcassa"),
      sprite("gabbiano.png", "stay").at(cx - 275, feet - 15).grp(6).id("gabbiano1"),
      sprite("gabbiano.png", "eat").at(cx - 225, feet - 12).grp(6).id("gabbiano2").xScale(-1),
      img(scogliera + "ossa.png").at(cx + 220, feet - 5).grp(6).id("ossa"),
      sprite("cacca.png", "stay").at(cx, feet - 30).grp(6).id("cacca").alpha(0),
      img(scogliera + "gabbianoBig.png").at(cx, cy).grp(12).id("gabbianoBig").alpha(0),
  };
  // The bones lie in the pile, out of sight until one is chosen.
  float dx = -15;
  // dx runs -15, -9, -3, 3, 9, 15, which centres the six bones on cx + 220, the middle of the
  // "ossa" picture.
  for (const char* bone : kScoglieraBones) {
    d.objs.push_back(img(scogliera + bone + ".png").at(cx + 220 + dx, feet - 8).grp(6).id(bone).alpha(0));
    dx += 6;
  }
}

}  // namespace vg::ep1
