// The title sequence: ten seconds of a rainy street under a lamp in front of the unlit study, the
// four title words fading in, then the camera plunges forward and the main menu opens. No input.
#include "engine/display/stand_in_label.hpp"
#include "game/foundation/animations.hpp"
#include "game/frontend/menu_rooms.hpp"
#include "game/frontend/menu_scene.hpp"
#include "game/frontend/stanza_zefa.hpp"
#include "game/runtime/base_scene_helper.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/room.hpp"

namespace vg {

namespace splash {

// The plunge and the closing fade share these two times, so both end at 8000 + 2000 = 10000 ms.
constexpr double kSplashPlungeAt = 8000;
constexpr double kSplashPlungeMs = 2000;
constexpr const char* kSplashWords[] = {"s_vesper", "s_in", "s_the", "s_glass"};
// What the words say, shown while their pictures are stand-ins.
constexpr const char* kSplashTitle[] = {"Vesper", "in", "the", "Glass"};

eng::TweenParams splashTween(double ms, double delay = 0, eng::Easing e = eng::Easing::Linear) {
  eng::TweenParams p;
  p.time = ms;
  p.delay = delay;
  p.easing = e;
  return p;
}

// Lists the street in front of the study, in groups 6 and 7. The title words carry their
// kSplashWords entry as id, which is how afterSceneLoad finds them again.
std::vector<ObjDef> splashRows(float cx, float cy) {
  using namespace vg::rows;
  const std::string dir = "lib/img/scenes/menu/";
  const std::string citta = "lib/img/scenes/tarnholm/citta/";
  // Five runs of 100 ms after a 2500 ms delay, for the splash4 picture, which starts at alpha 0
  // and so is unseen until then.
  eng::TweenParams flash = splashTween(100, 2500, eng::Easing::ContinuousLoop);
  flash.iterations = 5;
  flash.set("alpha", 1);
  std::vector<ObjDef> r;
  r.push_back(img(dir + "splash0.png").at(cx, cy).grp(6).id("fMuro").color(0.75f, 0.75f, 0.75f));
  r.push_back(prop("pavimento")
                  .at(cx, cy + 80)
                  .grp(6)
                  .id("fPavimento")
                  .extra("fileName", dir + "splash1.png")
                  .yScale(0.5f)
                  .color(0.75f, 0.75f, 0.75f));
  r.push_back(prop("sea").at(cx, cy + 85).grp(6).extra("fileName", dir + "splashPozzanghera.png").alpha(1));
  r.push_back(effect("pioggiaCerchi").at(cx, cy + 85).grp(6));
  r.push_back(effect("pioggiaVerticale").at(cx, cy - 100).grp(6).id("fPioggia"));
  r.push_back(img(dir + "splash2.png").at(cx, cy + 40).grp(6).yScale(1.5f));
  r.push_back(img(dir + "splash3.png").at(cx - 40, cy + 60).grp(6).id("fOmbra").animation("paleInOut"));
  r.push_back(img(dir + "splash4.png").at(cx - 40, cy + 60).grp(6).alpha(0).transition(flash));
  // One x for each entry of kSplashWords, in the same order; the loop below relies on both having
  // four.
  const float wordX[] = {cx - 75, cx - 25, cx + 15, cx + 70};
  for (int i = 0; i < 4; ++i)
    r.push_back(img(dir + kSplashWords[i] + ".png")
                    .at(wordX[i], cy + 30)
                    .grp(6)
                    .id(kSplashWords[i])
                    .alpha(0)
                    .scale(0.5f));
  r.push_back(effect("schizziPioggia").at(cx, cy + 90).grp(6).alpha(0.35f));
  r.push_back(img(citta + "lampioniBig.png").at(cx + 120, cy).grp(6).id("fLampione"));
  r.push_back(img(citta + "luciLampioniBig.png")
                  .at(cx + 120, cy - 80)
                  .grp(6)
                  .id("fLampione2")
                  .animation("paleInOut"));
  r.push_back(prop("nebbia").at(cx, cy + 60).grp(7).id("fNebbia"));
  return r;
}

// Sets the whole timeline at once through delayed tweens and one timer. The camera is paused
// first, since from here on the tweens move the layers directly.
void afterSceneLoad(Room& room) {
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY();
  baseModuleInit(room);
  room.camera().pause();
  // By place in the order the layers were made: the study's four, then the street's.
  int pos = 0;
  for (const auto& l : room.baseSceneHelper().layers()) {
    // A layer with xMov 0 is neither moved nor counted. pos is therefore the place among the
    // moving layers, and the split after the fourth depends on that.
    if (l->xMov == 0) continue;
    ++pos;
    auto plunge = splashTween(kSplashPlungeMs, kSplashPlungeAt);
    if (pos <= 4) {
      // The study starts at half size and off centre, and waits like that until the plunge brings
      // it to full height.
      l->x += 100;
      l->y += 20;
      l->xScale = l->yScale = 0.5f;
      // Nearer layers widen more: an xMov of 1 gives 1.2, an xMov of 1.5 gives 1.3.
      plunge.set("xScale", 1 + l->xMov / 5).set("yScale", 1).set("x", cx).set("y", cy - 100);
    } else {
      // Tweens already running on a street layer are stopped so they cannot compete with the
      // settling one. That one ends at 3000 ms, well before the plunge touches the same scales.
      room.stopTweens(l);
      auto settle = splashTween(3000, 0, eng::Easing::OutCubic);
      settle.set("xScale", 1).set("yScale", 1);
      room.tween(l, std::move(settle));
      // The street grows far beyond the study, which makes it rush past the viewer: an xMov of 1
      // ends at scale 4.
      const float s = 3 + l->xMov;
      plunge.set("xScale", s).set("yScale", s).set("x", cx - 350).set("y", cy - 250);
    }
    room.tween(l, std::move(plunge));
  }
  room.animations().fadeIn(2000);
  for (int i = 0; i < 4; ++i) {
    auto word = room.obj(kSplashWords[i]);
    if (!word) continue;
    eng::setStandInLabel(*word, kSplashTitle[i]);
    // The words start at 3000, 3200, 3400 and 3600 ms, so the last is fully shown at 5600 ms,
    // before the plunge.
    auto in = splashTween(2000, 3000 + 200.0 * i);
    in.set("alpha", 1);
    // The callback holds the word weakly, so it does not keep a removed object alive and can tell
    // that it is gone.
    eng::ObjWeak w = word;
    in.onComplete = [w, &room] {
      auto o = w.lock();
      if (!o) return;
      // Started only when the fade-in is done, since both tweens drive alpha.
      auto flicker = splashTween(200, 0, eng::Easing::ContinuousLoop);
      flicker.iterations = -1;
      flicker.set("alpha", 0.8f);
      room.tween(o, std::move(flicker));
    };
    room.tween(word, std::move(in));
  }
  // The menu opens from the fade's callback, not from this timer, so the room stays until the
  // screen is dark.
  room.after(kSplashPlungeAt, [&room] {
    room.animations().fadeOut(kSplashPlungeMs, [&menu = menuSceneOf(room)] { menu.goToMenu(); });
  });
}

}  // namespace splash

void fillSplash(RoomDecl& d, Room& room) {
  // Has to run first: it fills the study's rows and resets objs2, which the next line then sets to
  // the street.
  fillStanzaZefa(d, room);
  d.objs2 = splash::splashRows(room.frame().centerX(), room.frame().centerY());
  d.persistentVars = Json{{"canzone", "menu"}};
  d.afterSceneLoad = [&room] { splash::afterSceneLoad(room); };
}

}  // namespace vg
