// The end of the pier: the faceless stranger by the rowing boat, and the departure that closes
// the town act. The ship act has no room in this build, so the departure leads to the outro.
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/maze.hpp"
#include "game/episodes/ep1/village/street.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/foundation/util_color.hpp"
#include "game/runtime/base_scene_helper.hpp"
#include "game/runtime/personaggi.hpp"

namespace vg::ep1 {

namespace molo2 {

// The three sails grow brighter from left to right, 0.25, 0.5 and 0.75. The ids of the sails, the
// rowing boat and caronte are repeated in the bobForEver calls of fillMolo2, so rename them in
// both places.
std::vector<ObjDef> rows(float cx, float cy, float sy) {
  using namespace vg::rows;
  const float h = 0.5f;
  return {
      img(kCitta + "molo0.png").at(cx, cy - 30).grp(1).id("molo0").scale(0.8f),
      rect(1000, 400).at(cx, cy).grp(1).id("velo").color(0, 0, 0, 0.2f),
      img(kCitta + "molo1.png").at(cx, cy + 20).grp(2).id("molo1"),
      prop("sea").at(cx, cy + 50).grp(2).id("sea").extra("fileName", kCitta + "molo2.png").color(h, h, h),
      sprite("velaPiccola.png").at(cx - 150, cy + 10).grp(3).id("vela1").color(0.25f, 0.25f, 0.25f),
      sprite("velaPiccola.png").at(cx + 60, cy + 12).grp(3).id("vela2").color(h, h, h),
      sprite("velaPiccola.png")
          .at(cx + 180, cy + 8)
          .grp(3)
          .id("vela3")
          .color(0.75f, 0.75f, 0.75f)
          .xScale(0.8f),
      img("lib/img/oggetti/luceTonda.png")
          .at(cx - 60, cy - 10)
          .grp(3)
          .id("luce")
          .color(0.8f, 0.5f, 0.2f)
          .alpha(0.75f)
          .animation("paleInOut"),
      img(kCitta + "caronte.png").at(cx + 120, cy + 30).grp(3).id("caronte"),
      prop("nebbia").at(cx, cy + 40).grp(4).id("nebbia"),
      midges(cx - 40, sy - 90, 1, 4, 3),
      sprite("scialuppa.png").at(cx - 190, sy + 10).grp(4).id("scialuppa"),
      img(kCitta + "molo3.png").at(cx, sy + 30).grp(5).id("molo3"),
  };
}

// The steps run strictly in order, and nothing ends the cinematic at the close because the last
// step leaves the room.
void departure(Room& room) {
  room.sequence()
      .say(10546, 10548)
      .then([&room] {
        room.animations().fadeOut(6000);
        room.startCinematic();
      })
      .say(10549, 10550)
      .then([&room] {
        // The right exit gets its target before the view on the next line is performed; in the
        // other order the departure would start without the outro as its destination.
        room.exit(Edge::Right).to(kSceneOutro).closed();
        room.ext("limitR").performOnView();
      });
}

}  // namespace molo2

void fillMolo2(RoomDecl& d, Room& room) {
  using namespace molo2;
  const auto& m = room.frame();
  // The feet line is 75 below the centre, and the stranger and the rowing boat are placed from it,
  // so they keep their distance from the player's feet if it changes.
  const float cx = m.centerX(), cy = m.centerY(), sy = cy + 75;
  room.party({kRedoz}, sy);
  d.charactersDef =
      std::vector<CharacterPlacement>{standing("SenzaVolto", "chrSenzaVolto0.png", cx - 120, sy - 5, -1)};
  d.cameraSettings = steadyCamera(500, 5, {0.05f, 0.2f, 0.25f, 0.3f, 1});
  d.objs = rows(cx, cy, sy);
  d.onSceneReady = [&room] {
    for (SoundId s : {kSndOnde, kSndGabbiani, kSndSchizzi}) room.looppa(s.str(), 0.5f);
    // The player is tinted darker than the stranger, who gets 0.75 below, so the stranger stands
    // out against the night.
    setFillColor(room.currentCharacter.get(), Json::array({0.5f, 0.5f, 0.5f}));
    const auto& stranger = room.characters.at("SenzaVolto");
    setFillColor(stranger.get(), Json::array({0.75f, 0.75f, 0.75f}));
    // Not a hotspot: only the right bound of the walk, so Redoz stops in front of him.
    room.oi["SenzaVolto"] = stranger;
    ensureObjExt(*stranger).limitForWalkerMax = true;
    // The ids in one call share the same two numbers, so the sails, caronte and the boat need a
    // call each to move differently. All of them must already exist in the room.
    bobForEver(room, {"vela1", "vela2", "vela3"}, 3000, 2);
    bobForEver(room, {"caronte"}, 6000, 2);
    bobForEver(room, {"scialuppa"}, 3000, 4);
  };
  // The departure waits for the entrance to finish and then starts by itself, at every visit; the
  // player does not have to click anything.
  d.onAfterCharacterEntrance = [&room] { departure(room); };
}

}  // namespace vg::ep1
