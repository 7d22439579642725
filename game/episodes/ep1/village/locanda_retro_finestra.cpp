// The lane under the inn's back window: the cat on the sill and its fish bone, the pirate woman,
// a ball of yarn, and once the cat has chased the mice, the window into the inn.
#include "engine/display/display.hpp"
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/inn.hpp"
#include "game/episodes/ep1/village/street.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/foundation/smart_sprite.hpp"
#include "game/runtime/behaviours.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {
namespace locanda_retro_finestra {

// Sets up the lane, where the object "gatto" is first a cat to deal with and later the way into
// the inn. While kGattoFatto is below 2, makeCat hangs the cat's view: a look wakes it, and the
// bone sets the flag to 1 and sends Redoz out to the right. From 2 on, openWindow hides that
// sprite, turns its place into an exit and shows "gatto2" instead. The views move Redoz first and
// start their talk in the callback of that step, so lines and poses begin once he stands clear.
std::vector<ObjDef> rows(float cx, float cy, float sy) {
  using namespace vg::rows;
  const float h = 0.5f, cat = 0.7f;
  return {
      img(kCitta + "locandaRetroFinestra.png").at(cx, cy).grp(1).id("muroRetro"),
      prop("pavimento").at(cx, sy).grp(1).id("pavimento").color(h, h, h),
      img(kCitta + "erba.png").at(cx, sy - 10).grp(1).id("erba").color(h, h, h),
      sprite("gattoPirata.png", "stay")
          .at(cx - 100, cy - 10)
          .grp(1)
          .id("gatto")
          .color(cat, cat, cat)
          .addShadow(),
      img(kCitta + "locandaRetroFinestra2.png").at(cx, cy).grp(2).id("muroVicino"),
      img(kCitta + "locandaFuori1.png").at(cx - 300, cy).grp(2).id("muroFianco").xScale(-1),
      warmLight(cx - 160, cy - 40, 2, "luce1", 1, 0.8f, 0.5f),
      warmLight(cx - 40, cy - 40, 2, "luce2", 1, 0.8f, 0.5f),
      warmLight(cx + 120, cy - 40, 2, "luce3", 1, 0.8f, 0.5f),
      sprite("gattoPirata.png", "stay")
          .at(cx + 300, sy - 2)
          .grp(2)
          .id("gatto2")
          .color(cat, cat, cat)
          .alpha(0),
      prop("mappaCitta").at(cx + 50, sy - 40).grp(2).id("mappaCitta").color(0.85f, 0.85f, 0.85f),
      prop("nebbia").at(cx, cy + 40).grp(3).id("nebbia"),
      img(kItems + "gomitoloSmall.png").at(cx - 40, sy).grp(3).id("gomitolo"),
      img(kCitta + "lampioniBig.png").at(cx + 250, sy - 40).grp(4).id("lampioniBig"),
      img(kCitta + "luciLampioniBig.png")
          .at(cx + 250, sy - 80)
          .grp(4)
          .id("luciLampioniBig")
          .blendMode("add")
          .color(1, 0.85f, 0.5f)
          .animation("paleInOut"),
      midges(cx - 150, sy - 60, 1, 4, 6).scale(1.5f),
      invisibleItem(50).at(cx + 200, sy - 10).grp(4).id("PiratessaHS"),
  };
}

SmartSprite& sprite(Room& room, const char* id) { return *room.hotspot(id)->as<SmartSprite>(); }

// The hook may be left empty, as it is when a dialogue line triggers the wake-up. It is copied
// into the callback because the sequence outlasts this call.
void catWakes(Room& room, Hook done = {}) {
  room.play(kSndGattoGrida);
  sprite(room, "gatto").runSequenceMethod("svegliati", [&room, done] {
    sprite(room, "gatto").playSeq("stay");
    if (done) done();
  });
}

void wakeTheCat(Room& room) {
  room.spostati(
      [&room] {
        // The first line plays alone; the second starts together with the screech. Control returns
        // when the cat's wake-up ends, not when the talk does.
        room.updateConversation(10125, std::nullopt, [&room] {
          room.updateConversation(10126);
          room.player().osservaDiSpalleRimani();
          catWakes(room, [&room] {
            room.player().playSeq("vaiDiFronte", [&room] { room.player().stay(); });
            room.endCinematicAndResume();
          });
        });
      },
      -50);
}

// The bone is the cat's for good before Redoz steps up to it, so leaving during the step keeps it.
void giveTheBone(Room& room) {
  room.ext("gatto").setDoneForever();
  // 1 is the value the yard looks for on entry to start its cat scene.
  room.setFlag(kGattoFatto, 1);
  room.spostati(
      [&room] {
        // Talk, Redoz's gesture and the cat's rise start together. The end of the talk performs
        // the right exit, so the cinematic is left open on the way out.
        room.updateConversation(10130, 10131, [&room] { room.ext("limitR").performOnView(); });
        room.player().playSeq("vaiDiSpalle", [&room] { room.player().playSeq("lisca"); });
        sprite(room, "gatto").runSequenceMethod("up", [&room] {
          room.play(kSndGatto);
          sprite(room, "gatto").playSeq("stay2");
        });
      },
      50);
}

void makeCat(Room& room) {
  OnView v;
  v.noGesto = true;
  v.action = [&room] { wakeTheCat(room); };
  v.itemToUse = kItemLisca;
  v.onItemUsed = [&room](const std::string&) { giveTheBone(room); };
  v.wrongItems[kItemGomitolo] = WrongItem{10374, 10375};
  v.wrongItems["any"] = WrongItem{10127, 10129};
  room.creaHotspot(room.hotspot("gatto"), v);
  // A missing status counts as 0. With 1 the cat starts in "stay2", the pose giveTheBone leaves it
  // in.
  if (room.ext("gatto").status.value_or(0) == 1) sprite(room, "gatto").playSeq("stay2");
}

// The cat back from the yard lies beside the window, which leads into the inn.
void openWindow(Room& room) {
  room.exit("gatto").to(kSceneLocanda).fading();
  // Only made transparent: the object is still needed, as the exit and as the mark the other cat's
  // place is measured from.
  room.hotspot("gatto")->alpha = 0;
  const auto& lying = room.hotspot("gatto2");
  lying->alpha = 1;
  lying->y = room.currentCharacter->y - 2;
  if (room.flag(kGattoFatto) == 2) {
    // Raised before the walk, so the cat's return plays once even if Redoz leaves halfway.
    room.setFlag(kGattoFatto, 3);
    room.behaviours().moveTo(
        lying, room.hotspot("gatto"), 1,
        [&room] {
          sprite(room, "gatto2").runSequenceMethod("down", [&room] {
            sprite(room, "gatto2").playSeq("stay");
          });
        },
        100);
  } else {
    // The same 100 to the side that the walk above ends at. With "gatto" at cx - 100 the cat lies
    // at cx in both cases.
    lying->x = room.hotspot("gatto")->x + 100;
    sprite(room, "gatto2").playSeq("stay");
  }
}

void makePirate(Room& room) {
  OnView v;
  v.action = [&room] {
    // Control returns from the callback of the last line, after the step and the whole talk.
    room.spostati(
        [&room] { room.updateConversation(100464, 100469, [&room] { room.endCinematicAndResume(); }); }, -50);
  };
  v.wrongItems["any"] = WrongItem{100470, std::nullopt};
  room.creaHotspot(room.hotspot("PiratessaHS"), v);
  pirateTakesNoItems(room);
}

}  // namespace locanda_retro_finestra

void fillLocandaRetroFinestra(RoomDecl& d, Room& room) {
  using namespace locanda_retro_finestra;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY(), sy = cy + 70;
  d.canzone = "villaggio2";
  room.party({kRedoz}, sy);
  d.charactersDef =
      std::vector<CharacterPlacement>{facingLeft("Piratessa", "chrPiratessa.png", cx + 170, sy + 5)};
  d.cameraSettings = steadyCamera(500, 2, {0.95f, 1, 1.05f, 2, 0});
  d.objs = rows(cx, cy, sy);
  d.onSceneReady = [&room] {
    room.exit(Edge::Left).open();
    room.exit(Edge::Right).open();
    auto& pirate = room.npc("Piratessa");
    // Requests for "stay" and "talk" now play the fourth variants. The stay() after them puts the
    // new pose on at once.
    pirate.poses["stay"] = "stay4";
    pirate.poses["talk"] = "talk4";
    pirate.stay();
    room.getGrp(3)->insert(figure(room, "Piratessa"));
    tintGrey(room.currentCharacter, 0.75f);
    // 0 and 1 both keep the cat on the sill, so after the bone it stays there until the yard's
    // scene has been played.
    if (room.flag(kGattoFatto) < 2)
      makeCat(room);
    else
      openWindow(room);
    // A wrong item on the cat ends with a step of -50, and control comes back when that step is
    // over.
    room.ext("gatto").onWrongItem = [&room](const std::string&) {
      room.spostati([&room] { room.endCinematicAndResume(); }, -50);
    };
    makePirate(room);
    // The description is written through onView, so it is set only when the call reports that the
    // yarn was made pickable.
    if (room.inventory().createPickableItem(room.hotspot("gomitolo")))
      room.ext("gomitolo").onView->descr = 10373;
  };
  // 10128 is the middle line of the cat's general wrong-item answer, 10127 to 10129, so the cat
  // screeches partway through it.
  d.conversationCallback = [&room](int lineId, const std::string&) {
    if (lineId == 10128) catWakes(room);
  };
}

}  // namespace vg::ep1
