// The voodoo shop: a dark first visit whose fire lights up during the talk, and on later visits the
// shopkeeper who lifts the curse for the onions.
#include "engine/display/display.hpp"
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/street.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/foundation/effects.hpp"
#include "game/foundation/smart_sprite.hpp"
#include "game/foundation/sound_mng.hpp"
#include "game/foundation/util_color.hpp"
#include "game/runtime/behaviours.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {
namespace negozio {

// The character placement, the figure lookups and the talk override all use these two ids, so they
// must name the same characters throughout.
constexpr const char* kShopkeeper = "Negoziante";
constexpr const char* kMother = "MadreNegoziante";

// The room is declared dark: the fire's effect begins stopped and the "buio" picture covers it all
// at full strength. onSceneReady also hides "fuoco2", and lightUp later reverses these. The three
// invisible items serve as the wall that limits the walk, the door and the shopkeeper's hotspot.
std::vector<ObjDef> rows(float cx, float cy) {
  using namespace vg::rows;
  return {
      img(kSpiaggia + "cielo.png").at(cx, cy).grp(1).id("sfondo").color(0, 0, 0),
      img(kCitta + "negozio.png").at(cx, cy).grp(1).id("negozio"),
      paleRays(cx, cy - 120, 0.8f),
      prop("nebbia").at(cx, cy + 40).grp(2).id("nebbia"),
      effect("caminoViola").at(cx - 60, cy + 50).grp(2).id("fuoco").method("stopEffect"),
      invisibleItem(50).at(cx - 150, cy + 60).grp(2).id("muro"),
      invisibleItem(50).at(cx + 50, cy + 60).grp(2).id("porta"),
      invisibleItem(50).at(cx - 50, cy + 40).grp(2).id("negozianteHS"),
      img(kCitta + "negozio2.png").at(cx, cy + 80).grp(3).id("negozio2"),
      flickerLight(cx + 20, cy - 40, 3, "lucina", 0.02f),
      effect("fumo").at(cx - 60, cy).grp(3).id("fumo").alpha(0.5f),
      img(kCitta + "negozio1.png").at(cx + 120, cy - 70).grp(3).id("cipolle").color(0.7f, 0.7f, 0.9f),
      roundLight(cx - 60, cy + 30, 3, "fuoco2", 1000).color(0.8f, 0.5f, 0.9f).alpha(0.5f).scale(1.5f),
      img("lib/img/oggetti/buio.png").at(cx, cy).grp(3).id("buio").scale(1.2f),
  };
}

void grey(const eng::ObjPtr& o, float v) { setFillColor(o.get(), Json::array({v, v, v})); }

// Called in the middle of the first visit's talk, and at once on later visits. It undoes the dark
// settings of onSceneReady, so it has to run after them.
void lightUp(Room& room) {
  grey(room.hotspot("cipolle"), 1);
  room.hotspot("buio")->alpha = 0.5f;
  grey(room.currentCharacter, 1);
  grey(figure(room, kShopkeeper), 1);
  room.hotspot("fuoco2")->isVisible = true;
  // The hotspot is a general display object, so the cast checks that it is an emitter; if it is
  // not, the effect is skipped and the rest of the room still lights up.
  if (auto* e = dynamic_cast<eng::Emitter*>(room.hotspot("fuoco").get())) playEffect(*e);
  room.looppa("fuoco", 1);
}

// Relies on onSceneReady having given "porta" its target and its fade. Both scripted visits end
// through it.
void leave(Room& room) { room.ext("porta").performOnView(); }

// The first visit: the dark shop, the talk, the fire, and out again.
void firstVisit(Room& room) {
  room.setFlag(kNegozioVisited, 1);
  room.player().moveEyes(10, 0);
  // No call ends the cinematic, because the sequence finishes by leaving the shop. A path that
  // stayed in the room would have to end it and resume.
  room.startCinematicAndPause();
  room.sequence()
      .wait(3000)
      .say(102394, 102401)
      .then([&room] {
        lightUp(room);
        room.play(kSndFuocoVoodoo);
      })
      .say(102402, 102409)
      .then([&room] { leave(room); });
}

void liftCurse(Room& room) {
  room.startCinematicAndPause();
  // The item goes and the flag is set before the talk, so the state is already settled while the
  // lines play. The flag also stops the shopkeeper's hotspot from being made on later visits.
  room.inventory().discardByName(kItemMalocchio.str());
  room.setFlag(kMaledettoDone, 1);
  room.sequence()
      .say(102411, 102413)
      .walkTo(figure(room, kMother), room.currentCharacter, 1, 50)
      .then([&room] { room.play(kSndSale, 0.3f, -1); })
      .say(102414, 102416)
      .step([&room](Hook next) { room.fadeOutAndDo(1500, std::move(next)); })
      .then([&room] { leave(room); });
}

OnView shopkeeperView(Room& room) {
  OnView v;
  v.descr = 102409;
  v.wrongItems["any"] = WrongItem{102410, std::nullopt};
  v.itemToUse = kItemCipolle.str();
  v.noGesto = true;
  v.onItemUsed = [&room](const std::string&) { liftCurse(room); };
  return v;
}

}  // namespace negozio

void fillNegozio(RoomDecl& d, Room& room) {
  using namespace negozio;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY(), sy = cy + 65;
  d.canzone = "negozioVoodoo";
  d.songVolume = 1;
  room.party({kRedoz}, sy);
  d.charactersDef =
      std::vector<CharacterPlacement>{standing(kShopkeeper, "chrNegoziante.png", cx - 100, sy + 5, 1),
                                      facingLeft(kMother, "chrNegozianteMadre.png", cx + 220, sy + 5)};
  CameraSettings cs;
  cs.parallaxW = 400;
  cs.parallaxOff = true;
  cs.charactersGrp = 2;
  cs.noTremolio = true;
  // Equal speeds for the three layers that rows() uses, so the shop's front, middle and back move
  // as one picture.
  cs.layersSpeed = {1, 1, 1};
  d.cameraSettings = cs;
  d.objs = rows(cx, cy);
  // Called with the id of a line, which lets the room tie a gesture or a sound to one moment of
  // the talk without splitting the sequences above.
  d.conversationCallback = [&room](int lineId, const std::string&) {
    if (lineId == 102404) room.player().moveEyes(10, -2);
    // The lookup can give null, for instance when the salt sound is not there to fade, so the
    // result is tested first.
    if (lineId == 102416)
      if (auto* fx = room.soundMng().effect(kSndSale.str())) fx->fadeOut(100);
  };
  d.onSceneReady = [&room] {
    room.looppa("goccia", 0.15f);
    room.play(kSndPorta, 0.3f);
    room.exit(Edge::Left).clear();
    room.exit("porta").to(kSceneVicolo).fading();
    grey(room.currentCharacter, 0.5f);
    const auto& keeper = figure(room, kShopkeeper);
    grey(keeper, 0.5f);
    // Brings the shopkeeper in front of whatever shares his layer. The parent is tested because a
    // figure outside any group has none.
    if (auto* layer = keeper->parent()) layer->toFront(keeper.get());
    room.hotspot("fuoco2")->isVisible = false;
    room.makeItLimit(room.hotspot("muro"), true, false);
    // Her talk is two sequences, one after the other.
    auto mother = std::static_pointer_cast<SmartSprite>(figure(room, kMother));
    // This replaces her usual "talk" act. The function is kept with her character, so it holds the
    // figure weakly and does not keep it alive.
    room.npc(kMother).acts["talk"] = [w = std::weak_ptr<SmartSprite>(mother)] {
      if (auto s = w.lock())
        s->runSequenceMethod("talk1", [w] {
          // Locked a second time because this runs when "talk1" ends, and the figure may have gone
          // in the meantime; then "talk2" is not started.
          if (auto s2 = w.lock()) s2->runSequenceMethod("talk2", {});
        });
    };
    // Later visits start with the fire already lit. The shopkeeper takes the onions only until the
    // curse is lifted; after that he has no hotspot.
    if (!room.firstTime) {
      lightUp(room);
      if (!room.flag(kMaledettoDone)) room.creaHotspot(room.hotspot("negozianteHS"), shopkeeperView(room));
    }
  };
  d.onAfterCharacterEntrance = [&room] {
    if (room.firstTime) firstVisit(room);
  };
}

}  // namespace vg::ep1
