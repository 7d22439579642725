// The beach below the lighthouse: the view of the lighthouse and its sweeping beam; after dinner the
// town-map signpost.
#include "engine/display/display.hpp"
#include "game/episodes/ep1/outskirts/outskirts_rooms.hpp"
#include "game/episodes/ep1/outskirts/shore.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace spiaggia2 {

// There and back for ever, `ms` each way.
eng::TweenParams backAndForth(double ms) {
  // One ContinuousLoop iteration covers the way out and the way back, so the time is doubled: 1500
  // ms each way makes a 3000 ms iteration.
  eng::TweenParams p;
  p.time = 2 * ms;
  p.iterations = -1;
  p.easing = eng::Easing::ContinuousLoop;
  return p;
}

std::vector<ObjDef> spiaggia2Rows(float cx, float cy, float sy, int chars) {
  using namespace vg::rows;
  eng::TweenParams rock = backAndForth(1500);
  // As a delta, the rocking is added to the ship's own place: it sways from cy + 5 to cy + 6 and
  // turns by half a degree. Without it, y = 1 would be a position in the room.
  rock.delta = true;
  rock.set("rotation", 0.5f).set("y", 1);
  std::vector<ObjDef> r = {
      img(kSpiaggia + "cielo.png").at(cx, cy).grp(1).id("cieloSfondo"),
      img(kSpiaggia + "cielo2.png").at(cx, cy).grp(1).id("cielo"),
      prop("stelle").at(cx, cy - 100).grp(1).id("stelle"),
      img(kSpiaggia + "luna.png").at(cx + 150, cy - 120).grp(1).id("luna"),
  };
  for (auto& g : distantSeagulls(cx, cy, 1)) r.push_back(std::move(g));
  // "luce" starts at 40 degrees, which is one end of the sweep startLight gives it. The lighthouse
  // is looked at through "faroHS", an invisible item 80 px to the right of the tower picture, so
  // moving the tower means moving both. The signpost stands on the characters' layer.
  std::vector<ObjDef> rest = {
      prop("sea").at(cx, cy + 10).grp(2).id("mare").h(100).extra("fileName", kCitta + "faroPiccoloBg1.png"),
      img(kCitta + "faro.png").at(cx - 100, cy - 40).grp(2).id("faro"),
      img(kCitta + "luce.png").at(cx - 100, cy - 90).grp(2).id("luce").rotation(40).scale(1.1f),
      invisibleItem(100).at(cx - 20, cy - 20).grp(2).id("faroHS"),
      prop("nebbia").at(cx, cy).grp(2).id("nebbia1"),
      img(kSpiaggia + "scogliera1.png").at(cx - 300, cy).grp(3).id("scogliera1"),
      img(kSpiaggia + "scogliera2.png").at(cx + 320, cy).grp(3).id("scogliera2"),
      img(kCitta + "paese.png").at(cx + 150, cy - 20).grp(3).id("paese"),
      img(kCitta + "nave1.png").at(cx + 50, cy + 5).grp(3).id("nave").transition(rock),
      img(kSpiaggia + "palma.png").at(cx + 280, sy - 60).grp(4).id("palma"),
      img(kSpiaggia + "piante.png").at(cx - 180, sy).grp(4).id("piante1"),
      img(kSpiaggia + "piante2.png").at(cx + 200, sy + 5).grp(4).id("piante2"),
      swirling(img(kSpiaggia + "erba1.png").at(cx - 250, sy + 10).grp(4).id("erba1"), 0.001f, 2000),
      prop("lucciole").at(cx, cy).grp(5).id("lucciole1"),
      swirling(img(kSpiaggia + "felce.png").at(cx - 100, sy + 20).grp(5).id("felce"), 0.004f, 5000),
      swirling(img(kSpiaggia + "felce2.png").at(cx + 160, sy + 20).grp(5).id("felce2"), 0.003f, 4000),
      swirling(img(kSpiaggia + "erba5.png").at(cx + 40, sy + 15).grp(5).id("erba5"), 0.002f, 2000),
      prop("nebbia").at(cx, cy + 40).grp(6).id("nebbia2"),
      swirling(img(kSpiaggia + "erba2.png").at(cx + 120, sy + 30).grp(6).id("erba2"), 0.002f, 1000),
      swirling(img(kSpiaggia + "erba3.png").at(cx - 30, sy + 40).grp(7).id("erba3"), 0.005f, 5000),
      swirling(img(kSpiaggia + "felce3.png").at(cx - 320, sy + 40).grp(7).id("felce3"), 0.004f, 3000),
      prop("lucciole").at(cx, cy).grp(8).id("lucciole2").scale(2).extra("howMany", 10),
      swirling(img(kSpiaggia + "erba6.png").at(cx - 200, sy + 45).grp(8).id("erba6"), 0.003f, 4000),
      swirling(img(kSpiaggia + "erba4.png").at(cx + 300, sy + 50).grp(9).id("erba4"), 0.003f, 3000),
      swirling(img(kSpiaggia + "erba7.png").at(cx - 120, sy + 60).grp(9).id("erba7"), 0.001f, 1000),
      prop("lucciole").at(cx, cy).grp(10).id("lucciole3").scale(4).extra("howMany", 6),
      prop("mappaCitta").at(cx + 250, sy - 40).grp(chars).id("mappaCitta"),
  };
  for (auto& x : rest) r.push_back(std::move(x));
  return r;
}

// The beam sweeps, the tower darkens and lights up again, the sky slowly turns from red to green.
void startLight(Room& room) {
  const auto& luce = room.hotspot("luce");
  // Additive blending makes the beam brighten what lies behind it instead of covering it.
  luce->blendMode = eng::BlendMode::Add;
  // Puts the pivot close to the top of the picture, so the beam swings around its lamp end rather
  // than its middle.
  luce->anchorY = 0.086f;
  auto p = backAndForth(12000);
  // There is no delta here, so -40 is the angle to reach. From the row's 40 degrees the beam
  // sweeps 80 in 12 s and takes another 12 s to return.
  p.set("rotation", -40);
  room.tween(luce, std::move(p));
  // A full dimming of the tower takes 16 s against 24 s for the beam, so the two fall back into
  // step every 48 s.
  auto q = backAndForth(8000);
  q.set("fill.r", 0.1f).set("fill.g", 0.2f).set("fill.b", 0.2f);
  colorTween(room, room.hotspot("faro"), q);
  startSkyCycle(room, 0.2f, 100000);
}

}  // namespace spiaggia2

void fillSpiaggia2(RoomDecl& d, Room& room) {
  using namespace spiaggia2;
  const auto& m = room.frame();
  shoreDecl(d, room, {0, 0.1f, 0.7f, 1, 1.2f, 1.3f, 1.5f, 1.7f, 2, 3, 0});
  shoreMusic(d, room, "tribale");
  // squadY and the characters' layer come from shoreDecl above, so that call must stay first.
  d.objs = spiaggia2Rows(m.centerX(), m.centerY(), *d.squadY, d.cameraSettings->charactersGrp);
  d.onSceneReady = [&room] {
    openShore(room, kSceneSpiaggia, kSceneFaro);
    startLight(room);
    // A plain record, not a saved hotspot: the lighthouse can be looked at any number of times.
    OnView v;
    v.animatedAction = "osservaDiSpalle";
    v.action = [&room] { room.updateConversation(10077, 10079); };
    v.wrongItems["any"] = WrongItem{10080, std::nullopt};
    room.ext("faroHS").onView = v;
  };
  d.onAfterCharacterEntrance = [] {};
  d.conversationCallback = [&room](int lineId, const std::string&) {
    // 10078 lies between 10077 and 10079, the pair passed when the lighthouse is looked at, so the
    // sound falls in the middle of that talk. Renumbering those lines means changing this one too.
    if (lineId == 10078) room.play(kSndBadumts);
  };
}

}  // namespace vg::ep1
