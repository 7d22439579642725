// The lighthouse shore: the hermit crab and its new shell, the shell in the net, the ghost sailor's
// first apparition and the cuttlefish.
#include "game/episodes/ep1/endless_loop.hpp"
#include "game/episodes/ep1/outskirts/outskirts_rooms.hpp"
#include "game/episodes/ep1/outskirts/shore.hpp"
#include "game/episodes/ep1/self_use.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/foundation/smart_sprite.hpp"
#include "game/runtime/behaviours.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace faro {

// The crab in its new shell plays these instead of its first set.
const std::map<std::string, std::string> kShellSet = {
    {"stay", "stay2"}, {"walk", "walk2"}, {"dito", "dito2"}, {"turn", "turn2"}, {"attack", "attack2"}};

// The 5 units are an offset, so one helper serves ships at different heights. Periods of 8 and 6
// seconds keep the two out of step, meeting again every 24 seconds.
eng::TweenParams bob(double ms) {
  auto p = endlessLoop(ms);
  p.delta = true;
  p.set("y", 5);
  return p;
}

// Builds the rows from the far sky to the near ferns. It reads `cameraSettings` from the room's
// declaration for the ghost's group, so that must be filled in beforehand; `fillFaro` calls
// `shoreDecl` first.
std::vector<ObjDef> faroRows(Room& room, float cx, float cy, float sy) {
  using namespace vg::rows;
  std::vector<ObjDef> r = {
      img(kSpiaggia + "cielo.png").at(cx, cy).grp(1).id("cieloSfondo"),
      img(kSpiaggia + "cielo2.png").at(cx, cy).grp(1).id("cielo").color(1, 0, 0).alpha(0.2f),
      prop("stelle").at(cx, cy - 100).grp(1).id("stelle"),
      img(kSpiaggia + "luna.png").at(cx + 150, cy - 120).grp(1).id("luna"),
      prop("raggiLuce")
          .at(cx + 150, cy - 120)
          .grp(1)
          .id("raggiLuce")
          .color(0.7f, 0.8f, 1)
          .alpha(0.2f)
          .scale(1.5f)
          .method("stop"),
  };
  for (auto& g : distantSeagulls(cx, cy, 2)) r.push_back(std::move(g));
  // The old shell and the three close-up pieces are created here at alpha 0, and the swap later
  // shows them. The two limits stand 100 to either side of the centre and bound the crab's patrol.
  std::vector<ObjDef> rest = {
      img(kSpiaggia + "scogliera.png").at(cx - 300, cy).grp(2).id("scogliera"),
      prop("nebbia").at(cx, cy).grp(2).id("nebbia1"),
      img(kCitta + "faro.png").at(cx - 250, cy - 60).grp(3).id("faro"),
      img(kCitta + "luceBig.png").at(cx - 250, cy - 140).grp(3).id("luce").anchorY(0.1f).rotation(5),
      img(kSpiaggia + "mare.png").at(cx, cy + 20).grp(3).id("mare").yScale(2),
      img(kCitta + "nave1.png").at(cx - 80, cy).grp(3).id("nave1").transition(bob(8000)),
      img(kCitta + "nave2.png").at(cx + 220, cy + 5).grp(3).id("nave2").transition(bob(6000)),
      effect("schizziOnde").at(cx - 50, sy - 20).grp(4).id("schizzi"),
      img(kSpiaggia + "sabbia.png").at(cx, sy + 20).grp(4).id("sabbia"),
      img(kSpiaggia + "erba.png").at(cx + 50, sy + 5).grp(4).id("erba"),
      prop("pavimento")
          .at(cx + 300, sy + 10)
          .grp(4)
          .id("banchina")
          .extra("fileName", kCitta + "banchina2.png"),
      prop("lucciole").at(cx, cy).grp(4).id("lucciole1"),
      swirling(img(kSpiaggia + "erba1.png").at(cx - 200, sy + 10).grp(5).id("erba1"), 0.001f, 2000),
      prop("nebbia").at(cx, cy + 40).grp(5).id("nebbia2"),
      img(kCitta + "rete.png").at(cx + 300, cy - 70).grp(5).id("rete"),
      sprite("paguro.png", "stay").at(cx, sy + 2).grp(5).id("paguro").color(0.75f, 0.75f, 0.75f),
      invisibleItem(10).at(cx - 100, sy).grp(5).id("limitLpaguro"),
      invisibleItem(10).at(cx + 100, sy).grp(5).id("limitRpaguro"),
      img(kItems + "seppia.png").at(cx - 150, sy).grp(5).id("seppia"),
      img(kItems + "conchigliaGialla.png")
          .at(cx + 230, sy - 120)
          .grp(5)
          .id("conchigliaGialla")
          .color(0.65f, 0.65f, 0.65f),
      img(kItems + "conchiglia.png").at(cx, sy).grp(5).id("conchiglia").alpha(0),
      prop("lucciole").at(cx, cy).grp(6).id("lucciole2").scale(2).extra("howMany", 10),
      swirling(img(kSpiaggia + "erba2.png").at(cx + 100, sy + 30).grp(6).id("erba2"), 0.002f, 1000),
      prop("lucciole").at(cx, cy).grp(7).id("lucciole3").scale(4).extra("howMany", 6),
      swirling(img(kSpiaggia + "erba3.png").at(cx - 50, sy + 50).grp(7).id("erba3"), 0.005f, 5000),
      swirling(img(kSpiaggia + "felce.png").at(cx + 350, sy + 60).grp(8).id("felce"), 0.004f, 5000),
      img(kCitta + "pagurone.png").at(cx, cy + 200).grp(10).id("paguroneCorpo").alpha(0),
      img(kCitta + "paguroneTesta.png").at(cx, cy + 260).grp(10).id("paguroneTesta").alpha(0),
      prop("cuoricini").at(cx, cy).grp(10).id("cuore").alpha(0),
  };
  for (auto& x : rest) r.push_back(std::move(x));
  // The ghost sailor stands with the characters.
  r.push_back(sprite("chrFantasmaPirata.png", "stay")
                  .at(cx + 100, sy)
                  .grp(room.decl.cameraSettings->charactersGrp)
                  .id("fantasmaMarinaio")
                  .alpha(0));
  return r;
}

// Gives null for an object of another kind, so callers test the result. It does not own the
// sprite.
SmartSprite* spriteOf(const eng::ObjPtr& o) { return dynamic_cast<SmartSprite*>(o.get()); }

// The crab's beat: its walking sound and its patrol, restarted after every interruption.
void crabBeat(Room& room) {
  room.play(kSndGranchioCammina, 1, -1);
  room.behaviours().giraInTondo(room.hotspot("paguro"), room.hotspot("limitLpaguro"),
                                room.hotspot("limitRpaguro"), 0.5);
}

// The patrol is dropped before the sequence plays, otherwise it would go on moving the crab. A
// sequence the crab has no method for is skipped. The walking sound is left to the callers.
void crabStops(Room& room, const std::string& seq) {
  const auto& crab = room.hotspot("paguro");
  room.behaviours().resetFollow(crab);
  if (crab->hasMethod(seq)) crab->call(seq);
}

void crabPinches(Room& room) {
  room.startCinematicAndPause();
  crabStops(room, "attack");
  room.stop(kSndGranchioCammina);
  room.play(kSndGranchio, 1, -1);
  room.player().doThenStay("raccogli");
  room.updateConversation(10132, 10133);
}

// The close-up of the crab in love with its new shell.
void swapCloseUp(Room& room) {
  const auto& m = room.frame();
  struct Part {
    const char* id;
    float y, rotation, scale;
  };
  // End values for each piece. The body rises from 200 below the centre to the centre and the head
  // from 260 to 80 below it, so the head stays the lower of the two; the heart does not move.
  // After 2500 ms they vanish together.
  for (const Part& p : {Part{"paguroneCorpo", m.centerY(), 5, 1.1f},
                        Part{"paguroneTesta", m.centerY() + 80, 0, 1.2f}, Part{"cuore", m.centerY(), 0, 1}}) {
    const auto& o = room.hotspot(p.id);
    o->alpha = 1;
    eng::TweenParams t;
    t.time = 2500;
    t.set("y", p.y).set("rotation", p.rotation).set("xScale", p.scale).set("yScale", p.scale);
    t.onComplete = [w = eng::ObjWeak(o)] {
      if (auto x = w.lock()) x->alpha = 0;
    };
    room.tween(o, std::move(t));
  }
}

// The yellow shell given to the crab: it leaves its old shell, which Redoz takes.
void crabSwap(Room& room) {
  // The close-up runs on its own tweens over the start of the sequence, which does not wait for
  // it. The flag is set before the animation, and `fillFaro` reads it to build the room with the
  // crab already in its new shell.
  swapCloseUp(room);
  room.setFlag(kPaguroDone, 1);
  room.startCinematicAndPause();
  crabStops(room, "stay");
  // The steps run after this function has returned, so these are copies of the pointers, which the
  // lambdas keep.
  auto crab = room.hotspot("paguro"), yellow = room.hotspot("conchigliaGialla"),
       old = room.hotspot("conchiglia");
  auto redoz = room.currentCharacter;
  room.sequence()
      .walkTo(redoz, crab, 1, 100)
      .then([&room] { room.player().doThenStay("raccogli"); })
      .wait(250)
      .then([&room, yellow, redoz] {
        // The shell may have been hidden when the room was built, so it is made visible again and
        // placed on Redoz before it is used.
        yellow->isVisible = true;
        yellow->alpha = 1;
        yellow->x = redoz->x;
        yellow->y = redoz->y - 5;
        room.behaviours().moveTo(
            redoz, yellow, 1, [&room] { room.player().toL(); }, 50);
      })
      .wait(1000)
      .step([&room, crab, yellow, old](Hook next) {
        // While the crab is between shells just its walk is replaced, by `walk3`. The old shell
        // appears at the spot the crab leaves.
        if (auto* s = spriteOf(crab)) s->seqSet = {{"walk", "walk3"}};
        old->alpha = 1;
        old->isVisible = true;
        old->x = crab->x;
        old->y = crab->y - 10;
        room.behaviours().moveTo(crab, yellow, 1, [&room, crab, yellow, next] {
          // The order matters: the new set is in place before the patrol restarts, so the crab
          // walks with `walk2`. The loose yellow shell is hidden because the crab now wears it.
          // The sequence goes on from here, not before the crab has arrived.
          if (auto* s = spriteOf(crab)) s->seqSet = kShellSet;
          yellow->isVisible = false;
          crabBeat(room);
          next();
        });
      })
      .then([&room, old] { room.camera().specialPos(old->x, 1000); })
      .walkTo(redoz, old)
      .then([&room] { room.player().doThenStay("raccogli"); })
      .wait(250)
      .then([&room, old] { room.give(old, true); })
      .say(10060)
      .then([&room] { room.endCinematicAndResume(); });
}

// An item with its own entry gets its own lines, and "any" covers the rest. The two shells start
// from 10134, so `onLine` stops the crab and makes it answer; the general reply is 10137 alone,
// which leaves it walking.
void makeCrabHotspot(Room& room) {
  OnView v;
  v.action = [&room] { crabPinches(room); };
  v.itemToUse = kItemConchigliaGialla;
  v.noGesto = true;
  v.onItemUsed = [&room](const std::string&) { crabSwap(room); };
  v.wrongItems[kItemRetino] = WrongItem{1013701, std::nullopt};
  v.wrongItems[kItemConchigliaVerde] = WrongItem{10134, 10137};
  v.wrongItems[kItemConchiglia] = WrongItem{10134, 10137};
  v.wrongItems["any"] = WrongItem{10137, std::nullopt};
  room.creaHotspot(room.hotspot("paguro"), v);
}

// The fall of the shell knocked out of the net. Only once the net has hit it (conchigliaGiu 1: it
// falls now; 2: it lies on the ground already); it then stays on the ground for good.
void preparaConchiglia(Room& room) {
  // The net's method exists whether or not the shell was hit, so the check has to be here: with
  // neither value the shell stays where it hangs.
  const int giu = room.flag(kConchigliaGiu);
  if (giu != 1 && giu != 2) return;
  const auto& shell = room.hotspot("conchigliaGialla");
  auto& e = room.ext("conchigliaGialla");
  e.onView = OnView{};  // the hanging shell's record goes: from now on it is picked up
  e.onWrongItem = nullptr;
  e.onWrongItemNoDescr = false;
  // Must follow the clearing above, which would otherwise wipe the record that makes the shell
  // pickable.
  pickableWithLine(room, "conchigliaGialla", 1006001);
  // The shell lands at the character's feet, or on the room's ground line when there is no
  // character yet.
  const float ground = room.currentCharacter ? room.currentCharacter->y : room.decl.squadY.value_or(0);
  // The sound comes 500 ms into a bounce of 1500. When the room is built again with the value 2,
  // the shell is put on the ground without sound or movement.
  if (giu == 1) {
    room.after(500, [&room] { room.play(kSndConchiglia); });
    eng::TweenParams p;
    p.time = 1500;
    p.easing = eng::Easing::OutBounce;
    p.set("y", ground).set("rotation", 5);
    room.tween(shell, std::move(p));
  } else {
    shell->y = ground;
    shell->rotation = 5;
  }
  // Set as the fall begins, so leaving before it ends still finds the shell on the ground next
  // time.
  room.setFlag(kConchigliaGiu, 2);
}

void netOnShell(Room& room, const std::string& key) {
  if (key != kItemRetino) {
    room.updateConversation(103413);
    return;
  }
  // The flag must be 1 before the cast starts: at its end the cast calls `preparaConchiglia`,
  // which does nothing without it.
  room.setFlag(kConchigliaGiu, 1);
  room.decl.skipErrorCount = true;
  specialItems(room, kItemRetino);
}

// Sets the shell up for one of three cases: hanging in the net, lying on the ground or gone.
void prepareShell(Room& room) {
  const auto& shell = room.hotspot("conchigliaGialla");
  shell->methods["preparaConchiglia"] = [&room](eng::MethodCall&) -> Json {
    preparaConchiglia(room);
    return nullptr;
  };
  // Called directly as well, to put back a shell knocked down on an earlier visit.
  preparaConchiglia(room);
  // A shell that can no longer become an item is hidden, and gets no hotspot below.
  if (!room.inventory().canCreatePickableItem(*shell)) {
    shell->isVisible = false;
    return;
  }
  // From here on the shell is still in the net. Without this test the hanging record would replace
  // the pickable one that a fallen shell has just received.
  if (room.flag(kPaguroDone) != 0 || room.hasFlag(kConchigliaGiu)) return;
  OnView v;
  v.descr = 1006000;
  v.margin = 25;
  room.creaHotspot(shell, v);
  auto& e = room.ext("conchigliaGialla");
  e.onWrongItemNoDescr = true;
  e.onWrongItem = [&room](const std::string& key) { netOnShell(room, key); };
}

// The ghost sailor shows once, the first time the room is ever built.
void armGhost(Room& room) {
  // The flag is set when the ghost is armed, not when it is met, so a visit without passing it
  // uses up the chance.
  if (room.hasFlag(kMarinaioFaro)) return;
  room.setFlag(kMarinaioFaro, 1);
  const auto& ghost = room.hotspot("fantasmaMarinaio");
  auto& e = room.ext("fantasmaMarinaio");
  e.onView = OnView{};
  e.onPassingBy = [&room, w = eng::ObjWeak(ghost)] {
    // The hook removes itself: copy what it needs first.
    Room& r = room;
    auto g = w.lock();
    if (!g) return;
    auto* x = objExt(g);
    x->onPassingBy = nullptr;
    x->onView.reset();
    r.startCinematicAndPause();
    r.updateConversation(10043, 10048, [&r] { r.endCinematicAndResume(); });
    r.play(kSndTensione1);
    // Redoz's position is read at the moment of passing, so the ghost appears right where he is.
    if (r.currentCharacter) g->x = r.currentCharacter->x;
    // A single pass replaces the endless repetition, so the apparition does not come back.
    auto p = endlessLoop(3000);
    p.iterations = 1;
    p.set("alpha", 1);
    r.tween(g, std::move(p));
  };
}

void startLighthouse(Room& room) {
  // The beam is created at 5 degrees and swings to -15, a sweep of 20, dimming to alpha 0.1 on the
  // way.
  auto p = endlessLoop(10000);
  p.set("alpha", 0.1f).set("rotation", -15);
  room.tween(room.hotspot("luce"), std::move(p));
  // The timer holds the spray weakly, so it does not keep it alive and does nothing once it is
  // gone.
  room.every(5000, [w = eng::ObjWeak(room.hotspot("schizzi"))] {
    if (auto s = w.lock(); s && s->hasMethod("playEffect")) s->call("playEffect");
  });
}

// Spoken lines serve as cues: those of the pinch and of the wrong shells move the crab, and 10046,
// from the ghost's talk, turns the player's back. Renumbering a line means changing its case here.
void onLine(Room& room, int lineId) {
  const auto& crab = room.hotspot("paguro");
  switch (lineId) {
    case 10133:
      crabBeat(room);
      room.stop(kSndGranchio);
      room.endCinematicAndResume();
      break;
    case 10134:
      crabStops(room, "stay");
      break;
    case 10135:
      if (room.currentCharacter) Personaggi::faceIt(crab, *room.currentCharacter);
      // The second's delay lets the crab face Redoz before it lifts its finger. The patrol
      // restarts when that sequence has ended, so the crab does not slide along while gesturing.
      room.after(1000, [&room, crab] {
        room.stop(kSndGranchioCammina);
        room.play(kSndGranchio);
        crab->call("dito", Json::array(), [&room] { crabBeat(room); });
      });
      break;
    case 10046:
      room.player().osservaDiSpalle();
      break;
    default:
      break;
  }
}

}  // namespace faro

void fillFaro(RoomDecl& d, Room& room) {
  using namespace faro;
  const auto& m = room.frame();
  // Comes before the rows, which read the ground line and the camera settings from the
  // declaration.
  shoreDecl(d, room, {0, 0.05f, 0.2f, 1, 1, 1.5f, 1.7f, 2, 3, 0});
  shoreMusic(d, room, "tribale");
  d.objs = faroRows(room, m.centerX(), m.centerY(), *d.squadY);
  d.onSceneReady = [&room] {
    openShore(room, kSceneSpiaggia2, kScenePorto);
    // Decided before `crabBeat`, so that a crab that has already swapped starts its patrol in the
    // new shell.
    if (room.flag(kPaguroDone) != 0) {
      if (auto* s = spriteOf(room.hotspot("paguro"))) s->seqSet = kShellSet;
      room.hotspot("conchigliaGialla")->isVisible = false;
    }
    crabBeat(room);
    makeCrabHotspot(room);
    startLighthouse(room);
    armGhost(room);
    pickableWithLine(room, "seppia", 10081, 30);
    prepareShell(room);
  };
  d.conversationCallback = [&room](int lineId, const std::string&) { onLine(room, lineId); };
}

}  // namespace vg::ep1
