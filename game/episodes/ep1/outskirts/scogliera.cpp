// The cliff: seagulls on a carcass, the laxative that drives them off, the bone pile, and the old
// woman's fire where Redoz is cursed on his way back from the woods.
#include <string>

#include "game/episodes/ep1/episode.hpp"
#include "game/episodes/ep1/outskirts/night_sky.hpp"
#include "game/episodes/ep1/outskirts/outskirts_rooms.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/foundation/effects.hpp"
#include "game/foundation/episode_table.hpp"
#include "game/foundation/game_progress.hpp"
#include "game/foundation/item_keys.hpp"
#include "game/foundation/sound_mng.hpp"
#include "game/foundation/util.hpp"
#include "game/runtime/behaviours.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/navigator.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"
#include "game/runtime/room_registry.hpp"

namespace vg::ep1 {

namespace scogliera {

constexpr const char* kVecchia = "Vecchia";
// A choice's index is its label minus this number: 10243 stands for bone 2.
constexpr int kBoneLabel = 10241;  // the six bones' choice labels, in kScoglieraBones' order

// Set in any way but false: a saved 0 counts, as it always has here.
bool isSet(Room& room, Flag f) { return room.gameProgress().isFlagSet(f.view()); }

eng::TweenParams tweenOf(double ms) {
  eng::TweenParams p;
  p.time = ms;
  return p;
}

void stopEmitter(const eng::ObjPtr& o) {
  // The cast gives null for a null pointer as well as for an object that is no emitter, and both
  // are skipped.
  if (auto* e = dynamic_cast<eng::Emitter*>(o.get())) stopEffect(*e);
}

// The old woman, or null once she is gone from the room's characters.
eng::ObjPtr vecchia(Room& room) {
  auto it = room.characters.find(kVecchia);
  return it == room.characters.end() ? nullptr : it->second;
}

// The lighthouse beam swings to the side and back for ever.
void beam(Room& room) {
  const auto& beam = room.hotspot("luceFaro");
  beam->anchorY = 0.1f;
  beam->blendMode = eng::BlendMode::Add;
  auto p = tweenOf(12000);
  p.iterations = -1;
  p.easing = eng::Easing::ContinuousLoop;
  p.set("alpha", 0.5f).set("rotation", 60);
  room.tween(beam, std::move(p));
}

// One seagull eats while the other looks up, turn about every six seconds.
void feeding(Room& room) {
  // Both birds switch on the same tick with opposite calls, so from the first tick on they are not
  // both eating.
  room.every(6000, [&room](int count) {
    const bool odd = count % 2 == 1;
    room.hotspot("gabbiano1")->call(odd ? "stay" : "eat");
    room.hotspot("gabbiano2")->call(odd ? "eat" : "stay");
  });
}

void edge(Room& room) {
  OnView v;
  v.margin = 50;
  v.animatedAction = "osservaDiSpalle";
  v.wrongItems["any"] = WrongItem{10076, std::nullopt};
  v.action = [&room] {
    // The full talk, 10072 to 10075, comes once; later looks repeat 10073 alone. The flag is set
    // before the lines start.
    if (isSet(room, kScoglieraWatched)) {
      room.updateConversation(10073);
      return;
    }
    room.setFlag(kScoglieraWatched, 1);
    room.updateConversation(10072, 10075);
  };
  room.ext("scogliera").onView = v;
}

// The laxative on the carcass: the seagulls fly off and Redoz runs for the woods.
void laxative(Room& room) {
  // Marked done before the sequence starts, ahead of all the steps that take time.
  room.ext("carcassa").setDone();
  room.startCinematicAndPause();
  // The sequence does not resume the room: it walks Redoz to the left limit and performs that
  // limit's view. The flag is set on the way, and this room reads it at set-up and at the
  // character's entrance, which is where the return from the woods picks it up.
  room.sequence()
      .say(10235, 10236)
      .then([&room] { room.player().osserva(room.hotspot("carcassa")); })
      .wait(1000)  // counted from the moment the lines are closed
      .then([&room] { room.setFlag(kGabbianiScoglieraGone, 1); })
      .step([&room](Hook next) { room.player().doThenStay("lassativo", std::move(next)); })
      .walkTo(room.currentCharacter, room.hotspot("limitL"), 3, -50)
      .then([&room] { room.ext("limitL").performOnView(); });
}

void carcass(Room& room) {
  OnView v;
  v.itemToUse = kItemLassativo;
  v.noGesto = true;
  v.wrongItems["any"] = WrongItem{10234, std::nullopt};
  v.action = [&room] {
    if (isSet(room, kCenato) || isSet(room, kGabbianiVisited)) {
      room.updateConversation(10229);
      return;
    }
    room.setFlag(kGabbianiVisited, 1);
    room.updateConversation(10229, 10233);
  };
  // Using the item skips the usual gesture here, because laxative plays its own.
  v.onItemUsed = [&room](const std::string&) { laxative(room); };
  room.creaHotspot(room.hotspot("carcassa"), v);
}

// Droppings fall next to Redoz every three seconds.
void droppings(Room& room) {
  const std::string cacca = "lib/img/scenes/tarnholm/spiaggia/cacca/";
  const auto& m = room.frame();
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
  // These objects are added while the scene is already up, so the character has to be brought to
  // the front of his layer again or they could cover him.
  room.loadObjs(soiled);
  if (auto ch = room.currentCharacter; ch && ch->parent()) ch->parent()->toFront(ch.get());
  // One object serves for every dropping: each tick moves it and shows it again. The character is
  // looked up anew each time, and a tick without one is skipped.
  room.every(3000, [&room] {
    const auto& drop = room.hotspot("cacca");
    auto ch = room.currentCharacter;
    if (!ch) return;
    drop->x = ch->x + 15.0f * room.util().randomPN();
    drop->alpha = 1;
    drop->isVisible = true;
    drop->call("stay");
    drop->call("go");
    if (auto* layer = drop->parent()) layer->toFront(drop.get());
    room.after(500, [&room] { room.play(kSndGabbianoCacca); });
  });
}

// Kept in the room's state because the choice is made in one step of the sequence and used in two
// later ones.
struct BoneState {
  int chosen = -1;  // the bone of the last choice, -1 for none
};

// The chosen bone replaces whichever one Redoz carried.
void takeBone(Room& room, int chosen) {
  // Expects an index from 0 to 5; bonePile checks it before calling.
  auto& inv = room.inventory();
  // All six are cleared before the new one is given, since clearing afterwards would take that one
  // away too. Dropping the taken mark as well lets a returned bone be picked again.
  for (const char* bone : kScoglieraBones) {
    inv.discardByName(bone);
    inv.cleanTakenItem(*room.hotspot(bone));
  }
  room.give(room.hotspot(kScoglieraBones[chosen]));
  room.play(kSndSpezza, 0.5f);
}

// The bone pile: one bone at a time, choosing again swaps it.
void bonePile(Room& room) {
  OnView v;
  v.action = [&room] {
    room.startCinematicAndPause();
    // A bone that cannot become an item now counts as carried, which changes the opening line from
    // 10239 to 10240.
    bool carried = false;
    for (const char* bone : kScoglieraBones)
      if (!room.inventory().canCreatePickableItem(*room.hotspot(bone))) carried = true;
    room.sequence()
        .say(carried ? 10240 : 10239)
        .step([&room](Hook next) {
          Json rows = Json::array();
          for (int i = 0; i < 6; ++i) rows.push_back({{"labelId", kBoneLabel + i}, {"isExiter", true}});
          room.showConversation(rows, [&room, next](int labelId) {
            const int chosen = labelId - kBoneLabel;
            // Labels outside the six bones become -1, and the steps below then skip both the
            // gesture and the swap. The value is written on every choice, so an earlier one cannot
            // leak into this round.
            room.state<BoneState>().chosen = chosen >= 0 && chosen < 6 ? chosen : -1;
            next();
          });
        })
        .step([&room](Hook next) {
          // The step must call next even when there is nothing to do, or the sequence would stop
          // here with the room still paused.
          if (room.state<BoneState>().chosen < 0) return next();
          room.player().doThenStay("raccogli", std::move(next));
        })
        .then([&room] {
          if (const int chosen = room.state<BoneState>().chosen; chosen >= 0) takeBone(room, chosen);
          room.endCinematicAndResume();
        });
  };
  room.ext("ossa").onView = v;
}

// After the curse's lines: the fire leaps onto Redoz and the old woman is gone.
void fireLeaps(Room& room) {
  // Starts its own sequence and returns at once. The leap takes 500 ms and the growth 250 ms, so
  // both are over well within the 3000 ms that curse waits before its next lines.
  stopEmitter(room.hotspot("malocchio"));
  if (auto woman = vecchia(room)) woman->call("explode");
  auto ch = room.currentCharacter;
  if (!ch) return;
  const float x = ch->x, y = ch->y - 30;
  auto leap = tweenOf(500);
  leap.set("x", x).set("y", y);
  // The flame and its glow leap together to a point 30 above the character's y. The parameters are
  // copied here because the glow uses them again below.
  room.tween(room.hotspot("fuoco"), leap);
  const auto& glow = room.hotspot("fuoco2");
  // Tweens still running on the glow would compete with the alpha and scale set next.
  room.stopTweens(glow);
  auto grow = tweenOf(250);
  grow.set("alpha", 1).set("xScale", 2).set("yScale", 2);
  room.sequence()
      .tween(glow, std::move(leap))
      .then([&room] { room.play(kSndFuocoVoodoo); })
      .tween(glow, std::move(grow))
      .then([&room] {
        // The flame is put out and the woman hidden after the glow has grown, so the flash covers
        // the change.
        stopEmitter(room.hotspot("fuoco"));
        if (auto woman = vecchia(room)) woman->isVisible = false;
        room.hotspot("fuoco2")->isVisible = false;
        // Through the episode table: a test counts the gag's runs there.
        if (auto& table = room.navigator().scenes) doIfFunction(table->coseStrane, room);
      });
}

// Both triggers are cleared first, so that walking near the fire during the scene cannot start it
// again. The flag makes later visits take the other branch of fire.
void curse(Room& room) {
  auto& fire = room.ext("fuoco");
  fire.onPassingBy = nullptr;
  fire.onView.reset();
  room.setFlag(kMaledetto, 1);
  room.give(room.hotspot("malocchio"), true);
  room.startCinematicAndPause();
  room.soundMng().playMusic("negozioVoodoo", 1000, 1);
  room.sequence()
      .say(102380, 102385)
      .then([&room] { fireLeaps(room); })
      .wait(3000)
      .say(102386, 102389)
      .then([&room] { room.endCinematicAndResume(); });
}

void fire(Room& room) {
  // The fire burns between the seagulls' departure and the curse. At any other time its objects,
  // which are loaded regardless, are stopped or hidden below.
  if (isSet(room, kGabbianiScoglieraGone) && !isSet(room, kMaledetto)) {
    room.soundMng().musicFadeOut(kMusicChannel, 1500);
    room.looppa("fuoco", 1);
    OnView bare;
    // The view has no action of its own and just sets the margin; the curse starts from
    // onPassingBy, without a click.
    bare.margin = 150;
    room.creaHotspot(room.hotspot("fuoco"), bare);
    auto& e = room.ext("fuoco");
    e.hideFeedBack = true;
    e.onPassingBy = [&room] { curse(room); };
    return;
  }
  stopEmitter(room.hotspot("fuoco"));
  stopEmitter(room.hotspot("malocchio"));
  if (auto woman = vecchia(room)) woman->isVisible = false;
  room.hotspot("fuoco2")->isVisible = false;
}

// Back from the woods with the seagulls gone: the camera finds the fire and Redoz walks up to it.
void comeBack(Room& room) {
  // Set at the start so that the entrance does not play this scene a second time.
  room.setFlag(kGabbianiScoglieraGoneNoted, 1);
  room.startCinematicAndPause();
  room.sequence().say(10237, 10238).then([&room] {
    const auto& fire = room.hotspot("fuoco");
    auto ch = room.currentCharacter;
    if (!ch) {
      // Without a character there is nobody to walk, but the cinematic must still end.
      room.endCinematicAndResume();
      return;
    }
    // The fallback matches the placement in fillScogliera, where the fire is at cx and the woman
    // at cx + 50.
    float woman = fire->x + 50;
    if (auto w = vecchia(room)) woman = w->x;
    // The view goes to the side away from Redoz: with the fire at x 500, it takes 400 if he is
    // right of the woman and 700 if he is left of her.
    room.camera().specialPos(ch->x > woman ? fire->x - 100 : fire->x + 200, 15000);
    // The offset of -100 lies inside the margin of 150 that fire gives the flames.
    room.behaviours().moveTo(
        ch, fire, 1.5, [&room] { room.endCinematicAndResume(); }, -100);
  });
}

}  // namespace scogliera

void fillScogliera(RoomDecl& d, Room& room) {
  using namespace vg::rows;
  using namespace scogliera;
  // Has to come first: squadY is dereferenced below and must hold a value by then.
  fillScoglieraBase(d, room);
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY();
  d.canzone = "tribale";
  room.party({kRedoz}, *d.squadY);
  CharacterPlacement old;
  old.id = kVecchia;
  old.fileName = "chrVecchia2.png";
  old.x = cx + 50;
  old.y = *d.squadY - 3;
  old.isNPC = true;
  old.attributes["xScale"] = -1;
  old.attributes["occhiY"] = 30;
  d.charactersDef = std::vector<CharacterPlacement>{old};
  // Added to the list, not assigned, so entries already in it are kept.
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
  // Runs after the filling, so it changes the room's own declaration and not d. After dinner the
  // cheerful song replaces "tribale".
  d.afterSceneLoad = [&room] {
    if (!isSet(room, kCenato)) return;
    room.decl.canzone = "casualAllegra2";
    room.decl.songVolume = 0.8;
  };
  d.onSceneReady = [&room] {
    room.looppa("onde", 0.5f);
    room.looppa("gabbiani", 0.5f);
    room.exit(Edge::Left).to(kSceneBosco);
    room.exit(Edge::Right).to(kSceneSpiaggia);
    beam(room);
    feeding(room);
    edge(room);
    carcass(room);
    // With the seagulls gone, both feeding birds are hidden and the droppings start; the bone pile
    // can be used as well until kCaneDone is set. Otherwise the sound of the feeding birds is
    // looped.
    if (isSet(room, kGabbianiScoglieraGone)) {
      for (const char* id : {"gabbiano1", "gabbiano2"}) room.hotspot(id)->isVisible = false;
      droppings(room);
      if (!isSet(room, kCaneDone)) bonePile(room);
    } else {
      room.looppa("gabbianiCarne", 0.5f);
    }
    startSkyCycle(room, 0.4f);
    fire(room);
  };
  d.conversationCallback = [&room](int lineId, const std::string&) {
    // The big seagull appears with this one line and starts to go after two seconds.
    if (lineId != 10232) return;
    room.hotspot("gabbianoBig")->alpha = 1;
    room.after(2000, [&room] { room.ext("gabbianoBig").alphaMin(); });
  };
  d.onAfterCharacterEntrance = [&room] {
    // The return from the woods takes precedence over the first-visit lines. Those play before
    // dinner alone, and in either case the cinematic is ended by the sequence itself.
    if (isSet(room, kGabbianiScoglieraGone) && !isSet(room, kGabbianiScoglieraGoneNoted)) {
      comeBack(room);
    } else if (room.firstTime && !isSet(room, kCenato)) {
      room.startCinematicAndPause();
      room.sequence().say(10351, 10352).then([&room] { room.endCinematicAndResume(); });
    }
  };
}

}  // namespace vg::ep1
