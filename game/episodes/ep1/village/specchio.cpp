// The mirror: Redoz looks into the hand mirror and sees, behind him, the ghost sailor. A cut-scene
// the player only reads; it leaves by itself for the street after the mirror.
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/maze.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/runtime/personaggi.hpp"

namespace vg::ep1 {

namespace specchio {

// Groups run from the sky in 1 to the mirror's frame in 8, with the dark gradient band in 7 just
// behind the frame.
std::vector<ObjDef> rows(float cx, float cy, float sy) {
  using namespace vg::rows;
  const float h = 0.5f;
  return {
      img(kSpiaggia + "cielo.png").at(cx, cy).grp(1).id("cielo").color(h, h, h),
      img(kCitta + "ponteSotto.png").at(cx, cy - 10).grp(2).id("ponteSotto"),
      img(kCitta + "locandaFuori0.png").at(cx, cy).grp(3).id("locandaFuori0"),
      prop("pavimento").at(cx, sy).grp(3).id("pavimento").color(h, h, h),
      img(kCitta + "locandaFuori1.png").at(cx, cy + 10).grp(4).id("locandaFuori1"),
      prop("nebbia").at(cx, cy + 40).grp(5).id("nebbia"),
      img(kCitta + "lampioniBig.png").at(cx - 150, sy - 40).grp(6).id("lampioniBig"),
      img(kCitta + "luciLampioniBig.png")
          .at(cx - 150, sy - 80)
          .grp(6)
          .id("luciLampioniBig")
          .blendMode("add")
          .animation("paleInOut"),
      rect(500, 100).at(cx, cy + 60).grp(7).id("bandaNera").fill("gradient").color(0, 0, 0),
      img("lib/img/scenes/tarnholm/specchio.png").at(cx, cy).grp(8).id("cornice"),
  };
}

void cutScene(Room& room) {
  room.exit(Edge::Left).open();
  // Needed although the player cannot walk: the last timer leaves by performing this edge's view.
  room.exit(Edge::Right).open();
  room.setFlag(kSpecchioPreso, 1);
  room.keepCinematic();
  room.joystick()->pause();
  const auto& ghost = room.characters.at("FantasmaMarinaio");
  // Hidden before the fade-in, so the lines are read with no ghost in sight.
  ghost->alpha = 0;
  room.animations().fadeIn(10000);
  room.updateConversation(10501, 10508, [&room] {
    room.animations().fadeOutAndIn(3000, [&room] {
      // The timers count from the same moment. The sound comes at 1 s as the ghost starts to
      // appear, Redoz takes fright at 1.5 s with the ghost half visible, it is fully there at 2 s,
      // and the room is left at 4 s.
      eng::TweenParams show;
      show.time = 1000;
      show.delay = 1000;
      show.set("alpha", 1);
      room.tween(room.characters.at("FantasmaMarinaio"), show);
      room.after(1000, [&room] { room.play(kSndTensione3); });
      room.after(1500, [&room] { room.npc(kRedoz).playSeq("fear"); });
      room.after(4000, [&room] { room.ext("limitR").performOnView(); });
    });
  });
}

}  // namespace specchio

void fillSpecchio(RoomDecl& d, Room& room) {
  using namespace specchio;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY(), sy = cy + 80;
  d.canzone = "spettrale";
  // Set directly because no party is called here: Redoz is placed below as a character of the
  // room, which is how the cut-scene can fetch him with room.npc.
  d.squadY = sy;
  d.charactersDef = std::vector<CharacterPlacement>{
      standing("FantasmaMarinaio", "chrFantasmaPirata.png", cx + 50, sy - 5, -1),
      standing(kRedoz, "chrRedozFace.png", cx, sy + 30, 1),
  };
  d.cameraSettings = steadyCamera(500, 7, {0.7f, 0.8f, 0.9f, 0.95f, 1, 1.5f, 0, 0});
  d.objs = rows(cx, cy, sy);
  d.onSceneReady = [&room] { cutScene(room); };
}

}  // namespace vg::ep1
