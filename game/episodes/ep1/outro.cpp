// Episode 1's outro: the narrator ends the tale, a storm blows the candles out, the narrator turns
// out to be a ghost, then the credits roll and the main menu follows. Marks the episode completed.
#include <string>
#include <tuple>

#include "game/episodes/ep1/frame_rooms.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/foundation/effects.hpp"
#include "game/foundation/game_progress.hpp"
#include "game/foundation/sound_mng.hpp"
#include "game/foundation/txt_mng.hpp"
#include "game/foundation/ui_kit.hpp"
#include "game/foundation/util.hpp"
#include "game/foundation/util_color.hpp"
#include "game/frontend/stanza_zefa.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/context.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/room.hpp"
#include "game/runtime/room_seams.hpp"

namespace vg::ep1 {

namespace outro {

// The rise lasts this long whatever the text's height, so a longer text scrolls faster.
constexpr double kCreditsRiseMs = 75000;

void tweenOf(Room& room, const char* id, eng::TweenParams p) { room.tween(room.hotspot(id), std::move(p)); }

// With `delta` true the values are offsets from the object's present ones, otherwise they are end
// values. One set of parameters carries one flag, so a move by an offset and a fade to alpha 0
// need two tweens on the same object.
eng::TweenParams by(double ms, std::initializer_list<std::pair<const char*, float>> props,
                    bool delta = true) {
  eng::TweenParams p;
  p.time = ms;
  p.delta = delta;
  for (const auto& [k, v] : props) p.set(k, v);
  return p;
}

// Nothing here waits: the sounds and tweens start together, and the flower alone follows 100 ms
// later.
void storm(Room& room) {
  for (SoundId s : {kSndVento, kSndPorta, kSndBotta, kSndFotoRotte}) room.play(s);
  tweenOf(room, "tendaR", by(100, {{"x", 20}, {"rotation", -30}}));
  tweenOf(room, "tendaL", by(100, {{"x", -20}, {"rotation", 30}}));
  // The shutters go to the front of their parent now and the rain at the end, so where they share
  // a parent the rain is drawn over them.
  for (const char* id : {"antaL", "antaR"})
    if (auto o = room.obj(id); o && o->parent()) o->parent()->toFront(o.get());
  // `by` leaves `delta` on, so the scale added below is an offset too: `antaL` loses 1 of xScale
  // and `antaR` gains 1.
  auto antaL = by(50, {{"x", -40}});
  antaL.set("xScale", -1);
  tweenOf(room, "antaL", std::move(antaL));
  auto antaR = by(50, {{"x", 80}});
  antaR.set("xScale", 1);
  tweenOf(room, "antaR", std::move(antaR));
  auto fiore = by(200, {{"y", 60}, {"rotation", 90}});
  fiore.delay = 100;
  tweenOf(room, "fiore", fiore);
  // The fade has the same delay and length as the fall, so both run from 100 to 300 ms.
  auto fioreFade = by(200, {{"alpha", 0}}, false);
  fioreFade.delay = 100;
  tweenOf(room, "fiore", std::move(fioreFade));
  if (auto o = room.obj("pioggiaFinestra"); o && o->parent()) o->parent()->toFront(o.get());
}

void candlesOut(Room& room) {
  auto& tr = room.game.engine.transitions;
  room.hotspot("luceCandela")->isVisible = false;
  // The flare is placed before the candle's own tween begins, so it marks where the flame stood
  // and not where the wind carries it.
  const auto& candle = room.hotspot("candela1");
  if (auto* layer = candle->parent()) {
    auto flare = room.game.effects.createEffect(layer, "fiammata2");
    flare->alpha = 0.5f;
    flare->x = candle->x + 5;
    flare->y = candle->y + 5;
  }
  // The same parameters serve the four objects. Alpha is not among them, so the objects darken
  // without becoming transparent.
  eng::TweenParams dark;
  dark.time = 200;
  dark.set("fill.r", 0.3f).set("fill.g", 0.3f).set("fill.b", 0.3f);
  for (const char* id : {"zefa", "sedia", "scrivania", "gatto"}) {
    resetColorTransition(tr, room.hotspot(id).get());
    colorTransition(tr, room.hotspot(id).get(), dark);
  }
  // Offsets for the two flames: `candela1` drifts 10 to the right and 4 up while it fades over the
  // same 500 ms.
  for (const auto& [id, dx, dy] :
       {std::tuple{"candela1", 10.0f, -4.0f}, std::tuple{"candela2", 7.0f, -2.0f}}) {
    tweenOf(room, id, by(500, {{"x", dx}, {"y", dy}}));
    auto fade = by(500, {{"alpha", 0}}, false);
    // The cast gives null when the object is not an emitter, and then there is nothing to stop.
    // The effect is stopped after the fade, so the flame can still be seen while it dies; the weak
    // pointer lets the object go earlier.
    std::weak_ptr<eng::Emitter> weak = std::dynamic_pointer_cast<eng::Emitter>(room.hotspot(id));
    fade.onComplete = [weak] {
      if (auto e = weak.lock()) stopEffect(*e);
    };
    tweenOf(room, id, std::move(fade));
  }
}

// The ghost, the credits, and the menu once they have risen.
void ghost(Room& room) {
  auto& tr = room.game.engine.transitions;
  const auto& z = room.hotspot("zefa");
  resetColorTransition(tr, z.get());
  // The colour turns to a half-transparent blue-green over 3000 ms, in step with the halo's rise
  // to alpha 0.5 below.
  eng::TweenParams turn;
  turn.time = 3000;
  turn.set("fill.r", 0.25f).set("fill.g", 0.7f).set("fill.b", 1).set("fill.a", 0.5f);
  colorTransition(tr, z.get(), turn);
  if (auto* layer = z->parent()) {
    auto spirit = room.game.effects.createEffect(layer, "spirit2");
    spirit->x = z->x;
    spirit->y = z->y - 20;
  }
  room.play(kSndVoceFantasma, 1, -1);
  room.play(kSndTensione1);
  tweenOf(room, "aloneSpettrale", by(3000, {{"alpha", 0.5f}}, false));
  // A `then` step does not wait for the tweens it starts, while a `step` holds the sequence until
  // its hook is called. The face therefore grows for 1500 of its 3000 ms before the next step
  // hides it.
  room.sequence()
      .say(11170)
      .then([&room] {
        room.play(kSndTensione3);
        const auto& f = room.hotspot("facciaFantasma");
        f->alpha = 1;
        f->xScale = f->yScale = 0.9f;
        room.tween(f, by(3000, {{"xScale", 1}, {"yScale", 1}}, false));
      })
      .wait(1500)
      .then([&room] {
        for (const char* id : {"facciaFantasma", "zefa"}) room.hotspot(id)->alpha = 0;
        room.soundMng().playMusic("trailer", 1, 1);
        room.camera().inquadraOggetto(*room.hotspot("ep6"), 100000);
      })
      .wait(1000)
      .step([&room](Hook next) {
        auto layer = room.getGrp(11);
        auto label = room.obj("crediti");
        // Without the layer or the label the hook is called at once, so the menu still follows.
        if (!layer || !label) return next();
        room.tween(layer, by(500, {{"alpha", 1}}, false));
        // The label climbs by its own height plus 100: one 1400 high moves 1500 in 75 seconds, 20
        // a second on average. The menu waits for the end of this tween.
        eng::TweenParams rise = by(kCreditsRiseMs, {{"y", -(label->height + 100)}});
        rise.onComplete = next;
        room.tween(label, std::move(rise));
      })
      .then([&room] { room.goToMenu(); });
}

}  // namespace outro

// Up to 611 the lines go in pairs, with a blank line after an even number: 591, 592, blank. From
// 612 on a blank line follows each entry, after the added line at 612 and 616. The time has no
// leading zeros and drops fractions: 1 hour, 2 minutes and 5.9 seconds read 1:2:5.
std::string outroCreditsText(const std::function<std::string(int)>& story, double tempo) {
  std::string s = story(590) + "\n\n";
  for (int i = 591; i <= 622; ++i) {
    s += story(i) + "\n";
    if (i == 612) s += "Code, art and stand-ins: the Vesperglass team\n";
    if (i == 616) s += "Thanks to everyone who played the early builds\n";
    if (i > 611 || i % 2 == 0) s += "\n";
  }
  const auto t = toTime(tempo);
  s += "\n\n" + std::to_string(t.hours) + ":" + std::to_string(t.minutes) + ":" +
       std::to_string(static_cast<int>(t.seconds));
  return s;
}

// The room's own song and `objs2` are assigned after `fillStanzaZefa`, so they replace whatever it
// put there.
void fillOutro(RoomDecl& d, Room& room) {
  using namespace vg::rows;
  using namespace outro;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY();
  fillStanzaZefa(d, room);
  d.canzone = "menu";
  // The face and the halo start at alpha 0 until `ghost` shows them. The black panel shares group
  // 11 with the credits, so it stays hidden and fades in with them.
  d.objs2 = std::vector<ObjDef>{
      zefaSpotRow(m),
      img("lib/img/scenes/menu/zefaSedia3.png").at(cx, cy).grp(5).id("facciaFantasma").alpha(0),
      rect(400, 200).at(cx, cy).grp(11).color(0, 0, 0).alpha(0.5f),
      img("lib/img/oggetti/luceTonda.png")
          .at(cx - 384, cy + 30)
          .grp(4)
          .id("aloneSpettrale")
          .color(0, 0.6f, 0.8f)
          .alpha(0),
  };
  d.afterSceneLoad = [&room] {
    baseModuleInit(room);
    zefaIn(room);
  };
  d.onSceneReady = [&room] {
    // Anything but an object is replaced first, because indexing another kind of JSON value by a
    // string can throw. The episode counts as completed as soon as the scene is ready, before the
    // credits.
    auto& gp = room.gameProgress();
    if (!gp.settings["completedEpisodes"].is_object()) gp.settings["completedEpisodes"] = Json::object();
    gp.settings["completedEpisodes"]["ep1"] = 1;
    room.animations().fadeIn(2000);
    if (auto* j = room.joystick()) j->pause();
    room.keepCinematic();
    if (auto layer = room.getGrp(11)) {
      auto& txt = room.txtMng();
      const auto& mm = room.frame();
      auto label = room.uiKit().createResizedLabel(
          layer.get(),
          outroCreditsText([&txt](int id) { return txt.getStory(id); }, gp.numberVar("tempo", 0)),
          mm.centerX(), mm.centerY(), "center", 14, {}, 300);
      // `ghost` looks the label up by this id much later, so the label is registered in the room
      // as well as named.
      vg::ensureObjExt(*label).id = "crediti";
      room.oi["crediti"] = label;
      layer->alpha = 0;
    }
    room.sequence().wait(2000).say(11162, 11165).then([&room] {
      room.after(1000, [&room] {
        storm(room);
        candlesOut(room);
      });
      room.after(4000, [&room] { room.updateConversation(11166, 11169, [&room] { ghost(room); }); });
    });
  };
  stanzaInGameScene(d, room);
}

}  // namespace vg::ep1
