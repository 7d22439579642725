// The wreck: a passage through the woods past a stranded hull, with a lizard in the foreground.
#include <string>

#include "game/episodes/ep1/outskirts/outskirts_rooms.hpp"
#include "game/episodes/ep1/outskirts/woods_scenery.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace relitto {

// Rest and run add up to one leg of 7500 ms, so a full trip up and down takes 15 seconds.
constexpr double kLizardRestMs = 5000, kLizardRunMs = 2500;

// The lizard runs up the trunk, rests, runs down, and so on for ever.
void lizardLeg(Room& room, bool up) {
  // Each leg starts where the last one ended and schedules the opposite leg when its tween
  // completes, so one call from onSceneReady keeps the loop going.
  const auto& lizard = room.hotspot("lucertola");
  const float cy = room.frame().centerY();
  // The half turn and the sidestep happen at once, before the delay, so the lizard rests already
  // facing the way it will run.
  lizard->rotation += 180;
  // The four x shifts of a round trip cancel out: from cx - 210 it steps to cx - 150, climbs to cx
  // - 190, steps to cx - 270 and descends to cx - 210. Changing one of them alone makes the lizard
  // drift off the trunk a little more on every trip.
  lizard->x += up ? 60 : -80;
  eng::TweenParams p;
  p.delay = kLizardRestMs;
  p.time = kLizardRunMs;
  // The x target is counted from the position after the sidestep above, so that step has to come
  // first.
  p.set("y", up ? cy - 220 : cy + 220).set("x", lizard->x + (up ? -40 : 60));
  p.onComplete = [&room, up] { lizardLeg(room, !up); };
  room.tween(lizard, std::move(p));
}

}  // namespace relitto

void fillRelitto(RoomDecl& d, Room& room) {
  using namespace vg::rows;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY();
  const float feet = cy + 80;
  const std::string spiaggia = "lib/img/scenes/tarnholm/spiaggia/";
  fillWoodsRoom(d, room, {0, 0.2f, 0.3f, 0.4f, 0.9f, 1, 1.2f, 1.3f, 1.5f, 1.7f, 2, 3, 0});
  d.entrance = Entrance::WalkIn;
  const std::vector<ObjDef> own = {
      img(spiaggia + "relitto.png").at(cx - 150, cy + 20).grp(3).color(0.5f, 0.5f, 0.5f),
      img(spiaggia + "relitto2.png").at(cx + 50, feet - 30).grp(4).id("relitto").color(0.5f, 0.5f, 0.5f),
      img(spiaggia + "erba0.png").at(cx - 100, feet + 10).grp(5).animation("swirl").intensity(0.0005f),
      img(spiaggia + "felci.png").at(cx + 200, feet).grp(5).animation("swirl").intensity(0.002f),
      img(spiaggia + "palma.png").at(cx - 320, cy).grp(5).animation("swirl").intensity(0.005f),
      img(spiaggia + "palma.png").at(cx + 330, cy).grp(8).xScale(-1).animation("swirl").intensity(0.01f),
      img(spiaggia + "cespugli.png").at(cx + 120, feet + 20).grp(7).animation("swirl").intensity(0.001f),
      img(spiaggia + "massi.png").at(cx - 300, feet - 10).grp(7),
      invisibleItem(50).at(cx - 250, feet).grp(6).id("massi"),
      prop("raggiLuce").at(cx - 100, cy - 60).grp(5).color(0.6f, 0.9f, 1).alpha(0.2f).scale(2),
      prop("raggiLuce").at(cx + 150, cy - 60).grp(8).color(0.6f, 0.9f, 1).alpha(0.2f).scale(2),
      img(spiaggia + "tronco.png").at(cx - 210, cy).grp(12),
      sprite("lucertola.png", "stay")
          .at(cx - 210, cy + 220)
          .grp(12)
          .id("lucertola")
          .color(0.7f, 0.7f, 0.7f)
          .rotation(130),
  };
  // The rows are appended, which keeps anything fillWoodsRoom has already put into objs.
  for (const auto& rows : {own, woodsMistRows(cx, cy), woodsLianaRows(cx, cy, 7)})
    d.objs.insert(d.objs.end(), rows.begin(), rows.end());
  d.onSceneReady = [&room] {
    room.exit(Edge::Left).clear();
    room.exit(Edge::Right).to(kSceneBosco);
    room.exit("relitto").to(kSceneRelittoDentro).fading();
    room.makeItLimit(room.hotspot("massi"), true, false);
    // The first leg goes up because the sprite is placed at cy + 220, the lower end of the run.
    relitto::lizardLeg(room, true);
    room.hotspot("lucertola")->call("go");
  };
}

}  // namespace vg::ep1
