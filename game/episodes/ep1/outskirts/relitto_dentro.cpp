// Inside the wreck: a pirate's skull that hands over its five pirate parts one action at a time.
#include <array>
#include <string>

#include "engine/display/display.hpp"
#include "game/episodes/ep1/outskirts/outskirts_rooms.hpp"
#include "game/episodes/ep1/outskirts/woods_scenery.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/runtime/behaviours.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace relitto_dentro {

// The id names both the hotspot and the inventory item; from and to are the first and last line
// spoken when the part is handed over, equal when there is a single line.
struct SkullPart {
  const char* id;
  int from, to;
};
// The order here is the order of handing over: the first part that can still be taken is the next
// one given.
constexpr std::array<SkullPart, 5> kSkullParts = {{
    {.id = "benda", .from = 103417, .to = 103417},
    {.id = "occhio", .from = 103420, .to = 103420},
    {.id = "cappello", .from = 103422, .to = 103422},
    {.id = "gamba", .from = 103425, .to = 103426},
    {.id = "cannocchiale", .from = 103429, .to = 103431},
}};

// Shows one line with the player's back turned, then ends the cinematic. The caller must have
// started it, as skull does before both of its calls.
void look(Room& room, int line) {
  room.player().osservaDiSpalle([&room, line] {
    room.updateConversation(line, std::nullopt, [&room] { room.endCinematicAndResume(); });
  });
}

void skull(Room& room) {
  room.startCinematicAndPause();
  // The first action only comments on the skull. The status is raised to 2 so that later actions
  // reach the parts.
  if (room.getSceneStatus() < 2) {
    room.setSceneStatus(2);
    look(room, 103416);
    return;
  }
  for (const auto& part : kSkullParts) {
    const auto& o = room.hotspot(part.id);
    // A part that can no longer become an item has been taken already, so the inventory itself
    // records the progress and no counter is needed.
    if (!room.inventory().canCreatePickableItem(*o)) continue;
    // The item is given after the gesture and before its lines. The steps run later than this
    // function, so they hold their own copy of the object pointer instead of the loop's reference.
    room.sequence()
        .walkTo(room.currentCharacter, o)
        .step([&room](Hook next) { room.player().doThenStay("raccogliDiSpalle", next); })
        .then([&room, o] { room.give(o); })
        .say(part.from, part.to)
        .then([&room] { room.endCinematicAndResume(); });
    // One part per action: without this return the loop would start a sequence for every part that
    // is left.
    return;
  }
  // Reached when no part is left to give.
  look(room, 103434);
}

}  // namespace relitto_dentro

void fillRelittoDentro(RoomDecl& d, Room& room) {
  using namespace vg::rows;
  using namespace relitto_dentro;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY();
  const float feet = cy + 80;
  const std::string spiaggia = "lib/img/scenes/tarnholm/spiaggia/";
  const std::string inventario = "lib/img/oggetti/inventario/ep1/";
  d.canzone = "bosco";
  d.songVolume = 0.1;
  fillWoodsRoom(d, room, {0, 0.2f, 0.3f, 0.4f, 0.9f, 1, 1.2f, 1.3f, 1.5f, 1.7f, 2, 3, 0});
  d.entrance = Entrance::WalkIn;
  const std::vector<ObjDef> own = {
      img(spiaggia + "relittoBg.png").at(cx, cy + 10).grp(5).color(0.5f, 0.5f, 0.5f),
      img(spiaggia + "palma.png").at(cx - 330, cy).grp(4).animation("swirl").intensity(0.005f),
      img(spiaggia + "erba0.png").at(cx + 60, feet + 10).grp(7).animation("swirl").intensity(0.0005f),
      img(spiaggia + "felci.png").at(cx - 160, feet + 5).grp(7).animation("swirl").intensity(0.002f),
      img(spiaggia + "piante.png").at(cx + 320, feet).grp(7).animation("swirl").intensity(0.003f),
      img(spiaggia + "relittoBg2.png").at(cx, cy + 20).grp(8).color(0.5f, 0.5f, 0.5f),
      effect("polvere").at(cx - 80, cy).grp(7).id("polvere1"),
      effect("polvere").at(cx + 120, cy).grp(7).id("polvere2"),
      prop("raggiLuce").at(cx - 60, cy - 60).grp(5).color(0.6f, 0.9f, 1).alpha(0.5f).scale(2),
      prop("raggiLuce").at(cx + 160, cy - 60).grp(8).color(0.6f, 0.9f, 1).alpha(0.3f).scale(3),
      img(spiaggia + "teschio.png").at(cx + 250, feet - 15).grp(5).id("teschio"),
      img(spiaggia + "teschioBenda.png").at(cx + 250, feet - 15).grp(5).id("benda"),
      img(spiaggia + "cappello.png").at(cx + 252, feet - 27).grp(5).id("cappello"),
      img(inventario + "gamba.png").at(cx + 280, feet - 5).grp(5).id("gamba"),
      img(inventario + "occhioSmall.png").at(cx + 230, feet - 5).grp(5).id("occhio"),
      img(inventario + "cannocchialeSmall.png").at(cx + 268, feet - 8).grp(5).id("cannocchiale"),
      prop("mappaCitta").at(cx - 220, feet - 30).grp(5).id("mappaCitta"),
  };
  // The room's own rows go in ahead of the mist and the lianas, behind whatever fillWoodsRoom
  // added.
  for (const auto& rows : {own, woodsMistRows(cx, cy), woodsLianaRows(cx, cy, 7)})
    d.objs.insert(d.objs.end(), rows.begin(), rows.end());
  d.onSceneReady = [&room] {
    room.exit(Edge::Right).open();
    room.exit(Edge::Left).to(kSceneRelitto);
    // On a return visit the parts already taken must not show on the skull again, so visibility
    // follows the same inventory test that skull uses.
    for (const auto& part : kSkullParts) {
      const auto& o = room.hotspot(part.id);
      o->isVisible = room.inventory().canCreatePickableItem(*o);
    }
    // The action sits on the skull alone; the parts are picked up through it and get no view of
    // their own here.
    OnView v;
    v.action = [&room] { skull(room); };
    room.ext("teschio").onView = v;
  };
}

}  // namespace vg::ep1
