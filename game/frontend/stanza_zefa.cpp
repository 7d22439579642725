/*
 * Describes the narrator's study as rows of objects and animates it once they exist.
 * fillStanzaZefa writes the rows and camera settings into a room declaration, and scenes built on
 * the study add their own rows to objs2 afterwards. When the room has loaded, baseModuleInit
 * prepares it with the candles out, and zefaIn then shows the narrator and lights them. The rows
 * and the later steps are tied together only by ids looked up through room.obj, so renaming one in
 * a row means renaming it in these functions too.
 */
#include "game/frontend/stanza_zefa.hpp"

#include "game/foundation/effects.hpp"
#include "game/foundation/util_color.hpp"
#include "game/frontend/context.hpp"
#include "game/runtime/room.hpp"

namespace vg {

namespace {

constexpr const char* kStanzaDir = "lib/img/scenes/menu/";
constexpr const char* kStanzaLight = "lib/img/oggetti/luceTonda.png";
// The candle light on the narrator, the chair, the desk and the cat.
constexpr float kCandleR = 1, kCandleG = 0.95f, kCandleB = 0.9f;

std::string stanzaImg(const std::string& name) { return kStanzaDir + name; }

// Builds the rows layer by layer, with grp as the layer number and positions relative to the
// screen centre. The dark colours on the narrator, chair, desk and cat are the unlit state; zefaIn
// later blends those four to the candle colour.
std::vector<ObjDef> stanzaRows(float cx, float cy) {
  using namespace vg::rows;
  std::vector<ObjDef> r;
  // Layer 1: the night behind the window, the floor, the back wall, the window and the fireplace.
  r.push_back(rect(1000, 150).at(cx, cy - 40).grp(1).fill("gradient").color(0.1f, 0.3f, 0.5f));
  r.push_back(effect("pioggiaFinestra").at(cx - 100, cy - 70).grp(1).id("pioggiaFinestra"));
  r.push_back(effect("pioggiaFinestra").at(cx - 130, cy - 60).grp(1));
  r.push_back(effect("pioggiaFinestra").at(cx - 70, cy - 60).grp(1));
  r.push_back(prop("pavimento")
                  .at(cx, cy + 90)
                  .grp(1)
                  .extra("fileName", stanzaImg("pavimento.png"))
                  .color(0.5f, 0.5f, 0.5f));
  r.push_back(img(stanzaImg("bg1.png")).at(cx, cy).grp(1));
  r.push_back(img(stanzaImg("finestra0.png")).at(cx - 100, cy - 40).grp(1));
  r.push_back(img(stanzaImg("finestra1.png")).at(cx - 120, cy - 40).grp(1).id("antaL"));
  // The right wing is the left one's picture mirrored by the negative scale, as with the curtains
  // below.
  r.push_back(img(stanzaImg("finestra1.png")).at(cx - 80, cy - 40).grp(1).id("antaR").xScale(-1));
  r.push_back(img(stanzaImg("tenda.png")).at(cx - 150, cy - 30).grp(1).id("tendaL").animation("animate"));
  r.push_back(
      img(stanzaImg("tenda.png")).at(cx - 50, cy - 30).grp(1).id("tendaR").xScale(-1).animation("animate"));
  r.push_back(img(stanzaImg("tenda.png")).at(cx + 220, cy - 30).grp(1).animation("animate"));
  r.push_back(img(stanzaImg("tenda.png")).at(cx + 300, cy - 30).grp(1).xScale(-1).animation("animate"));
  r.push_back(effect("polvere").at(cx - 100, cy).grp(1));
  r.push_back(effect("polvere").at(cx + 150, cy).grp(1));
  r.push_back(img(stanzaImg("camino0.png")).at(cx + 130, cy + 40).grp(1));
  r.push_back(effect("fumo").at(cx + 130, cy + 20).grp(1));
  r.push_back(effect("camino").at(cx + 130, cy + 55).grp(1));
  r.push_back(effect("cenere").at(cx + 130, cy + 60).grp(1));
  // Layer 2: shelves with the six trophies, the flower, the window's glow and rays, the fireplace front.
  r.push_back(img(stanzaImg("bg2.png")).at(cx + 40, cy - 60).grp(2));
  // The trophies start black, and baseModuleInit finds them by the ids "ep1" to "ep6" to light up
  // the completed ones.
  for (int n = 1; n <= 6; ++n) {
    // Three to a row, 25 apart: n = 5 gives column 4 % 3 = 1 and row 4 / 3 = 1, so x = cx + 5 and
    // y = cy - 50.
    const float x = cx - 20 + 25.0f * float((n - 1) % 3), y = cy - 75 + 25.0f * float((n - 1) / 3);
    r.push_back(img(stanzaImg("oggettoSpeciale" + std::to_string(n) + ".png"))
                    .at(x, y)
                    .grp(2)
                    .id("ep" + std::to_string(n))
                    .color(0, 0, 0));
  }
  r.push_back(img(stanzaImg("fiore.png")).at(cx - 100, cy + 5).grp(2).id("fiore"));
  // Pairs a glow with a ray at cx - 130, cx - 100 and cx - 70, spread evenly about the window's
  // centre at cx - 100.
  for (int i = 0; i < 3; ++i) {
    const float x = cx - 130 + 30.0f * float(i);
    r.push_back(img(kStanzaLight).at(x, cy - 40).grp(2).color(0, 0.6f, 0.8f).alpha(0.5f));
    r.push_back(prop("raggiLuce").at(x, cy - 60).grp(2).color(0, 0.6f, 0.8f).alpha(0.2f));
  }
  r.push_back(img(stanzaImg("camino1.png")).at(cx + 130, cy + 45).grp(2));
  r.push_back(img(kStanzaLight)
                  .at(cx + 130, cy + 50)
                  .grp(2)
                  .color(1, 0.5f, 0.1f)
                  .animation("paleInOut")
                  .extra("time", 1000));
  r.push_back(effect("polvere").at(cx, cy).grp(2));
  // Layer 3: dust and the chair.
  r.push_back(effect("polvere").at(cx - 200, cy + 20).grp(3));
  r.push_back(img(stanzaImg("sedia.png")).at(cx - 300, cy + 60).grp(3).id("sedia").color(0.3f, 0.3f, 0.3f));
  // Layer 4: the narrator at the desk, the cat and the candles.
  r.push_back(
      sprite("chrZefaScrivania.png", "stay").at(cx - 257, cy + 50).grp(4).id("zefa").color(0.1f, 0.1f, 0.1f));
  r.push_back(
      img(stanzaImg("scrivania.png")).at(cx - 250, cy + 75).grp(4).id("scrivania").color(0.3f, 0.3f, 0.3f));
  r.push_back(sprite("gatto.png", "stay").at(cx - 195, cy + 52).grp(4).id("gatto").color(0.3f, 0.3f, 0.3f));
  // Both candle ids are needed by stanzaCandles, and zefaIn places its flares by the first.
  r.push_back(effect("candela").at(cx - 285, cy + 45).grp(4).id("candela1"));
  r.push_back(effect("candela").at(cx - 225, cy + 45).grp(4).id("candela2"));
  r.push_back(img(kStanzaLight)
                  .at(cx - 255, cy + 40)
                  .grp(4)
                  .id("luceCandela")
                  .color(0.8f, 0.5f, 0.2f)
                  .alpha(0.5f)
                  .animation("paleInOut")
                  .extra("time", 2000));
  return r;
}

// Flames are emitters, so they are played or stopped, while their glow is a picture that is shown
// or hidden. An object that is missing or is not an emitter is passed over.
void stanzaCandles(Room& room, bool lit) {
  for (const char* id : {"candela1", "candela2"})
    if (auto c = std::dynamic_pointer_cast<eng::Emitter>(room.obj(id))) lit ? playEffect(*c) : stopEffect(*c);
  if (auto l = room.obj("luceCandela")) l->isVisible = lit;
}

}  // namespace

void fillStanzaZefa(RoomDecl& d, Room& room) {
  const auto& m = room.frame();
  CameraSettings cs;
  cs.parallaxW = 1000;
  cs.charactersGrp = 1;
  cs.noTremolio = true;
  cs.layersSpeed = {1, 1.05f, 1.45f, 1.5f, 0, 1, 1.2f, 1.5f, 2, 2.5f, 0};
  d.cameraSettings = cs;
  d.objs = stanzaRows(m.centerX(), m.centerY());
  // Emptied here, so a scene must add its own rows after calling this function.
  d.objs2 = std::vector<ObjDef>{};
  d.unloadModules = {kStanzaModule};
}

// An invisible mark for the camera, at the narrator's x but 30 higher than the sprite's centre.
// zefaIn looks it up by id and leaves out the close framing when a scene has not added it.
ObjDef zefaSpotRow(const eng::ScreenMetrics& m) {
  using namespace vg::rows;
  return invisibleItem(10).at(m.centerX() - 257, m.centerY() + 20).grp(6).id("zefaSpot");
}

void baseModuleInit(Room& room) {
  auto& g = room.game;
  g.camera.noTremolio = true;
  // Hides the joystick only when the room uses the game's shared one; a room with none or with its
  // own is left alone.
  if (auto* joy = room.joystick(); joy && joy == &g.joystick) g.joystick.hidden();
  room.looppa("pioggia", 1);
  // The contains test keeps the lookup from adding an empty entry to the settings. As one arm is a
  // temporary, done refers to a copy that lives as long as the reference, and a missing entry
  // gives null, which the is_object test below turns away.
  const Json& done = g.gameProgress.settings.contains("completedEpisodes")
                         ? g.gameProgress.settings["completedEpisodes"]
                         : Json();
  for (int n = 1; n <= 6; ++n) {
    const std::string key = "ep" + std::to_string(n);
    // The key's presence alone marks an episode as completed; its value is not looked at.
    if (done.is_object() && done.contains(key))
      if (auto t = room.obj(key)) setFillColor(t.get(), Json::array({1, 1, 1}));
  }
  stanzaCandles(room, false);
}

// Opens on a close view of the narrator that widens as the picture fades in, then lights the
// candles. The steps are timers counted from this call, so their delays have to be kept in step
// with one another.
void zefaIn(Room& room) {
  auto& g = room.game;
  auto zefa = room.obj("zefa");
  auto spot = room.obj("zefaSpot");
  // The line driver calls parla and taci on the speaker: stopping to speak is the idle pose.
  if (dynamic_cast<SmartSprite*>(zefa.get())) {
    // The methods are stored on the narrator itself, so a shared pointer in them would form a
    // cycle and keep the object alive for good.
    eng::ObjWeak w = zefa;
    zefa->methods["taci"] = [w](eng::MethodCall&) -> Json {
      if (auto o = std::dynamic_pointer_cast<SmartSprite>(w.lock())) o->playSeq("stay");
      return nullptr;
    };
    zefa->methods["parla"] = [w](eng::MethodCall&) -> Json {
      if (auto o = std::dynamic_pointer_cast<SmartSprite>(w.lock())) o->playSeq("parla");
      return nullptr;
    };
  }
  if (spot) g.camera.inquadraOggetto(*spot, 0);
  room.after(10, [&room] {
    // Looked up again when the timer fires instead of keeping spot, which may be gone by then.
    if (auto s = room.obj("zefaSpot")) room.camera().zoom2(s.get(), 2, 0);
  });
  // The zoom back takes until 600 ms, so it is over before the candles are lit at 1000 ms.
  room.after(100, [&room] { room.camera().zoom2(nullptr, 1, 500); });
  g.animations.fadeIn(500);
  room.after(1000, [&room] {
    auto& game = room.game;
    stanzaCandles(room, true);
    for (SoundId s : {kSndFiammiferi, kSndFuocoVoodoo}) room.play(s);
    eng::TweenParams p;
    p.time = 250;
    p.delay = 100;
    // These fields are blended from the dark row colours, starting 100 ms after the flames and
    // taking 250 ms.
    p.set("fill.r", kCandleR).set("fill.g", kCandleG).set("fill.b", kCandleB);
    for (const char* id : {"zefa", "sedia", "scrivania", "gatto"})
      if (auto o = room.obj(id)) colorTransition(game.engine.transitions, o.get(), p);
    auto candle = room.obj("candela1");
    // The flares go into the candle's own layer so that they share its coordinates and move with
    // it. Without the candle or its layer there is nowhere to put them, and the step ends here.
    auto* layer = candle ? candle->parent() : nullptr;
    if (!layer) return;
    auto flare = game.effects.createEffect(layer, "fiammata");
    flare->alpha = 0.5f;
    auto flare2 = game.effects.createEffect(layer, "fiammata2");
    for (auto& f : {flare, flare2}) {
      f->x = candle->x + 5;
      f->y = candle->y + 5;
    }
  });
}

// Adds what a study inside the game scene needs, using chain so that hooks the scene has already
// set are kept. Call it after those assignments, as fillRecap does.
void stanzaInGameScene(RoomDecl& d, Room& room) {
  chain(d.onSceneReady, [&room] {
    // Registers the narrator's sprite under the character name, which makes it reachable through
    // room.characters as well as by id.
    if (auto z = room.obj("zefa")) room.characters["Zefa"] = z;
  });
  chain(d.onFree, [&room] { room.stop(kSndPioggia); });
}

}  // namespace vg
