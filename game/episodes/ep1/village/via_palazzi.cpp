// The palace street: stairs down at both ends, the duellists (fists before dinner, swords after),
// the letter that arms the inn's eight o'clock scene, the well, and the pirate woman who sends
// Redoz on under the bridge.
#include "engine/display/display.hpp"
#include "game/episodes/ep1/hooks.hpp"
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/street.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/foundation/smart_sprite.hpp"
#include "game/foundation/util_color.hpp"
#include "game/runtime/behaviours.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {
namespace via_palazzi {

eng::TweenParams sway() {
  eng::TweenParams p;
  // With delta set, x 5 is an offset: the duellists are placed at cx - 5, so the swing takes them
  // as far as cx. The count of -1 repeats it without end.
  p.time = 5000;
  p.iterations = -1;
  p.delta = true;
  p.easing = eng::Easing::ContinuousLoop;
  p.set("x", 5);
  return p;
}

std::vector<ObjDef> rows(float cx, float cy, float sy) {
  using namespace vg::rows;
  const float q = 0.25f, h = 0.5f, dim = 0.7f;
  // Builds one fog layer per depth. The group number goes into the id, so fog(4) is "nebbione4"
  // and the layers keep separate names; colour or alpha is added by the caller.
  auto fog = [&](int grp) {
    return img(kCitta + "nebbione.png").at(cx, cy).grp(grp).id("nebbione" + std::to_string(grp));
  };
  // Runs from the sky in group 1 to the nearest objects in group 10. Black fog lies in groups 1,
  // 2, 4 and 5, between the distant buildings, while the layer in group 6 keeps its colour at half
  // alpha. The pirate woman's hotspot sits at cx + 380, the same x as her figure in
  // fillViaPalazzi, so the two must move together.
  return {
      img(kSpiaggia + "cielo.png").at(cx, cy).grp(1).id("cielo"),
      fog(1).color(0, 0, 0),
      img(kCitta + "ponte.png").at(cx, cy - 10).grp(2).id("ponte"),
      fog(2).color(0, 0, 0),
      img(kCitta + "torre.png").at(cx + 200, cy - 40).grp(3).id("torri"),
      img(kCitta + "case.png").at(cx - 100, cy - 20).grp(4).id("case").color(0.75f, 0.75f, 0.75f),
      fog(4).color(0, 0, 0),
      img(kCitta + "case2.png").at(cx + 150, cy - 10).grp(5).id("case2"),
      fog(5).color(0, 0, 0),
      img(kCitta + "ponteGrande.png").at(cx, cy - 30).grp(6).id("ponteGrande"),
      img(kCitta + "luciPonte.png").at(cx, cy - 30).grp(6).id("luciPonte").alpha(0.5f),
      fog(6).alpha(0.5f),
      img(kCitta + "cornicione.png").at(cx, cy - 120).grp(7).id("cornicione"),
      prop("pavimento")
          .at(cx, sy)
          .grp(7)
          .id("pavimento")
          .extra("fileName", kCitta + "pavimentoScale1.png")
          .color(q, q, q),
      prop("nebbia").at(cx, cy + 20).grp(7).id("nebbia7"),
      img(kCitta + "erba.png").at(cx, sy - 19).grp(8).id("erba").color(h, h, h),
      img(kCitta + "lampioni.png").at(cx + 100, sy - 80).grp(8).id("lampioni"),
      img(kCitta + "divieto.png").at(cx + 250, sy - 60).grp(8).id("divieto"),
      midges(cx - 460, sy - 60, 1, 8, 3),
      midges(cx - 200, sy - 60, 2, 8, 3),
      midges(cx + 50, sy - 60, 3, 8, 3),
      midges(cx + 310, sy - 60, 4, 8, 3),
      midges(cx + 570, sy - 60, 5, 8, 3),
      img(kCitta + "pozzo.png").at(cx - 300, sy - 30).grp(8).id("pozzo"),
      prop("pavimento")
          .at(cx - 220, sy + 5)
          .grp(8)
          .id("letterina")
          .extra("fileName", kCitta + "letterina.png"),
      img(kCitta + "alberoPiccolo.png")
          .at(cx + 200, cy - 90)
          .grp(8)
          .id("poster")
          .color(dim, dim, dim)
          .yScale(-1.2f),
      prop("mappaCitta").at(cx - 510, sy - 60).grp(8).id("mappaCitta").color(h, h, h),
      invisibleItem(50).at(cx + 380, sy - 10).grp(8).id("PiratessaHS"),
      sprite("duellanti.png", "pugni")
          .at(cx - 5, sy + 5)
          .grp(9)
          .id("duellanti")
          .color(dim, dim, dim)
          .transition(sway()),
      img(kCitta + "luciLampioni.png")
          .at(cx + 100, sy - 120)
          .grp(9)
          .id("luciLampioni")
          .animation("paleInOut"),
      prop("nebbia").at(cx, cy + 60).grp(9).id("nebbia9"),
      img(kCitta + "pergolato.png").at(cx - 400, cy - 100).grp(10).id("pergolato"),
      sprite("pirataFuma.png", "stay").at(cx + 520, sy + 40).grp(10).id("pirataFuma"),
      effect("fumo").at(cx + 520, sy - 20).grp(10).id("fumo").alpha(0.75f),
      img(kCitta + "lampioniBig.png").at(cx - 100, sy - 40).grp(10).id("lampioniBig"),
      img(kCitta + "luciLampioniBig.png")
          .at(cx - 100, sy - 80)
          .grp(10)
          .id("luciLampioniBig")
          .animation("paleInOut"),
      midges(cx - 300, sy - 60, 6, 10, 6),
      midges(cx + 300, sy - 60, 7, 10, 6),
  };
}

void setUpDuellists(Room& room) {
  // One flag picks the animation, the looped sound with its volume and the spoken line, so the
  // three always agree. The choice is made once, on entry.
  const bool cenato = room.flag(kCenato) != 0;
  auto* s = room.hotspot("duellanti")->as<SmartSprite>();
  s->playSeq("stay");
  s->playSeq(cenato ? "spade" : "pugni");
  if (cenato)
    room.looppa(kSndSpade, 0.8f);
  else
    room.looppa(kSndPugni, 0.1f);
  OnView v;
  // cenato is copied into the action, so the line matches the fight on screen even if the flag
  // were to change during the visit.
  v.action = [&room, cenato] {
    room.startCinematicAndPause();
    room.updateConversation(cenato ? 103415 : 103414, std::nullopt,
                            [&room] { room.endCinematicAndResume(); });
  };
  room.ext("duellanti").onView = v;
}

OnView letterView(Room& room) {
  OnView v;
  v.margin = 20;
  v.action = [&room] {
    room.setFlag(kLetteraVista, 1);
    room.startCinematicAndPause();
    room.player().osservaDiSpalleRimani();
    room.sequence()
        .say(103401, 103402)
        .then([&room] { room.player().vaiDiFronteTotalmente(); })
        .wait(500)
        .then([&room] { room.endCinematicAndResume(); });
  };
  return v;
}

OnView wellView(Room& room) {
  OnView v;
  // Looking gives 103410, and trying an item gives 103411 whatever the item, as "any" is the only
  // entry.
  v.animatedAction = "osservaDiSpalle";
  v.action = [&room] { room.updateConversation(103410); };
  v.wrongItems["any"] = WrongItem{103411, std::nullopt};
  return v;
}

// She talks, then Redoz runs off under the bridge while she has the last word.
void pirateTalk(Room& room) {
  room.spostati(
      [&room] {
        // The last line, 100428, is started from a then step and not with say, so the sequence
        // does not wait for it and the run begins while she is still speaking. The final step
        // performs the right limit's view, which leaves for the place set in
        // onAfterCharacterEntrance.
        room.sequence()
            .say(100423, 100427)
            .then([&room] { room.updateConversation(100428); })
            .walkTo(room.currentCharacter, room.hotspot("limitR"), 3, 100)
            .then([&room] { room.ext("limitR").performOnView(); });
      },
      -50);
}

void setUpPirate(Room& room) {
  auto& p = room.npc("Marinaio");
  // Both poses are replaced before stay is called, so that she takes up the new standing pose at
  // once. The key "Marinaio" must match the label given in charactersDef.
  p.poses["stay"] = "stay5";
  p.poses["talk"] = "talk5";
  p.stay();
  setFillColor(figure(room, "Marinaio").get(), Json::array({0.75f, 0.75f, 0.75f}));
  OnView v;
  v.action = [&room] { pirateTalk(room); };
  v.wrongItems["any"] = WrongItem{100429, 100431};
  // The talk hangs on the invisible item, not on her figure, so clicks are caught by that item's
  // area of 50.
  room.creaHotspot(room.hotspot("PiratessaHS"), v);
  pirateTakesNoItems(room);
}

}  // namespace via_palazzi

void fillViaPalazzi(RoomDecl& d, Room& room) {
  using namespace via_palazzi;
  const auto& m = room.frame();
  // The ground line lies 75 below the centre here; the rows and the figures are all placed from
  // it.
  const float cx = m.centerX(), cy = m.centerY(), sy = cy + 75;
  villageMusic(d, room);
  room.party({kRedoz}, sy);
  // The street's pirate woman, under the sailor's label.
  d.charactersDef =
      std::vector<CharacterPlacement>{facingLeft("Marinaio", "chrPiratessa.png", cx + 380, sy - 10)};
  d.cameraSettings = steadyCamera(1400, 8, {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.95f, 1, 1, 2, 3, 0});
  d.objs = rows(cx, cy, sy);
  d.onSceneReady = [&room] {
    // The right exit is opened with its usual target for now; it gets its final one only after the
    // entrance.
    room.exit(Edge::Right).open();
    setUpPirate(room);
    room.exit(Edge::Left).to(kSceneViaWanted);  // not the close-up next door
    room.behaviours().setScala(true, true, true);
    setUpDuellists(room);
    room.creaHotspot(room.hotspot("letterina"), letterView(room));
    room.creaHotspot(room.hotspot("pozzo"), wellView(room));
    OnView poster;
    poster.animatedAction = "osservaDiSpalle";
    poster.action = [&room] { room.updateConversation(102421, 102422); };
    room.ext("poster").onView = poster;
  };
  d.onAfterCharacterEntrance = [&room] {
    if (room.firstTime) room.updateConversation(10106, 10108);
    room.exit(Edge::Right).to(kScenePonteSotto);
  };
}

}  // namespace vg::ep1
