// Episode 1's outro: the narrator ends the tale, a storm blows the candles out, the narrator turns
// out to be a ghost, then the credits roll and the main menu follows. Marks the episode completed.
#include <string>
#include <tuple>

#include "engine/anim/transitions.hpp"
#include "game/episodes/ep1/frame_rooms.hpp"
#include "game/foundation/effects.hpp"
#include "game/foundation/game_progress.hpp"
#include "game/foundation/util.hpp"
#include "game/foundation/util_color.hpp"
#include "game/frontend/stanza_zefa.hpp"
#include "game/game.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace {

constexpr double kCreditsRiseMs = 75000;

void outroTween(Room& room, const char* id, eng::TweenParams p) {
  if (auto o = room.obj(id)) room.game.engine.transitions.to(o, std::move(p));
}

eng::TweenParams outroBy(double ms, std::initializer_list<std::pair<const char*, float>> props,
                         bool delta = true) {
  eng::TweenParams p;
  p.time = ms;
  p.delta = delta;
  for (const auto& [k, v] : props) p.set(k, v);
  return p;
}

void outroPlay(Room& room, const char* name, float volume = 1) {
  if (auto* fx = room.soundMng().effect(name)) fx->play(volume);
}

void outroStorm(Room& room) {
  for (const char* s : {"vento", "porta", "botta", "fotoRotte"}) outroPlay(room, s);
  outroTween(room, "tendaR", outroBy(100, {{"x", 20}, {"rotation", -30}}));
  outroTween(room, "tendaL", outroBy(100, {{"x", -20}, {"rotation", 30}}));
  for (const char* id : {"antaL", "antaR"})
    if (auto o = room.obj(id); o && o->parent()) o->parent()->toFront(o.get());
  auto antaL = outroBy(50, {{"x", -40}});
  antaL.set("xScale", -1);
  outroTween(room, "antaL", std::move(antaL));
  auto antaR = outroBy(50, {{"x", 80}});
  antaR.set("xScale", 1);
  outroTween(room, "antaR", std::move(antaR));
  auto fiore = outroBy(200, {{"y", 60}, {"rotation", 90}});
  fiore.delay = 100;
  outroTween(room, "fiore", fiore);
  auto fioreFade = outroBy(200, {{"alpha", 0}}, false);
  fioreFade.delay = 100;
  outroTween(room, "fiore", std::move(fioreFade));
  if (auto o = room.obj("pioggiaFinestra"); o && o->parent()) o->parent()->toFront(o.get());
}

void outroCandlesOut(Room& room) {
  auto& tr = room.game.engine.transitions;
  if (auto o = room.obj("luceCandela")) o->isVisible = false;
  auto candle = room.obj("candela1");
  if (auto* layer = candle ? candle->parent() : nullptr) {
    auto flare = room.game.effects.createEffect(layer, "fiammata2");
    flare->alpha = 0.5f;
    flare->x = candle->x + 5;
    flare->y = candle->y + 5;
  }
  eng::TweenParams dark;
  dark.time = 200;
  dark.set("fill.r", 0.3f).set("fill.g", 0.3f).set("fill.b", 0.3f);
  for (const char* id : {"zefa", "sedia", "scrivania", "gatto"})
    if (auto o = room.obj(id)) {
      resetColorTransition(tr, o.get());
      colorTransition(tr, o.get(), dark);
    }
  for (const auto& [id, dx, dy] :
       {std::tuple{"candela1", 10.0f, -4.0f}, std::tuple{"candela2", 7.0f, -2.0f}}) {
    outroTween(room, id, outroBy(500, {{"x", dx}, {"y", dy}}));
    auto fade = outroBy(500, {{"alpha", 0}}, false);
    std::weak_ptr<eng::Emitter> weak = std::dynamic_pointer_cast<eng::Emitter>(room.obj(id));
    fade.onComplete = [weak] {
      if (auto e = weak.lock()) stopEffect(*e);
    };
    outroTween(room, id, std::move(fade));
  }
}

// The ghost, the credits, and the menu once they have risen.
void outroGhost(Room& room) {
  auto& t = room.game.engine.transitions;
  if (auto z = room.obj("zefa")) {
    resetColorTransition(t, z.get());
    eng::TweenParams ghost;
    ghost.time = 3000;
    ghost.set("fill.r", 0.25f).set("fill.g", 0.7f).set("fill.b", 1).set("fill.a", 0.5f);
    colorTransition(t, z.get(), ghost);
    if (auto* layer = z->parent()) {
      auto spirit = room.game.effects.createEffect(layer, "spirit2");
      spirit->x = z->x;
      spirit->y = z->y - 20;
    }
  }
  if (auto* fx = room.soundMng().effect("voceFantasma")) fx->play(1, -1);
  outroPlay(room, "tensione1");
  outroTween(room, "aloneSpettrale", outroBy(3000, {{"alpha", 0.5f}}, false));
  room.sequence()
      .step([&room](Hook next) { room.updateConversation(11170, std::nullopt, next); })
      .then([&room] {
        outroPlay(room, "tensione3");
        if (auto f = room.obj("facciaFantasma")) {
          f->alpha = 1;
          f->xScale = f->yScale = 0.9f;
          room.game.engine.transitions.to(f, outroBy(3000, {{"xScale", 1}, {"yScale", 1}}, false));
        }
      })
      .wait(1500)
      .then([&room] {
        for (const char* id : {"facciaFantasma", "zefa"})
          if (auto o = room.obj(id)) o->alpha = 0;
        room.soundMng().playMusic("trailer", 1, 1);
        if (auto trophy = room.obj("ep6")) room.camera().inquadraOggetto(*trophy, 100000);
      })
      .wait(1000)
      .step([&room](Hook next) {
        auto layer = room.getGrp(11);
        auto label = room.obj("crediti");
        if (!layer || !label) return next();
        room.game.engine.transitions.to(layer, outroBy(500, {{"alpha", 1}}, false));
        eng::TweenParams rise = outroBy(kCreditsRiseMs, {{"y", -(label->height + 100)}});
        rise.onComplete = next;
        room.game.engine.transitions.to(label, std::move(rise));
      })
      .then([&room] { room.goToMenu(); });
}

}  // namespace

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

void fillOutro(RoomDecl& d, Room& room) {
  using namespace vg::rows;
  const auto& m = room.game.engine.display.metrics;
  const float cx = m.centerX(), cy = m.centerY();
  fillStanzaZefa(d, room);
  d.canzone = "menu";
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
    auto& gp = room.gameProgress();
    if (!gp.settings["completedEpisodes"].is_object()) gp.settings["completedEpisodes"] = Json::object();
    gp.settings["completedEpisodes"]["ep1"] = 1;
    room.animations().fadeIn(2000);
    if (auto* j = room.joystick()) j->pause();
    room.keepCinematic();
    if (auto layer = room.getGrp(11)) {
      auto& txt = room.game.txtMng;
      const auto& mm = room.game.engine.display.metrics;
      auto label = room.game.uiKit.createResizedLabel(
          layer.get(),
          outroCreditsText([&txt](int id) { return txt.getStory(id); }, gp.numberVar("tempo", 0)),
          mm.centerX(), mm.centerY(), "center", 14, {}, 300);
      vg::ensureObjExt(*label).id = "crediti";
      room.oi["crediti"] = label;
      layer->alpha = 0;
    }
    room.sequence()
        .wait(2000)
        .step([&room](Hook next) { room.updateConversation(11162, 11165, next); })
        .then([&room] {
          room.util().makeTimer(1000, [&room] {
            outroStorm(room);
            outroCandlesOut(room);
          });
          room.util().makeTimer(
              4000, [&room] { room.updateConversation(11166, 11169, [&room] { outroGhost(room); }); });
        });
  };
  stanzaInGameScene(d, room);
}

}  // namespace vg::ep1
