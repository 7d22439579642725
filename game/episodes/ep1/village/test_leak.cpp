// Two bare rooms for leak hunting: nothing leads to them; open them with --room.
#include "engine/anim/transitions.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace test_leak {

// A slow bob of `px` pixels and back, for ever.
eng::TweenParams bob(float px) {
  // Shared by the two sails and the ferryman's row in the second room, which differ in the
  // distance alone: 1 px for the sails, 2 px for the other.
  eng::TweenParams p;
  p.time = 3000;
  p.iterations = -1;
  // The value is an offset from where the object stands, not a screen position. With 2 px, a row
  // placed at cy + 100 therefore bobs around its own place instead of flying to y = 2.
  p.delta = true;
  p.easing = eng::Easing::ContinuousLoop;
  p.set("y", px);
  return p;
}

}  // namespace test_leak

// The smallest room that still has a playable character: Redoz as the party, a camera and one sky
// image.
void fillTestLeak1(RoomDecl& d, Room& room) {
  using namespace vg::rows;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY();
  room.party({kRedoz}, cy + 80);
  CameraSettings cs;
  cs.parallaxW = 800;
  // The characters share group 1 with the sky, the one group the row list fills.
  cs.charactersGrp = 1;
  cs.noTremolio = true;
  cs.layersSpeed = {1, 2, 3, 4, 5};
  d.cameraSettings = cs;
  d.objs = {img("lib/img/scenes/tarnholm/spiaggia/cielo.png").at(cx, cy).grp(1).id("cielo")};
}

// A fuller room than the first, with endless tweens, animated props and effects running together,
// so these too are created and torn down with it.
void fillTestLeak2(RoomDecl& d, Room& room) {
  using namespace vg::rows;
  using namespace test_leak;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY();
  const std::string nave = "lib/img/scenes/tarnholm/nave/";
  // The ground line is given directly, since no party is declared here.
  d.squadY = cy + 75;
  CameraSettings cs;
  cs.parallaxW = 500;
  cs.charactersGrp = 2;
  // Three speeds for the three groups in use: the sea and sky in 1 stand still, the boat in 2
  // barely moves and the darkness in 3 moves most.
  cs.layersSpeed = {0, 0.05f, 1.2f};
  d.cameraSettings = cs;
  d.entrance = Entrance::WalkIn;
  d.objs = {
      img(nave + "mare.png").at(cx, cy - 20).grp(1).id("mare"),
      effect("stelle").at(cx, cy - 60).grp(1).id("stelle"),
      img(nave + "luna.png").at(cx + 120, cy - 60).grp(1).id("luna"),
      prop("sea")
          .at(cx, cy + 40)
          .grp(1)
          .id("mareRiflesso")
          .extra("fileName", nave + "mareRiflesso.png")
          .color(0.5f, 0.5f, 0.5f),
      prop("nebbia").at(cx, cy).grp(1).id("nebbia1"),
      sprite("vela.png").at(cx - 80, cy + 20).grp(2).id("vela").color(0.47f, 0.47f, 0.47f).transition(bob(1)),
      sprite("velaPiccola.png")
          .at(cx + 60, cy + 10)
          .grp(2)
          .id("velaPiccola")
          .color(0.8f, 0.8f, 0.8f)
          .transition(bob(1)),
      img("lib/img/oggetti/luceTonda.png")
          .at(cx - 80, cy + 5)
          .grp(2)
          .id("luce")
          .color(1, 0.6f, 0.2f)
          .alpha(0.75f)
          .animation("paleInOut"),
      img(nave + "caronteBack.png")
          .at(cx, cy + 100)
          .grp(2)
          .id("caronte")
          .color(0.7f, 0.7f, 0.7f)
          .anchorY(1)
          .transition(bob(2)),
      prop("nebbia").at(cx, cy + 40).grp(2).id("nebbia2"),
      img(nave + "buio.png").at(cx, cy).grp(3).id("buio").alpha(0.5f).xScale(1.8f),
  };
  // Keeps the room in its cinematic state from the moment it is ready, and nothing here ends it.
  d.onSceneReady = [&room] { room.keepCinematic(); };
}

}  // namespace vg::ep1
