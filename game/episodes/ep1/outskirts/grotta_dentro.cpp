// Inside the cave: four totems of turning slices, the slot for the onion ring, the button that
// tests the totems, and the loot behind them. The bats squeak when the player comes near.
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include "game/episodes/ep1/outskirts/outskirts_rooms.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/outskirts/swamp_scenery.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/foundation/selettore.hpp"
#include "game/foundation/sound_mng.hpp"
#include "game/foundation/ui_kit.hpp"
#include "game/foundation/util.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/props/puzzle_pieces.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace grotta_dentro {

constexpr int kCaveTotems = 4, kCaveCloseUp = 14;
// The face each totem must show on all its slices, indexed from 0 while totem ids count from 1:
// totem 3 reads entry 2 and needs face 3.
constexpr std::array<int, kCaveTotems> kCaveTargets = {2, 2, 3, 2};
constexpr int kCaveLootLocked = 102542, kCaveLootTaken = 102543;
constexpr int kCaveSlotDescr = 102548, kCaveSlotWrong = 102549;
constexpr int kCaveLooted = 2;  // room status once the loot is taken
// The light step is both the length of one fade and the gap between one totem's light and the
// next.
constexpr double kCaveLightStepMs = 250, kCaveSelectLockMs = 1001;

// Lives in the room's state. The selector, label and closeUp are set together when a close-up
// opens and released together when it closes.
struct CaveState {
  std::shared_ptr<Selettore> selector;
  std::shared_ptr<eng::Text> exitLabel;
  eng::ObjPtr closeUp;
  // Frame in which the close-up opened; keys arriving in that same frame are ignored.
  std::uint64_t openedFrame = 0;
  bool batsCooling = false;
};

// Joins a prefix and a number from 1: "a" is the totem in the room, "p" its close-up, "f", "l" and
// "al" its lights.
std::string caveId(const char* prefix, int i) { return prefix + std::to_string(i); }

// The slices' grinding: "incastro" and a "rotola" that fades.
void caveGrind(Room& room) {
  room.play(kSndIncastro);
  room.play(kSndRotola);
  // The effect is looked up only after play() has started it, and the fade is skipped if none is
  // found.
  if (auto* fx = room.soundMng().effect(kSndRotola.str())) fx->fadeOut(1000);
}

void caveFade(Room& room, const eng::ObjPtr& o, float alpha) {
  eng::TweenParams p;
  p.time = kCaveLightStepMs;
  p.set("alpha", alpha);
  room.tween(o, std::move(p));
}

// Widens the object from a hundredth of its width to full. The start scale is set on each call, so
// caveReset need only hide the object.
void caveUnfold(Room& room, const eng::ObjPtr& o) {
  o->isVisible = true;
  o->xScale = 0.01f;
  eng::TweenParams p;
  p.time = kCaveLightStepMs;
  p.set("xScale", 1);
  room.tween(o, std::move(p));
}

void caveShow(Room& room, const std::string& id, bool shown) { room.hotspot(id)->isVisible = shown; }

// Puts the shadow's x 1000 left of the totem. Totem 1 stands at cx - 500, which gives cx - 1500,
// the place the row declares; each further totem moves it 300 to the right.
void caveDarknessAt(Room& room, int totem) {
  room.hotspot("ombra")->x = room.hotspot(caveId("a", totem))->x - 1000;
}

// The delay grows with the number: totem 1 lights at 250 ms and totem 4 at 1000, with its fade
// done at 1250. Called in a plain loop, this still lights them one after another.
void caveLight(Room& room, int i) {
  room.after(kCaveLightStepMs * i, [&room, i] {
    caveUnfold(room, room.hotspot(caveId("f", i)));
    caveShow(room, caveId("l", i), true);
    caveFade(room, room.hotspot(caveId("al", i)), 1);
    caveDarknessAt(room, i);
  });
}

// Returns the lights to dark and the shadow to the first totem. It does not turn the slices, so
// the player's arrangement survives a failed test.
void caveReset(Room& room) {
  for (int i = 1; i <= kCaveTotems; ++i) {
    caveShow(room, caveId("l", i), false);
    caveShow(room, caveId("f", i), false);
    caveFade(room, room.hotspot(caveId("al", i)), 0);
  }
  caveShow(room, "f0", false);
  caveShow(room, "l0", false);
  caveDarknessAt(room, 1);
}

// The solution is kept as the status of "bottone", not in CaveState; no status counts as unsolved.
bool caveSolved(Room& room) { return room.ext("bottone").status.value_or(0) == 1; }

// Right when the top slice shows the target face and the three slices agree.
bool caveTotemRight(Room& room, int i) {
  auto* p = piramide(room.hotspot(caveId("p", i)));
  // A hotspot that is no piramide, or one without exactly three slices, counts as wrong.
  if (!p || p->fetteGrps.size() != 3) return false;
  for (const auto& slice : p->fetteGrps) {
    auto* f = fetta(slice);
    if (!f || f->currentFaccia != kCaveTargets[static_cast<std::size_t>(i - 1)]) return false;
  }
  return true;
}

// Checks the totems from left to right and stops at the first wrong one. If totem 2 is wrong, only
// totem 1 lights, last is 2 and the camera goes there. The player is paused until 4600 ms,
// whatever the result.
void caveTest(Room& room) {
  caveUnfold(room, room.hotspot("f0"));
  caveGrind(room);
  room.startCinematicAndPause();
  int last = 1;
  bool all = true;
  for (int i = 1; i <= kCaveTotems; ++i) {
    last = i;
    if (!caveTotemRight(room, i)) {
      all = false;
      break;
    }
    caveLight(room, i);
    room.stop(kSndLuce);
    room.play(kSndLuce, 0.2f);
  }
  room.camera().specialPos(room.hotspot(caveId("a", last))->x, 3450);
  if (all) {
    // Success marks the button and all four totems as done; the button's mark is what caveSolved
    // reads for the loot and on later visits.
    for (const auto& id :
         {std::string("bottone"), caveId("a", 1), caveId("a", 2), caveId("a", 3), caveId("a", 4)})
      room.ext(id).setDoneForever();
    caveShow(room, "l0", true);
    caveShow(room, "ombra", false);
  } else {
    // A failed try is wiped at 4500 ms, after the camera was sent back at 3500 and just before
    // control returns at 4600.
    room.after(4500, [&room] {
      caveReset(room);
      caveGrind(room);
    });
  }
  room.after(3500, [&room] {
    // The character is looked up when the timer fires, and the camera stays put if there is none.
    if (room.currentCharacter) room.camera().specialPos(room.currentCharacter->x, 900);
  });
  room.after(4600, [&room] { room.endCinematicAndResume(); });
}

// Makes the test button usable once the ring is in its slot. It runs both on entry and right after
// the ring is used, so it reads the saved status each time instead of assuming a fresh room.
void caveButton(Room& room) {
  // No status, or one of zero or less, means the slot is still empty: the button then gets no
  // hotspot.
  if (room.ext("bottone2").status.value_or(0) <= 0) return;
  room.after(500, [&room] { room.hotspot("bottone2")->alpha = 1; });
  OnView v;
  v.margin = 20;
  v.animatedAction = "apri";
  v.action = [&room] { caveTest(room); };
  room.creaHotspot(room.hotspot("bottone"), v);
  if (!caveSolved(room)) return;
  // In a solved cave the totems light up again in turn, while the shadow, l0 and f0 switch at
  // once. This must come after caveReset, which would hide them.
  for (int i = 1; i <= kCaveTotems; ++i) caveLight(room, i);
  caveShow(room, "ombra", false);
  caveShow(room, "l0", true);
  caveShow(room, "f0", true);
}

void caveRing(Room& room) {
  OnView v;
  v.descr = kCaveSlotDescr;
  v.animatedAction = "osservaDiSpalle";
  v.itemToUse = kItemAnelloCipolla;
  v.noGesto = true;
  v.wrongItems["any"] = WrongItem{kCaveSlotWrong, std::nullopt};
  v.onItemUsed = [&room](const std::string&) {
    room.player().apri();
    // Must come before caveButton, which returns at once while this status is not above zero.
    room.ext("bottone2").setDoneForever();
    caveButton(room);
  };
  room.creaHotspot(room.hotspot("bottone2"), v);
}

// The onions, their flag, the status and the spent hotspot go together: a save taken while the
// line shows must find all of them or none.
void caveLoot(Room& room) {
  // Until the totems are solved, a click only shows the locked line and changes nothing, so the
  // loot can be tried again.
  if (!caveSolved(room)) {
    room.updateConversation(kCaveLootLocked);
    return;
  }
  room.inventory().givePickable(kItemCipolle.str());
  room.setFlag(kCipollePrese, 1);
  room.hotspot("bottino")->alpha = 0;
  room.setSceneStatus(kCaveLooted);
  room.ext("bottino").setDoneForever();
  room.updateConversation(kCaveLootTaken);
}

// Undoes caveOpenCloseUp. The totem is only hidden, not removed, because caveTotemRight reads its
// slices later; the exit label was made for this close-up and is removed. Each pointer is checked
// first, so a partly filled state is accepted.
void caveCloseCloseUp(Room& room) {
  auto& s = room.state<CaveState>();
  if (s.closeUp) s.closeUp->isVisible = false;
  if (s.exitLabel) s.exitLabel->removeSelf();
  s.exitLabel.reset();
  s.closeUp.reset();
  if (s.selector) s.selector->buttons.clear();
  s.selector.reset();
  room.util().onKeyForCurrentMenu = nullptr;
  // Control comes back half a second after the close-up has gone.
  room.after(500, [&room] { room.endCinematicAndResume(); });
}

// Shows the totem's slices with an exit label and sends the keys to a selector over both. The
// player stays paused until caveCloseCloseUp runs.
void caveOpenCloseUp(Room& room, int i) {
  auto& s = room.state<CaveState>();
  const auto& totem = room.hotspot(caveId("p", i));
  auto* p = piramide(totem);
  // Leaves before the pause: returning after it would leave the player stopped with no exit label
  // to press.
  if (!p) return;
  totem->isVisible = true;
  room.startCinematicAndPause();
  s.closeUp = totem;
  s.exitLabel = room.uiKit().exitPuzzleButton(room.getGrp(kCaveCloseUp).get(),
                                              [&room](const Json&) { caveCloseCloseUp(room); });
  s.exitLabel->y += 3;
  std::vector<eng::ObjPtr> list(p->fetteGrps.begin(), p->fetteGrps.end());
  // The exit label goes in last, so the slices hold the first places in the selector's list.
  list.push_back(s.exitLabel);
  s.selector = room.keySelector(std::move(list), false, true);
  s.selector->timeOutValue = kCaveSelectLockMs;
  // The press that opened the close-up reaches the key slot too: listen from the next frame.
  s.openedFrame = room.frameCount();
  // The key hook holds the selector weakly, leaving CaveState as the owner on this side; once
  // closing resets it, the hook need not keep it alive.
  std::weak_ptr<Selettore> weak = s.selector;
  room.util().onKeyForCurrentMenu = [&room, weak](const eng::KeyEvent& e) {
    if (room.frameCount() == room.state<CaveState>().openedFrame) return;
    // The locked pointer keeps the selector alive for the whole key call, even if that press
    // closes the close-up.
    if (auto sel = weak.lock()) sel->onKeyPresssing(e);
  };
}

// Runs every frame, so the cooling flag is what limits the squeak to once in 5000 ms while the
// player stays near. Near means less than 400 away on either side: 399 squeaks, 400 does not.
void caveBats(Room& room) {
  auto& s = room.state<CaveState>();
  const auto& bats = room.hotspot("pipistrelli");
  auto ch = room.currentCharacter;
  if (s.batsCooling || !ch || std::abs(ch->absX() - bats->absX()) >= 400) return;
  room.play(kSndPipistrelli);
  s.batsCooling = true;
  room.after(5000, [&room] { room.state<CaveState>().batsCooling = false; });
}

// Builds the rows from the screen centre and the ground height. The ids given here are the ones
// the functions above look up, so both must change together.
std::vector<ObjDef> caveRows(float cx, float cy, float ground) {
  using namespace vg::rows;
  const std::string dir = kSpiaggia;
  const std::string cave = dir + "grottaDentro/";
  std::vector<ObjDef> r = {
      img(dir + "cielo.png").at(cx - 250, cy).grp(1),
      prop("stelle").at(cx - 250, cy - 60).grp(1),
      img(dir + "vulcano.png").at(cx - 300, cy - 20).grp(1),
      img(dir + "foresta1.png").at(cx - 300, cy - 10).grp(2).color(0.5f, 0.5f, 0.5f),
      img(dir + "foresta2.png").at(cx - 300, cy).grp(3).color(0.5f, 0.5f, 0.5f),
      img(dir + "erba.png")
          .at(cx - 350, cy + 80)
          .grp(4)
          .color(0.9f, 0.9f, 0.5f)
          .animation("swirl")
          .intensity(0.0005f)
          .extra("speed", 2000),
      img(dir + "nebbiaGrande.png").at(cx - 350, cy).grp(4),
      swampLiana(cx - 500, cy - 100, 5, 4000).color(1, 0.8f, 0.6f),
      swampLiana(cx - 420, cy - 100, 6, 4000, true).color(1, 0.8f, 0.6f),
      swampLiana(cx - 340, cy - 100, 7, 4000).color(1, 0.8f, 0.6f),
  };
  for (int i = 1; i <= kCaveTotems; ++i) {
    // The totems stand 300 apart, at cx - 500, cx - 200, cx + 100 and cx + 400.
    const float ax = cx - 500 + 300.0f * static_cast<float>(i - 1);
    r.push_back(img(cave + "totem.png").at(ax, ground - 30).grp(6).id(caveId("a", i)));
    // All four close-ups share one place and one layer; onSceneReady hides them so that only the
    // opened one is seen.
    r.push_back(prop("piramide").at(cx, cy - 10).grp(kCaveCloseUp).id(caveId("p", i)));
    r.push_back(img(cave + "luceF.png").at(ax, cy - 40).grp(6).id(caveId("f", i)));
    r.push_back(img(cave + "luceL.png").at(ax, cy - 60).grp(6).id(caveId("l", i)));
    r.push_back(img(cave + "luceAlone.png").at(ax, cy).grp(7).alpha(0).id(caveId("al", i)));
  }
  const float bx = cx + 650;
  r.push_back(img(cave + "luceF.png").at(bx, cy - 10).grp(6).id("f0"));
  r.push_back(img(cave + "luceSuccesso.png").at(cx + 800, cy - 40).grp(6).id("l0"));
  r.push_back(
      img(cave + "ombra.png").at(cx - 1500, cy).grp(7).xScale(10).color(0, 0, 0).alpha(0.8f).id("ombra"));
  // The slot lies at the same spot as the button and starts at alpha 0; caveButton brings it to 1
  // when the ring is in.
  r.push_back(img(cave + "bottone2.png").at(bx, cy + 30).grp(6).alpha(0).id("bottone2"));
  r.push_back(img(cave + "bottone.png").at(bx, cy + 30).grp(6).id("bottone"));
  r.push_back(img(cave + "bottino.png").at(cx + 820, ground - 10).grp(6).id("bottino"));
  r.push_back(img(cave + "pipistrelli.png").at(cx + 200, cy - 80).grp(6).id("pipistrelli"));
  // Nine overlapping pieces per strip, each with its own step: at 150 the first is at cx - 450 and
  // the last at cx + 750.
  for (int n = 1; n <= 9; ++n) {
    const float k = static_cast<float>(n);
    r.push_back(img(dir + "grottaDentro3.png").at(cx - 600 + 150 * k, cy - 90).grp(7));
    r.push_back(img(dir + "grottaDentro2.png").at(cx - 600 + 200 * k, cy + 90).grp(8).scale(-1));
    r.push_back(
        img(dir + "grottaDentro3.png").at(cx - 600 + 150 * k, cy - 80).grp(8).color(0.5f, 0.5f, 0.5f));
    r.push_back(
        img(dir + "grottaDentro1.png").at(cx - 500 + 100 * k, cy - 90).grp(6).color(0.75f, 0.75f, 0.75f));
  }
  return r;
}

}  // namespace grotta_dentro

void fillGrottaDentro(RoomDecl& d, Room& room) {
  using namespace grotta_dentro;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY();
  room.party({kRedoz}, cy + 80);
  d.cameraSettings =
      steadyCamera(1800, 6, {0.3f, 0.4f, 0.5f, 0.8f, 0.9f, 1, 1.1f, 1.2f, 1.3f, 1.5f, 1.7f, 2, 3, 0});
  // squadY is read without a check, so it must hold a value by now.
  d.objs = caveRows(cx, cy, *d.squadY);

  d.onSceneReady = [&room] {
    room.looppa("goccia", 0.25f);
    room.exit(Edge::Left).open();
    caveShow(room, "f0", false);
    caveShow(room, "l0", false);
    // Once looted, the chest spot gets no hotspot and its picture is made invisible, so the onions
    // cannot be taken twice.
    if (room.getSceneStatus() < kCaveLooted) {
      OnView loot;
      loot.action = [&room] { caveLoot(room); };
      room.creaHotspot(room.hotspot("bottino"), loot);
    } else {
      room.hotspot("bottino")->alpha = 0;
    }
    // The order matters: reset darkens everything, then caveButton relights a solved cave.
    caveReset(room);
    caveRing(room);
    caveButton(room);
    for (int i = 1; i <= kCaveTotems; ++i) {
      const auto& totem = room.hotspot(caveId("p", i));
      totem->isVisible = false;
      if (auto* p = piramide(totem)) p->soundOn = true;
      OnView look;
      // The number is captured by value, since the loop variable is gone when the totem is
      // clicked.
      look.action = [&room, i] { caveOpenCloseUp(room, i); };
      room.creaHotspot(room.hotspot(caveId("a", i)), look);
    }
    room.onFrameT.push_back([&room] { caveBats(room); });
  };
}

}  // namespace vg::ep1
