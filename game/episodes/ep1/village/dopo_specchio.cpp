// The street after the mirror: the ghost sailor stands in it unseen until the raised mirror shows
// him; then he speaks, glides off to the right and the way into the ghost maze opens.
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/maze.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/foundation/ui_kit.hpp"
#include "game/foundation/util_color.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/goals.hpp"
#include "game/runtime/personaggi.hpp"

namespace vg::ep1 {

namespace dopoSpecchio {

constexpr int kMirrorButton = 2;

// `sy` is the feet line and the group number is the depth layer. The plants and fog sheets are
// numbered after their layer, which is why there is no `pianta2`. The two invisible items are the
// hotspots: one at the centre, where the ghost stands, and the hint spot 280 to its right.
std::vector<ObjDef> rows(float cx, float cy, float sy) {
  using namespace vg::rows;
  const float h = 0.5f, q = 0.25f;
  return {
      img(kCitta + "molo0.png").at(cx, cy - 20).grp(1).id("molo0").xScale(1.2f).color(0.15f, 0.1f, 0.1f),
      img(kCitta + "case.png").at(cx, cy - 30).grp(1).id("case"),
      img(kCitta + "casa.png").at(cx - 200, cy).grp(2).id("casa1"),
      img(kCitta + "casa.png").at(cx + 200, cy).grp(2).id("casa2"),
      prop("pavimento").at(cx, sy).grp(2).id("pavimento").color(q, q, q),
      img(kCitta + "erba.png").at(cx, sy - 10).grp(2).id("erba").color(h, h, h),
      img(kCitta + "barili.png").at(cx + 120, sy - 15).grp(2).id("barili").color(h, h, h),
      img(kCitta + "piantaScura.png").at(cx - 260, sy - 20).grp(1).id("pianta1"),
      img(kCitta + "piantaScura.png").at(cx + 240, sy + 20).grp(3).id("pianta3"),
      img(kCitta + "piantaScura.png").at(cx - 100, sy + 40).grp(4).id("pianta4"),
      prop("nebbia").at(cx, cy + 20).grp(1).id("nebbia1"),
      prop("nebbia").at(cx, cy + 40).grp(2).id("nebbia2"),
      prop("nebbia").at(cx, cy + 60).grp(4).id("nebbia4").scale(2),
      invisibleItem(50).at(cx, sy - 40).grp(2).id("FantasmaMarinaioHS"),
      invisibleItem(50).at(cx + 280, sy - 40).grp(2).id("hintHS"),
  };
}

void reveal(Room& room) {
  room.play(kSndTensione1);
  room.startCinematicAndPause();
  room.updateConversation(10516, std::nullopt, [&room] {
    room.exit(Edge::Right).open();
    room.ext("hintHS").setDone();
    room.ext("FantasmaMarinaioHS").setDone();
    // Control returns before the glide starts, so the player can walk while the ghost leaves.
    room.endCinematicAndResume();
    const auto& ghost = room.characters.at("FantasmaMarinaio");
    eng::TweenParams glide;
    glide.time = 5000;
    // He starts at the centre, so this is 300 to the right in 5 seconds, or 60 a second.
    glide.set("x", room.frame().centerX() + 300);
    // The tween's callback holds the ghost weakly and so does not keep him alive; if he is gone at
    // the end, the fade is skipped.
    eng::ObjWeak w = ghost;
    glide.onComplete = [w] {
      if (auto g = w.lock()) g->call("fadeOut");
    };
    room.tween(ghost, glide);
  });
}

// Needs the finished scene, since it looks up hotspots, the current character and the camera. That
// is why it runs from onSceneReady and not while the room is being declared.
void setUp(Room& room) {
  mirrorGhost(room, [&room] { reveal(room); });
  room.keepCinematic();
  OnView hint;
  hint.action = [&room] {
    // The tutorial's condition is worked out at each viewing: it is true only while no special
    // item has been used in this room.
    room.showTutorial("specchio", !room.specialItemUsed, kMirrorButton);
    room.updateConversation(10515);
  };
  room.ext("hintHS").onView = hint;
  OnView spot;
  spot.action = [&room] {
    room.startCinematicAndPause();
    room.updateConversation(10514, std::nullopt, [&room] { room.endCinematicAndResume(); });
  };
  room.ext("FantasmaMarinaioHS").onView = spot;
  // fillDopoSpecchio asks for no entrance, so the player is placed here, 200 left of the ghost.
  room.currentCharacter->x = room.frame().centerX() - 200;
  room.camera().left();
  room.startCinematicAndPause();
  room.updateConversation(10509, 10513, [&room] {
    room.endCinematicAndResume();
    // The goal is added after the opening lines, so it does not turn up before they have explained
    // it.
    room.goals().add(8502);
  });
  // The same half brightness as the grass and the barrels, so that he fits the night street.
  setFillColor(room.currentCharacter.get(), Json::array({0.5f, 0.5f, 0.5f}));
  room.player().lookIt(*room.hotspot("hintHS"));
}

}  // namespace dopoSpecchio

// The feet line is 80 below the centre and the ghost stands 15 above it, a little behind the
// player. The characters are on layer 2, whose speed is 1; layer 1 moves slower and layers 3 and 4
// faster, which gives the depth.
void fillDopoSpecchio(RoomDecl& d, Room& room) {
  using namespace dopoSpecchio;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY(), sy = cy + 80;
  room.party({kRedoz}, sy, Entrance::None);
  d.charactersDef = std::vector<CharacterPlacement>{standing("FantasmaMarinaio", "", cx, sy - 15, 1)};
  d.cameraSettings = steadyCamera(600, 2, {0.9f, 1, 1.2f, 1.3f, 1.8f, 2, 0});
  d.objs = rows(cx, cy, sy);
  d.onSceneReady = [&room] { setUp(room); };
}

}  // namespace vg::ep1
