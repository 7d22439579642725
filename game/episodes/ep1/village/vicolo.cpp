// The dark alley behind the alley street: the voodoo shop's door, a hand-held videogame on the
// ground, and the word said once the shop has lifted the curse.
#include "engine/display/display.hpp"
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/street.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/foundation/game_progress.hpp"
#include "game/foundation/util_color.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {
namespace vicolo {

// Offsets start from the frame centre, or from sy for what stands on the ground. The ids matter:
// fillVicolo looks up porta, buio, fuoco2 and videogames by these exact strings.
std::vector<ObjDef> rows(float cx, float cy, float sy) {
  using namespace vg::rows;
  // Half grey on all three channels, a tint that darkens the art it is applied to.
  const float h = 0.5f;
  return {
      img(kSpiaggia + "cielo.png").at(cx, cy).grp(1).id("cielo").color(0, 0, 0),
      paleRays(cx, cy - 120, 5),
      prop("nebbia").at(cx, cy).grp(2).id("nebbia"),
      img(kCitta + "portaShop.png").at(cx + 100, cy - 10).grp(3).id("portaShop"),
      img(kCitta + "pianta.png").at(cx - 160, sy - 40).grp(3).id("pianta").color(h, h, h),
      prop("pavimento").at(cx, sy).grp(3).id("pavimento").color(0.5f, 0.5f, 0.56f).scale(0.5f),
      roundLight(cx - 120, cy - 40, 3, "luce1", 1000).scale(1.5f).color(0.5f, 0.7f, 0.9f).alpha(0.3f),
      roundLight(cx + 160, cy - 60, 3, "luce2", 1000).scale(1.8f).color(0.5f, 0.7f, 0.9f).alpha(0.3f),
      roundLight(cx + 100, cy, 3, "fuoco2", 1000).scale(1.8f).color(0.8f, 0.5f, 0.9f).alpha(0.5f),
      img(kSpiaggia + "videogames.png").at(cx, cy + 30).grp(3).id("videogames"),
      img("lib/img/oggetti/buio.png")
          .at(cx - 100, cy + 50)
          .grp(5)
          .id("buio")
          .alpha(0.5f)
          .scale(1.2f)
          .animation("paleInOut")
          .extra("time", 1000),
      invisibleItem(50).at(cx + 90, cy + 20).grp(5).id("porta"),
      img(kCitta + "carretto.png").at(cx - 260, sy - 10).grp(6).id("carretto").color(h, h, h),
      img(kCitta + "balle.png").at(cx + 250, sy).grp(6).id("balle").color(h, h, h),
      img(kCitta + "colonne.png").at(cx, cy).grp(7).id("colonne").scale(1.2f).color(h, h, h),
      rect(500, 140).at(cx, sy + 60).grp(7).id("bordoNero").fill("gradient").color(0, 0, 0),
  };
}

// The curse's lifting, told once the player is back in the alley.
void acknowledge(Room& room) {
  // Moves the flag on from 1 before the talk starts, so both tests for 1 in fillVicolo fail on the
  // next visit and the scene is not replayed.
  room.setFlag(kMaledettoDone, 2);
  room.updateConversation(102417, 102420, [&room] { room.endCinematicAndResume(); });
}

}  // namespace vicolo

// Fills the declaration and leaves two callbacks for later. Both hold room by reference, so the
// room has to outlive them. The first prepares exits and objects, the second starts the talk.
void fillVicolo(RoomDecl& d, Room& room) {
  using namespace vicolo;
  const auto& m = room.frame();
  // The ground line lies 47 below the centre, and the party and the standing props share it.
  const float cx = m.centerX(), cy = m.centerY(), sy = cy + 47;
  d.canzone = "villaggio2";
  room.party({kRedoz}, sy);
  d.cameraSettings = steadyCamera(450, 5, {0.8f, 0.5f, 0.9f, 0.95f, 1, 1.2f, 1.5f, 0});
  d.objs = rows(cx, cy, sy);
  d.onSceneReady = [&room] {
    // No target at all: coming back from the shop, the entrance must find the door.
    room.exit(Edge::Right).clear();
    room.exit(Edge::Left).to(kSceneViaVicolo);
    room.exit("porta").to(kSceneNegozio).fading();
    // The door is heard only when the player has just come out of the shop.
    if (room.gameProgress().prevSceneIdx() == room.sceneIndex(kSceneNegozio)) room.play(kSndPorta, 0.3f);
    // Must test the same value as the entrance callback below: the cinematic held here is ended by
    // acknowledge, once its conversation is over.
    if (room.flag(kMaledettoDone) == 1) {
      room.keepCinematic();
      room.animations().fadeIn(3000);
    }
    // Same half grey as the scenery's tint, so the character does not look brighter than the
    // alley.
    setFillColor(room.currentCharacter.get(), Json::array({0.5f, 0.5f, 0.5f}));
    // Additive blending can only lighten: black pixels of this image leave what is behind them
    // unchanged.
    room.hotspot("buio")->blendMode = eng::BlendMode::Add;
    // rows creates this light unconditionally, so the lookup finds it; it shows only while the
    // flag is exactly 1.
    room.hotspot("fuoco2")->isVisible = room.flag(kNegozioVisited) == 1;
    if (room.inventory().createPickableItem(room.hotspot("videogames"))) {
      auto& e = room.ext("videogames");
      e.pickupAction = "raccogliDiSpalle";
      e.onView->descrFrom = 102545;
      e.onView->descrTo = 102546;
    }
  };
  d.onAfterCharacterEntrance = [&room] {
    if (room.flag(kMaledettoDone) == 1) acknowledge(room);
  };
}

}  // namespace vg::ep1
