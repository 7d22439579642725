// The old woman's street: her watering can on the sill, taken while she is away; her flowers dry
// up and she paces at her window; after dinner the can goes back, then a seagull flies off, she
// leaves her window and her jam can be taken. A newspaper, and a short scene at the right edge.
#include "engine/display/display.hpp"
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/north.hpp"
#include "game/episodes/ep1/village/street.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/foundation/smart_sprite.hpp"
#include "game/foundation/sound_mng.hpp"
#include "game/runtime/behaviours.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {
namespace via_vecchia {

// Builds the objects of the street. The jam starts at alpha 0 and is offered later by
// oldWomanLeaves. The invisible limits at cx + 100 and cx + 240 enclose the old woman's place at
// cx + 160 and give her a patrol 140 wide. Fresh and dry flowers share one spot, so what shows
// there depends on setUpStage and on the layer order set in fillViaVecchia.
std::vector<ObjDef> rows(float cx, float cy, float sy) {
  using namespace vg::rows;
  const float h = 0.5f;
  std::vector<ObjDef> r = {
      img(kCitta + "casaFinestre.png").at(cx - 120, cy - 30).grp(1).id("casa1"),
      img(kCitta + "vecchiaFinestra.png").at(cx + 170, cy - 10).grp(1).id("finestra"),
      img(kCitta + "vecchiaFinestra3.png").at(cx + 170, cy - 10).grp(1).id("marmellate"),
      img(kItems + "marmellata.png").at(cx + 200, cy).grp(1).id("marmellata").yScale(-1).alpha(0),
      img(kCitta + "vecchiaFinestra2.png").at(cx + 170, cy - 10).grp(1).id("muroFinestra"),
      img(kCitta + "fioriFreschi.png").at(cx + 170, cy + 30).grp(1).id("fioriFreschi"),
      img(kCitta + "fioriSecchi.png").at(cx + 170, cy + 30).grp(1).id("fioriSecchi"),
      img(kItems + "annaffiatoio.png").at(cx + 134, cy + 25).grp(1).id("annaffiatoio").xScale(-1),
      invisibleItem(10).at(cx + 100, cy + 20).grp(1).id("vecchiaLimitL"),
      invisibleItem(10).at(cx + 240, cy + 20).grp(1).id("vecchiaLimitR"),
      img(kCitta + "pianta.png").at(cx - 300, sy - 40).grp(2).id("pianta"),
      img(kCitta + "barili.png").at(cx - 180, sy - 30).grp(2).id("barili"),
      img(kCitta + "casaFinestre.png").at(cx + 380, cy - 30).grp(2).id("casa2"),
      prop("pavimento").at(cx, sy).grp(2).id("pavimento").extra("fileName", kCitta + "pavimentoScale1.png"),
      img(kCitta + "erba.png").at(cx, sy - 19).grp(2).id("erba").color(h, h, h),
      img(kCitta + "giornale.png").at(cx - 240, cy + 25).grp(2).id("giornale").color(h, h, h),
      img(kOggetti + "luceTonda.png")
          .at(cx - 40, cy - 20)
          .grp(3)
          .id("luce")
          .color(1, 0.6f, 0.3f)
          .alpha(0.5f)
          .animation("paleInOut")
          .extra("time", 2000),
      img(kCitta + "locandaFronte.png").at(cx - 420, cy - 30).grp(3).id("locanda"),
      prop("nebbia").at(cx, cy + 20).grp(3).id("nebbia3"),
      sprite("gabbiano.png", "stay").at(cx + 100, sy).grp(4).id("gabbiano").color(0.75f, 0.75f, 0.75f),
      prop("nebbia").at(cx, cy + 60).grp(5).id("nebbia5").scale(2),
      midges(cx - 250, sy - 60, 1, 7, 6),
      midges(cx + 250, sy - 60, 2, 7, 6),
  };
  for (auto& lamp : streetLamps("lampioniBig", cx - 100, sy - 40, 7)) r.push_back(std::move(lamp));
  return r;
}

const eng::ObjPtr& vecchia(Room& room) { return figure(room, "Vecchia"); }

// Each id must name an existing hotspot, since the result is used without a check.
void hide(Room& room, std::initializer_list<const char*> ids) {
  for (const char* id : ids) room.hotspot(id)->isVisible = false;
}

// The seagull as a trigger: nothing to act on, no indicator, a scene when Redoz reaches it.
void seagullTrigger(Room& room, std::function<void()> scene) {
  auto& e = room.ext("gabbiano");
  e.onView = OnView{};
  e.hideFeedBack = true;
  e.onPassingBy = std::move(scene);
}
// Both gull scenes call this first, so that Redoz cannot set them off again while they play. It
// destroys the closure that called the scene; that works because the scenes take the room as a
// parameter and not from the closure.
void dropTrigger(Room& room) {
  auto& e = room.ext("gabbiano");
  e.onView.reset();
  e.onPassingBy = nullptr;
}

// She walks off her window; her jam is there to take.
void oldWomanLeaves(Room& room) {
  // Reached from the end of seagullFlies and, with status 3, from setUpStage, so a return visit
  // also begins with her walking off. With delta set, x is an offset: she moves 100 to the right
  // of wherever she stands, then vanishes.
  eng::TweenParams p;
  p.time = 2500;
  p.delta = true;
  p.set("x", 100);
  p.onComplete = [&room] { vecchia(room)->alpha = 0; };
  room.tween(vecchia(room), std::move(p));
  // For the return visit, where no flight has taken the gull away.
  room.hotspot("gabbiano")->isVisible = false;
  const auto& jam = room.hotspot("marmellata");
  // When the jam cannot be created the function ends here, because the line below writes into the
  // view that a successful call provides.
  if (!room.inventory().createPickableItem(jam)) return;
  room.ext("marmellata").onView->action = [&room] {
    room.updateConversation(10209, 10213);
    room.setFlag(kMarmellataPresa, 1);
  };
}

void seagullFlies(Room& room) {
  dropTrigger(room);
  room.startCinematicAndPause();
  // Written before the lines, so leaving in the middle of the scene still brings the next visit to
  // the old woman's departure.
  room.setSceneStatus(3);
  // The callback holds what must wait for the lines: giving back control and her walk. The sounds
  // and the flight below are outside it and do not wait.
  room.updateConversation(10203, 10208, [&room] {
    room.endCinematicAndResume();
    oldWomanLeaves(room);
  });
  room.play(kSndGabbiano, 0.2f);
  // The effect may not be found, so it is tested before the fade.
  if (auto* fx = room.soundMng().effect(kSndGabbiano.str())) fx->fadeOut(3000);
  room.play(kSndVola);
  const auto& gull = room.hotspot("gabbiano");
  // The gull's own sprite holds this callback; a strong pointer would make the gull keep itself
  // alive. If it is gone when the hop ends, the flight is skipped.
  gull->as<SmartSprite>()->runSequenceMethod("salta", [w = eng::ObjWeak(gull)] {
    if (auto g = w.lock()) g->as<SmartSprite>()->runSequenceMethod("vola", {});
  });
  eng::TweenParams p;
  p.time = 1500;
  p.delta = true;
  // Up and to the right: y grows downwards, so -200 lifts the gull.
  p.set("x", 200).set("y", -200);
  room.tween(gull, std::move(p));
}

// The scene does not hand control back. It ends by walking Redoz to the left edge and performing
// that edge's view, so he leaves the street with the can returned.
void canGoesBack(Room& room) {
  dropTrigger(room);
  room.startCinematicAndPause();
  // From now on setUpStage takes its status 2 branch, and the next visit has the gull fly off.
  room.setSceneStatus(2);
  Json choices = Json::array();
  for (int label : {10405, 10406, 10407}) choices.push_back({{"labelId", label}, {"isExiter", true}});
  room.sequence()
      .say(10404)
      .step([&room, choices](Hook next) { room.showConversation(choices, [next](int) { next(); }); })
      .say(10408, 10410)
      .step([&room](Hook next) { room.player().doThenStay("raccogliDiSpalle", next); })
      .then([&room] {
        const auto& can = room.hotspot("annaffiatoio");
        const auto& redoz = room.currentCharacter;
        // The can is set beside Redoz, 5 to the right and 15 above his position, and joins his
        // layer so that the two can be ordered against each other. Raising him afterwards draws
        // him over the can.
        can->x = redoz->x + 5;
        can->y = redoz->y - 15;
        // Both are restored, as either one alone could keep the can unseen.
        can->isVisible = true;
        can->alpha = 1;
        if (auto* layer = redoz->parent()) {
          layer->insert(can);
          layer->toFront(redoz.get());
        }
        room.inventory().discardByName(kItemAnnaffiatoio);
      })
      .say(10411, 10414)
      .walkTo(room.currentCharacter, room.hotspot("limitL"), 4)
      .then([&room] { room.ext("limitL").performOnView(); });
}

// Chooses the stage by three tests in order: the can still to be taken, then the dinner, then the
// scene status. After dinner the status moves on visit by visit: 0 plays canGoesBack, which writes
// 2; 2 plays seagullFlies, which writes 3; 3 goes straight to oldWomanLeaves.
void setUpStage(Room& room) {
  const bool canHere = room.inventory().canCreatePickableItem(*room.hotspot("annaffiatoio"));
  if (canHere) {
    vecchia(room)->isVisible = false;
    hide(room, {"fioriSecchi", "marmellate", "gabbiano"});
    return;
  }
  if (!room.flag(kCenato)) {
    hide(room, {"marmellate", "gabbiano"});
    // The behaviours' patrol: she only paces, she catches no one.
    room.behaviours().giraInTondo(vecchia(room), room.hotspot("vecchiaLimitL"), room.hotspot("vecchiaLimitR"),
                                  1);
    return;
  }
  const int st = room.getSceneStatus();
  if (st < 2) {
    hide(room, {"marmellate"});
    // Here the gull serves as an unseen trigger. It moves from cx + 100 to the old woman's x, so
    // the scene starts when Redoz gets to her window.
    room.hotspot("gabbiano")->alpha = 0;
    room.hotspot("gabbiano")->x = vecchia(room)->x;
    seagullTrigger(room, [&room] { canGoesBack(room); });
    vecchia(room)->xScale = -1;
  } else if (st == 2) {
    seagullTrigger(room, [&room] { seagullFlies(room); });
  } else {
    oldWomanLeaves(room);
  }
}

// The first approach to the right edge plays a short scene; until then the edge shows no
// indicator, so the exit bar cannot fill before it.
void armRightEdge(Room& room) {
  if (room.hasFlag(kScenaHot)) return;
  auto& e = room.ext("limitR");
  e.hideFeedBack = true;
  e.onPassingBy = [&room] {
    Room& r = room;  // the hook removes itself
    auto& edge = r.ext("limitR");
    // This may destroy the closure and its captured room, so the lines after it use the locals r
    // and edge.
    edge.onPassingBy = nullptr;
    edge.hideFeedBack = false;
    // Set before the lines start, so the scene does not repeat if it is cut short.
    r.setFlag(kScenaHot, 1);
    r.updateConversation(100445, 100449);
  };
}

// Redoz's own way of taking the can: up to it, a look, his lines, the reach up.
void defineDiscorso(Room& room) {
  room.currentCharacter->methods["discorso"] = [&room](eng::MethodCall& c) -> Json {
    // Copied because the sequence finishes long after this call has returned, when c is gone. The
    // last step calls it to tell the caller that the can has been reached.
    Hook done = c.callback;
    room.spostati([&room, done] {
      room.sequence()
          .step([&room](Hook next) { room.player().osservaDiSpalle(next); })
          .say(10394, 10398)
          .step([&room](Hook next) { room.player().raccogliSu(next); })
          .then([&room, done] {
            room.endCinematicAndResume();
            if (done) done();
          });
    });
    return nullptr;
  };
}

}  // namespace via_vecchia

void fillViaVecchia(RoomDecl& d, Room& room) {
  using namespace via_vecchia;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY(), sy = cy + 65;
  d.canzone = "villaggio2";
  room.party({kRedoz}, sy);
  d.charactersDef =
      std::vector<CharacterPlacement>{standing("Vecchia", "chrVecchia.png", cx + 160, cy + 20, 1)};
  d.cameraSettings = steadyCamera(800, 3, {0.9f, 0.95f, 1, 1.1f, 1.2f, 1.3f, 1.8f, 0});
  d.objs = rows(cx, cy, sy);
  d.onSceneReady = [&room] {
    room.exit(Edge::Left).open();
    room.exit(Edge::Right).open();
    // Comes after the right exit is opened, since it changes the settings of that edge.
    armRightEdge(room);
    auto layer = room.getGrp(1);
    layer->insert(vecchia(room));  // behind the window's wall
    // She stands at a window and not on the street, so no shadow should fall there. The shadow may
    // be absent.
    if (auto& sh = room.npc("Vecchia").shadow) sh->alpha = 0;
    setUpStage(room);
    // Each call puts its object on top, so the list runs from back to front: the jars lowest, the
    // can foremost, and all five in front of the old woman. It has to follow her insertion into
    // the layer.
    for (const char* id : {"marmellate", "fioriFreschi", "muroFinestra", "fioriSecchi", "annaffiatoio"})
      layer->toFront(room.hotspot(id).get());
    OnView paper;
    paper.animatedAction = "osservaDiSpalle";
    paper.action = [&room] {
      room.setFlag(kGiornaleVisto, 1);
      room.updateConversation(10379, 10380);
    };
    paper.wrongItems["any"] = WrongItem{10381, std::nullopt};
    room.creaHotspot(room.hotspot("giornale"), paper);
    defineDiscorso(room);
    // Runs after setUpStage, which asks whether the can may still be created. On success the
    // pick-up is pointed at the "discorso" method defined just above; the two names must match.
    if (room.inventory().createPickableItem(room.hotspot("annaffiatoio")))
      room.ext("annaffiatoio").pickupAction = "discorso";
  };
}

}  // namespace vg::ep1
