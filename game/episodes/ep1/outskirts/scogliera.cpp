// The cliff: seagulls on a carcass, the laxative that drives them off, the bone pile, and the old
// woman's fire where Redoz is cursed on his way back from the woods.
#include <string>

#include "game/episodes/ep1/episode.hpp"
#include "game/episodes/ep1/outskirts/night_sky.hpp"
#include "game/episodes/ep1/outskirts/outskirts_rooms.hpp"
#include "game/foundation/effects.hpp"
#include "game/foundation/game_progress.hpp"
#include "game/foundation/item_keys.hpp"
#include "game/foundation/sound_mng.hpp"
#include "game/foundation/util.hpp"
#include "game/game.hpp"
#include "game/runtime/base_scene_helper.hpp"
#include "game/runtime/behaviours.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/navigator.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"
#include "game/runtime/room_registry.hpp"

namespace vg::ep1 {

namespace {

constexpr int kScoglieraIdx = 12;
constexpr const char* kVecchia = "Vecchia";

eng::TweenParams scoglieraTween(double ms) {
  eng::TweenParams p;
  p.time = ms;
  return p;
}

void scoglieraPlay(Room& room, const char* name, float volume = 1) {
  if (auto* fx = room.soundMng().effect(name)) fx->play(volume);
}

void scoglieraStopEffect(const eng::ObjPtr& o) {
  if (auto* e = dynamic_cast<eng::Emitter*>(o.get())) stopEffect(*e);
}

// The lighthouse beam swings to the side and back for ever.
void scoglieraBeam(Room& room) {
  auto beam = room.obj("luceFaro");
  if (!beam) return;
  beam->anchorY = 0.1f;
  beam->blendMode = eng::BlendMode::Add;
  auto p = scoglieraTween(12000);
  p.iterations = -1;
  p.easing = eng::Easing::ContinuousLoop;
  p.set("alpha", 0.5f).set("rotation", 60);
  room.game.engine.transitions.to(beam, std::move(p));
}

// One seagull eats while the other looks up, turn about every six seconds.
void scoglieraFeeding(Room& room) {
  room.util().makeTimer(
      6000,
      [&room](const eng::TimerEvent& e) {
        const bool odd = e.count % 2 == 1;
        if (auto g = room.obj("gabbiano1")) g->call(odd ? "stay" : "eat");
        if (auto g = room.obj("gabbiano2")) g->call(odd ? "eat" : "stay");
      },
      -1);
}

void scoglieraEdge(Room& room) {
  auto edge = room.obj("scogliera");
  if (!edge) return;
  OnView v;
  v.margin = 50;
  v.animatedAction = "osservaDiSpalle";
  v.wrongItems["any"] = WrongItem{10076, std::nullopt};
  v.action = [&room] {
    auto& gp = room.gameProgress();
    if (gp.isFlagSet("scoglieraWatched")) {
      room.updateConversation(10073);
      return;
    }
    gp.setVar("scoglieraWatched", 1);
    room.updateConversation(10072, 10075);
  };
  ensureObjExt(*edge).onView = v;
}

// The laxative on the carcass: the seagulls fly off and Redoz runs for the woods.
void scoglieraLaxative(Room& room) {
  if (auto* e = objExt(room.obj("carcassa"))) e->setDone();
  room.startCinematicAndPause();
  room.updateConversation(10235, 10236, [&room] {
    auto* redoz = character(room.currentCharacter);
    if (redoz) redoz->osserva(room.obj("carcassa"));
    // The wait counts from the moment the lines are closed.
    room.util().makeTimer(1000, [&room] {
      room.gameProgress().setVar("gabbianiScoglieraGone", 1);
      auto* r = character(room.currentCharacter);
      if (!r) return;
      r->doThenStay("lassativo", [&room] {
        auto exit = room.obj("limitL");
        room.behaviours().moveTo(
            room.currentCharacter, exit, 3,
            [&room] {
              if (auto* e = objExt(room.obj("limitL"))) e->performOnView();
            },
            -50);
      });
    });
  });
}

void scoglieraCarcass(Room& room) {
  auto carcass = room.obj("carcassa");
  if (!carcass) return;
  OnView v;
  v.itemToUse = kItemLassativo;
  v.noGesto = true;
  v.wrongItems["any"] = WrongItem{10234, std::nullopt};
  v.action = [&room] {
    auto& gp = room.gameProgress();
    if (gp.isFlagSet("cenato") || gp.isFlagSet("gabbianiVisited")) {
      room.updateConversation(10229);
      return;
    }
    gp.setVar("gabbianiVisited", 1);
    room.updateConversation(10229, 10233);
  };
  v.onItemUsed = [&room](const std::string&) { scoglieraLaxative(room); };
  room.creaHotspot(carcass, v);
}

// Droppings fall next to Redoz every three seconds.
void scoglieraDroppings(Room& room) {
  auto& g = room.game;
  const std::string cacca = "lib/img/scenes/tarnholm/spiaggia/cacca/";
  const auto& m = g.engine.display.metrics;
  const float cx = m.centerX(), feet = m.centerY() + 80;
  using namespace vg::rows;
  std::vector<ObjDef> soiled = {
      img(cacca + "scoglio.png").at(cx - 60, feet - 10).grp(5),
      img(cacca + "erba0.png").at(cx - 180, feet).grp(5),
      img(cacca + "cespugli2.png").at(cx + 120, feet - 5).grp(5),
      img(cacca + "erba2.png").at(cx + 40, feet + 10).grp(7),
      img(cacca + "cespugli2.png").at(cx - 300, feet + 5).grp(7),
      img(cacca + "erba1.png").at(cx - 100, feet + 20).grp(8),
      img(cacca + "erba3.png").at(cx + 200, feet + 20).grp(8),
  };
  room.loadObjs(soiled);
  if (auto ch = room.currentCharacter; ch && ch->parent()) ch->parent()->toFront(ch.get());
  room.util().makeTimer(
      3000,
      [&room] {
        auto drop = room.obj("cacca");
        auto ch = room.currentCharacter;
        if (!drop || !ch) return;
        drop->x = ch->x + 15.0f * room.util().randomPN();
        drop->alpha = 1;
        drop->isVisible = true;
        drop->call("stay");
        drop->call("go");
        if (auto* layer = drop->parent()) layer->toFront(drop.get());
        room.util().makeTimer(500, [&room] { scoglieraPlay(room, "gabbianoCacca"); });
      },
      -1);
}

// The bone pile: one bone at a time, choosing again swaps it.
void scoglieraBonePile(Room& room) {
  auto pile = room.obj("ossa");
  if (!pile) return;
  OnView v;
  v.action = [&room] {
    room.startCinematicAndPause();
    bool carried = false;
    for (const char* bone : kScoglieraBones)
      if (auto o = room.obj(bone); o && !room.inventory().canCreatePickableItem(*o)) carried = true;
    room.updateConversation(carried ? 10240 : 10239, std::nullopt, [&room] {
      Json rows = Json::array();
      for (int i = 0; i < 6; ++i) rows.push_back({{"labelId", 10241 + i}, {"isExiter", true}});
      room.showConversation(rows, [&room](int labelId) {
        const int chosen = labelId - 10241;
        if (chosen < 0 || chosen >= 6) {
          room.endCinematicAndResume();
          return;
        }
        auto take = [&room, chosen] {
          auto& inv = room.inventory();
          for (const char* bone : kScoglieraBones) {
            inv.discardByName(bone);
            if (auto o = room.obj(bone)) inv.cleanTakenItem(*o);
          }
          auto o = room.obj(kScoglieraBones[chosen]);
          if (o && inv.createPickableItem(o).value_or(false))
            if (auto* e = objExt(o); e && e->addToInventory) e->addToInventory(false);
          scoglieraPlay(room, "spezza", 0.5f);
          room.endCinematicAndResume();
        };
        if (auto* redoz = character(room.currentCharacter))
          redoz->doThenStay("raccogli", take);
        else
          take();
      });
    });
  };
  ensureObjExt(*pile).onView = v;
}

// After the curse's lines: the fire leaps onto Redoz and the old woman is gone.
void scoglieraFireLeaps(Room& room) {
  auto& tr = room.game.engine.transitions;
  scoglieraStopEffect(room.obj("malocchio"));
  if (auto it = room.characters.find(kVecchia); it != room.characters.end()) it->second->call("explode");
  auto ch = room.currentCharacter;
  if (!ch) return;
  const float x = ch->x, y = ch->y - 30;
  if (auto fire = room.obj("fuoco")) {
    auto p = scoglieraTween(500);
    p.set("x", x).set("y", y);
    tr.to(fire, std::move(p));
  }
  auto glow = room.obj("fuoco2");
  if (!glow) return;
  tr.cancel(glow.get());
  auto p = scoglieraTween(500);
  p.set("x", x).set("y", y);
  p.onComplete = [&room] {
    if (room.tornDown) return;
    scoglieraPlay(room, "fuocoVoodoo");
    auto glow = room.obj("fuoco2");
    if (!glow) return;
    auto grow = scoglieraTween(250);
    grow.set("alpha", 1).set("xScale", 2).set("yScale", 2);
    grow.onComplete = [&room] {
      if (room.tornDown) return;
      scoglieraStopEffect(room.obj("fuoco"));
      if (auto it = room.characters.find(kVecchia); it != room.characters.end())
        it->second->isVisible = false;
      if (auto g = room.obj("fuoco2")) g->isVisible = false;
      if (auto& table = room.navigator().scenes) doIfFunction(table->coseStrane, room);
    };
    room.game.engine.transitions.to(glow, std::move(grow));
  };
  tr.to(glow, std::move(p));
}

void scoglieraCurse(Room& room) {
  auto fire = room.obj("fuoco");
  if (auto* e = objExt(fire)) {
    e->onPassingBy = nullptr;
    e->onView.reset();
  }
  room.gameProgress().setVar("maledetto", 1);
  auto eye = room.obj("malocchio");
  if (eye && room.inventory().createPickableItem(eye).value_or(false))
    if (auto* e = objExt(eye); e && e->addToInventory) e->addToInventory(true);
  room.startCinematicAndPause();
  room.soundMng().playMusic("negozioVoodoo", 1000, 1);
  room.updateConversation(102380, 102385, [&room] {
    scoglieraFireLeaps(room);
    room.util().makeTimer(3000, [&room] {
      room.updateConversation(102386, 102389, [&room] { room.endCinematicAndResume(); });
    });
  });
}

void scoglieraFire(Room& room) {
  auto& gp = room.gameProgress();
  if (gp.isFlagSet("gabbianiScoglieraGone") && !gp.isFlagSet("maledetto")) {
    room.soundMng().musicFadeOut(kMusicChannel, 1500);
    room.looppa("fuoco", 1);
    auto fire = room.obj("fuoco");
    if (!fire) return;
    OnView bare;
    bare.margin = 150;
    room.creaHotspot(fire, bare);
    auto& e = ensureObjExt(*fire);
    e.hideFeedBack = true;
    e.onPassingBy = [&room] { scoglieraCurse(room); };
    return;
  }
  scoglieraStopEffect(room.obj("fuoco"));
  scoglieraStopEffect(room.obj("malocchio"));
  if (auto it = room.characters.find(kVecchia); it != room.characters.end()) it->second->isVisible = false;
  if (auto glow = room.obj("fuoco2")) glow->isVisible = false;
}

// Back from the woods with the seagulls gone: the camera finds the fire and Redoz walks up to it.
void scoglieraReturn(Room& room) {
  room.gameProgress().setVar("gabbianiScoglieraGoneNoted", 1);
  room.startCinematicAndPause();
  room.updateConversation(10237, 10238, [&room] {
    auto fire = room.obj("fuoco");
    auto ch = room.currentCharacter;
    if (!fire || !ch) {
      room.endCinematicAndResume();
      return;
    }
    float woman = fire->x + 50;
    if (auto it = room.characters.find(kVecchia); it != room.characters.end()) woman = it->second->x;
    room.camera().specialPos(ch->x > woman ? fire->x - 100 : fire->x + 200, 15000);
    room.behaviours().moveTo(
        ch, fire, 1.5, [&room] { room.endCinematicAndResume(); }, -100);
  });
}

}  // namespace

void fillScogliera(RoomDecl& d, Room& room) {
  using namespace vg::rows;
  fillScoglieraBase(d, room);
  const auto& m = room.game.engine.display.metrics;
  const float cx = m.centerX(), cy = m.centerY();
  d.canzone = "tribale";
  d.squad = std::vector<std::string>{kRedoz};
  CharacterPlacement vecchia;
  vecchia.id = kVecchia;
  vecchia.fileName = "chrVecchia2.png";
  vecchia.x = cx + 50;
  vecchia.y = *d.squadY - 3;
  vecchia.isNPC = true;
  vecchia.attributes["xScale"] = -1;
  d.charactersDef = std::vector<CharacterPlacement>{vecchia};
  d.unloadModules.push_back(std::string(kScenesPrefix) + kPrefix + "citta.scoglieraBase");
  d.objs2 = std::vector<ObjDef>{
      effect("caminoViola").at(cx, cy + 60).grp(7).id("fuoco"),
      img("lib/img/oggetti/luceTonda.png")
          .at(cx, cy + 60)
          .grp(7)
          .id("fuoco2")
          .color(0.8f, 0.5f, 0.9f)
          .alpha(0.85f)
          .animation("paleInOut")
          .extra("time", 2000),
      effect("malocchio").at(cx, cy + 60).grp(7).id("malocchio"),
  };
  d.afterSceneLoad = [&room] {
    if (!room.gameProgress().isFlagSet("cenato")) return;
    room.decl.canzone = "casualAllegra2";
    room.decl.songVolume = 0.8;
  };
  d.onSceneReady = [&room] {
    auto& gp = room.gameProgress();
    auto& bsh = room.baseSceneHelper();
    room.looppa("onde", 0.5f);
    room.looppa("gabbiani", 0.5f);
    bsh.setChangeSceneToIdx(room.obj("limitL"), kScoglieraIdx - 1);
    bsh.setChangeSceneToIdx(room.obj("limitR"), kScoglieraIdx + 1);
    scoglieraBeam(room);
    scoglieraFeeding(room);
    scoglieraEdge(room);
    scoglieraCarcass(room);
    if (gp.isFlagSet("gabbianiScoglieraGone")) {
      for (const char* id : {"gabbiano1", "gabbiano2"})
        if (auto g = room.obj(id)) g->isVisible = false;
      scoglieraDroppings(room);
      if (!gp.isFlagSet("caneDone")) scoglieraBonePile(room);
    } else {
      room.looppa("gabbianiCarne", 0.5f);
    }
    startSkyCycle(room, 0.4f);
    scoglieraFire(room);
  };
  d.conversationCallback = [&room](int lineId, const std::string&) {
    if (lineId != 10232) return;
    auto big = room.obj("gabbianoBig");
    if (!big) return;
    big->alpha = 1;
    room.util().makeTimer(2000, [&room] {
      if (auto* e = objExt(room.obj("gabbianoBig"))) e->alphaMin();
    });
  };
  d.onAfterCharacterEntrance = [&room] {
    auto& gp = room.gameProgress();
    if (gp.isFlagSet("gabbianiScoglieraGone") && !gp.isFlagSet("gabbianiScoglieraGoneNoted")) {
      scoglieraReturn(room);
    } else if (room.firstTime && !gp.isFlagSet("cenato")) {
      room.startCinematicAndPause();
      room.updateConversation(10351, 10352, [&room] { room.endCinematicAndResume(); });
    }
  };
}

}  // namespace vg::ep1
