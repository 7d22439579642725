// The inn's dark corner after dinner: a faceless stranger, a few words, a dog's bark, and Redoz
// runs off into the night under the bridge.
#include "engine/display/display.hpp"
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/street.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/foundation/util_color.hpp"
#include "game/runtime/base_scene_helper.hpp"
#include "game/runtime/behaviours.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {
namespace locanda_angolo {

// Runs a one-way scene in three steps: the entrance lines, a walk that passes the "ramingo" spot,
// and the talk that ends in flight. The talk is one sequence that shows the close-up layers, waits
// for a choice, hides them again and passes to flee. The close-up is built with the rest of the
// room and kept invisible through the alpha of its two groups, so showing it needs no loading or
// moving.
constexpr const char* kStranger = "SenzaVolto";
constexpr int kCloseUp = 7, kCloseUpFront = 8;

// Groups 7 and 8 hold just the close-up: the large figure, its candle, lights and smoke. Anything
// added to them appears and vanishes with it, so the room's own scenery belongs in 1 to 6.
std::vector<ObjDef> rows(float cx, float cy, float sy) {
  using namespace vg::rows;
  return {
      img(kSpiaggia + "cielo.png").at(cx, cy).grp(1).id("cielo"),
      img(kCitta + "locandaMuro.png").at(cx, cy).grp(1).id("muro"),
      prop("nebbia").at(cx, cy).grp(2).id("nebbia"),
      img(kCitta + "locandaAngolo.png").at(cx, cy).grp(3).id("angolo"),
      img(kCitta + "barili.png").at(cx + 150, sy - 20).grp(4).id("barili"),
      img(kCitta + "travi.png").at(cx, cy - 80).grp(4).id("travi"),
      effect("candela").at(cx - 100, cy - 10).grp(4).id("candela"),
      img(kCitta + "locandaAngolo2.png").at(cx - 100, cy).grp(4).id("ramingo"),
      warmLight(cx - 100, cy - 10, 5, "luce5"),
      img("lib/img/oggetti/buio.png")
          .at(cx, cy)
          .grp(6)
          .id("buio")
          .alpha(0.5f)
          .scale(1.2f)
          .animation("paleInOut"),
      img(kCitta + "lampadario.png").at(cx + 60, cy - 90).grp(6).id("lampadario"),
      warmLight(cx + 40, cy - 80, 6, "luce6a"),
      warmLight(cx + 80, cy - 80, 6, "luce6b"),
      rect(500, 100).at(cx, sy + 40).grp(6).id("bordoNero").fill("gradient").color(0, 0, 0),
      flickerLight(cx - 40, cy - 40, 6, "lucina6", 0.05f),
      effect("fumo").at(cx, cy).grp(6).id("fumo6"),
      img(kCitta + "senzaVolto.png").at(cx, cy).grp(7).id("senzaVolto"),
      effect("candela").at(cx + 60, cy + 20).grp(7).id("candela7"),
      flickerLight(cx + 60, cy, 8, "lucina8", 0.05f),
      warmLight(cx + 60, cy + 10, 8, "luce8"),
      effect("fumo").at(cx, cy - 40).grp(8).id("fumo8"),
  };
}

// Both groups change together; with one left behind, the close-up's lights and smoke would hang
// over the room without the figure, or the figure would stand without them.
void closeUp(Room& room, float alpha) {
  room.getGrp(kCloseUp)->alpha = alpha;
  room.getGrp(kCloseUpFront)->alpha = alpha;
}

// Redoz runs off, the dog barks, and the last line fades out under the bridge.
void flee(Room& room) {
  room.updateConversation(10456);
  room.behaviours().moveTo(room.currentCharacter, room.hotspot("limitL"), 4, {}, -100);
  // On entry limitR was given kSceneLocandaDopo as its target. It is pointed at the bridge before
  // the fade can begin.
  room.baseSceneHelper().setChangeSceneToIdx(room.hotspot("limitR"), room.sceneIndex(kScenePonteSotto), true);
  room.updateConversation(10457, std::nullopt, [&room] { room.fadeOutToNext(); });
  room.play(kSndCane);
}

void stranger(Room& room) {
  room.ext("ramingo").onPassingBy = nullptr;  // once a visit
  // Stays in force through the talk and into flee, which leaves the room instead of giving control
  // back.
  room.startCinematicAndPause();
  room.sequence()
      .say(10445)
      .then([&room] { closeUp(room, 1); })
      .say(10446, 10449)
      .step([&room](Hook next) {
        Json rows =
            Json::array({{{"labelId", 10450}, {"isExiter", true}}, {{"labelId", 10451}, {"isExiter", true}}});
        room.showConversation(rows, [next](int) { next(); });
      })
      .say(10452, 10454)
      .then([&room] {
        // The close-up goes before Redoz turns, so the turn can be seen in the room.
        closeUp(room, 0);
        room.player().turnR();
      })
      .say(10455)
      .then([&room] { flee(room); });
}

}  // namespace locanda_angolo

void fillLocandaAngolo(RoomDecl& d, Room& room) {
  using namespace locanda_angolo;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY(), sy = cy + 85;
  d.canzone = "spettrale";
  room.party({kRedoz}, sy);
  d.charactersDef =
      std::vector<CharacterPlacement>{facingLeft(kStranger, "chrSenzaVoltoBocca.png", cx - 62, cy - 16)};
  d.cameraSettings = steadyCamera(450, 5, {0.8f, 0.5f, 0.9f, 0.95f, 1, 1, 0, 0});
  d.objs = rows(cx, cy, sy);
  d.onSceneReady = [&room] {
    room.looppa("fuoco", 1);
    // Nothing leads out on the left; flee later uses limitL as a mark to run towards, not as a way
    // out.
    room.exit(Edge::Left).clear();
    // Closed, but the way he came in: the entrance brings him in at the right.
    room.baseSceneHelper().setChangeSceneToIdx(room.hotspot("limitR"), room.sceneIndex(kSceneLocandaDopo),
                                               true);
    setFillColor(room.currentCharacter.get(), Json::array({0.5f, 0.5f, 0.5f}));
    const auto& man = figure(room, kStranger);
    // Moves the stranger from the characters into the close-up group, so closeUp shows and hides
    // him along with the large picture.
    room.getGrp(kCloseUp)->insert(man);
    // The shadow is switched off by itself, so it cannot give him away while the close-up is
    // hidden.
    room.npc(kStranger).shadow->alpha = 0;
    closeUp(room, 0);
    auto& spot = room.ext("ramingo");
    OnView v;
    // Widens the spot by 100, and its feedback is hidden below, so the scene is set off by walking
    // near and not by a visible hotspot.
    v.margin = 100;
    spot.onView = v;
    spot.hideFeedBack = true;
    spot.onPassingBy = [&room] { stranger(room); };
  };
  d.onAfterCharacterEntrance = [&room] {
    room.startCinematicAndPause();
    room.updateConversation(10442, 10444, [&room] { room.endCinematicAndResume(); });
  };
}

}  // namespace vg::ep1
