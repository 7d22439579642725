// The ghost maze's last street: yarn tied to the guards' bottles is carried, unrolling, to the
// crates and pulled within 13 s; a bottle breaks, the guards go to look and Redoz slips off to
// the pier. Walking up to the guards, or running out of time, starts the street over.
#include <cmath>

#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/maze.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/foundation/img_loader.hpp"
#include "game/foundation/util.hpp"
#include "game/foundation/util_color.hpp"
#include "game/runtime/base_scene_helper.hpp"
#include "game/runtime/behaviours.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/personaggi.hpp"

namespace vg::ep1 {

namespace labFantasma3 {

// Counted from the moment the knot is tied, not from picking up the yarn.
constexpr double kCountdownMs = 13000;
// The ids of invisible items placed in rows(). The last one is 200 wide and lies over the crates,
// so the place where Redoz pulls counts as cover too.
const std::vector<std::string> kColumns = {"colonna1", "colonna2", "colonna3", "colonna4", "colonna5"};
// The guards who block the way; "Guardia" stands apart and is not among them. tangle pairs this
// list by index with three shifts, so its length and order matter.
constexpr const char* kGuardsOnTheWay[] = {"Guardia3", "Guardia4", "Guardia5"};

// None until the knot is finished, Tied while the thread unrolls and can be pulled, Tangled once
// the countdown has run out. Nothing here goes back to None.
enum class Thread { None, Tied, Tangled };

struct State {
  Thread thread = Thread::None;
  bool pulling = false;  // the success began: nothing undoes it any more
  // Kept so that pull can stop the timer; emptied when it fires.
  std::optional<eng::TimerId> countdown;
  // Parent of the unrolled segments, so that one tween on it fades them all.
  std::shared_ptr<eng::Group> trail;
  // lastX is Redoz's x on the previous frame. sway is the ball's offset from him, and the sign of
  // swayUnit is the direction it is swinging in.
  float lastX = 0, sway = 0, swayUnit = 0.2f;
};

std::vector<ObjDef> rows(float cx, float cy, float sy) {
  using namespace vg::rows;
  const float h = 0.5f, q = 0.25f;
  auto r = mazeSky(
      cx, cy, pierBackdrop(cx, cy),
      {img(kCitta + "cittaLontana.png").at(cx + 300, cy - 20).grp(1).id("cittaLontana").color(h, h, h)});
  add(r, {
             mazeHouse(cx - 300, cy, 2, "case2"),
             mazeHouse(cx + 250, cy, 3, "case3"),
             prop("pavimento").at(cx, sy - 5).grp(3).id("pavimento3").color(q, q, q),
             mazeHouse(cx - 500, cy + 10, 4, "case4"),
             img(kCitta + "piantaScura.png").at(cx + 420, sy - 30).grp(4).id("piantaScura").color(0, 0, 0),
         });
  add(r, mazeClutter(cx, cy, sy, 5, "pavimento"));
  add(r, colonnades(cx, sy, 6, {-400}, q));
  r.push_back(frontCrates(cx, sy, 7));
  add(r, mazeFogAndBand(cx, cy, {6, 3, 8}, 10));
  // The bottles, the hand and the single bottle share this spot, so swapping one for another looks
  // like one object changing.
  const float bx = cx + 30, by = sy - 10;
  // The hand, the single bottle, both balls of yarn and the taut thread start at alpha 0; the
  // steps of the puzzle reveal them later.
  auto more = std::vector<ObjDef>{
      img(kSpiaggia + "nave.png").at(cx + 700, cy - 10).grp(3).id("nave").color(h, h, h),
      sprite("tenda.png").at(cx + 700, sy - 45).grp(5).id("tenda"),
      sprite("vetri.png").at(bx, by).grp(7).id("bottiglieGuardie").color(0.75f, 0.75f, 0.75f),
      img(kCitta + "vetriTake.png").at(bx, by - 20).grp(7).id("mano").alpha(0),
      sprite("bottiglia.png").at(bx, by).grp(7).id("bottiglia").alpha(0).color(h, h, h),
      img(kCitta + "gomitolone.png").at(cx, sy - 24).grp(6).id("gomitolone").rotation(-2).alpha(0).anchorY(1),
      img(kCitta + "matassa.png").at(cx, sy - 30).grp(6).id("matassa").rotation(-2).alpha(0),
      img(kCitta + "filo.png").at(cx + 700, sy - 30).grp(7).id("filo").alpha(0).anchorX(1),
      img(kCitta + "casse.png").at(cx + 600, sy - 20).grp(6).id("casseFilo").color(h, h, h),
      img(kItems + "gomitoloSmall.png").at(cx - 440, sy).grp(7).id("gomitolo"),
      invisibleItem(50).at(cx - 593, sy - 40).grp(6).id("colonna1"),
      invisibleItem(50).at(cx - 465, sy - 40).grp(6).id("colonna2"),
      invisibleItem(50).at(cx - 337, sy - 40).grp(6).id("colonna3"),
      invisibleItem(50).at(cx - 210, sy - 40).grp(6).id("colonna4"),
      invisibleItem(200).at(cx + 610, sy - 40).grp(6).id("colonna5"),
      invisibleItem(50).at(cx + 710, sy - 40).grp(6).id("guardia4HS"),
  };
  add(r, std::move(more));
  add(r, mazeLights(cx, sy, {4, 4}, 4));
  add(r, gnats(cx, sy, 4, 5, 3));
  return r;
}

eng::TweenParams to(double ms, std::initializer_list<std::pair<const char*, float>> props) {
  eng::TweenParams p;
  p.time = ms;
  for (const auto& [k, v] : props) p.set(k, v);
  return p;
}

// The thread tied to the bottles unrolls behind Redoz, and the big ball sways as he walks.
void threadStep(Room& room) {
  auto& s = room.state<State>();
  const auto& me = room.currentCharacter;
  // The shade returned for Redoz is used on the ball too, so both darken together behind a column.
  const float b = columnShade(room, kColumns, 0.3f, 0.4f, false);
  const auto& ball = room.hotspot("gomitolone");
  if (s.thread != Thread::None) setFillColor(ball.get(), Json::array({b, b, b}));
  if (s.thread == Thread::Tied && s.trail) {
    // At least 1 wide, so a segment never has zero width when Redoz stands still.
    const float step = std::max(1.0f, std::abs(me->x - s.lastX));
    // Makes the segment cover the ground just walked in either direction. From 100 to 104 facing
    // right, step is 4, back is -4 and the rectangle is placed at 102; from 104 to 100 facing
    // left, back is 0 and it is again placed at 102.
    const float back = me->xScale > 0 ? -step : 0;
    auto seg = room.imgLoader().createNewRect(me->x + back + step / 2, me->y - 30, step, 1, s.trail.get());
    seg->fill = eng::Paint::solid({0.15f, 0.25f, 0.215f, 1});
    // The segment starts 30 above Redoz's y and sinks to it in half a second, like yarn settling
    // on the ground.
    room.tween(seg, to(500, {{"y", me->y}}));
    if (auto* layer = ball->parent()) layer->toFront(ball.get());
    auto& c = room.player();
    if (c.isInMovement()) {
      s.sway += s.swayUnit * static_cast<float>(c.lastCharacterSpeed);
      // Turns the swing round once it passes 2 on either side. At speed 3 a frame adds 0.6, so
      // sway goes 0.6, 1.2, 1.8, 2.4, then back to 1.8; at 2.4 the ball is rotated by -4.8.
      if (std::abs(s.sway) > 2) s.swayUnit = -s.swayUnit;
    } else {
      s.sway = 0;
    }
    ball->x = me->x + s.sway;
    ball->rotation = -2 * s.sway;
  }
  // Updated even with no thread out, so the first segment after tying starts at Redoz and not
  // where he entered the street.
  s.lastX = me->x;
}

// Declared early because the countdown started in tie ends in tangle, which stands further down.
void tangle(Room& room);

// The yarn on the bottles: a second tying while the thread is out is refused, so only one
// countdown ever runs.
void tie(Room& room) {
  auto& s = room.state<State>();
  if (s.thread != Thread::None || s.pulling) return;
  room.decl.skipErrorCount = true;
  room.startCinematicAndPause();
  room.hotspot("bottiglieGuardie")->call("s2");
  const auto& hand = room.hotspot("mano");
  hand->alpha = 1;
  eng::TweenParams dip;
  // Relative movement: down 50, then up 50, which leaves the hand where it began. The copy below
  // keeps this flag and swaps the props.
  dip.delta = true;
  dip.set("y", 50);
  eng::TweenParams back = dip;
  back.props = {{"y", -50}};
  room.sequence().tween(hand, dip).tween(hand, back).then([&room] {
    auto& st = room.state<State>();
    room.hotspot("mano")->alpha = 0;
    room.hotspot("bottiglieGuardie")->call("s3");
    room.endCinematicAndResume();
    // From here on threadStep lays the trail and moves the ball, and the crates accept the pull.
    st.thread = Thread::Tied;
    room.characters.at("FantasmaMarinaio")->call("fadeOut");
    room.hotspot("gomitolone")->alpha = 1;
    st.countdown = room.after(kCountdownMs, [&room] { tangle(room); });
  });
}

void leaveForThePier(Room& room) {
  room.behaviours().moveTo(room.currentCharacter, room.hotspot("limitR"), 3, {}, 100);
  room.inventory().discardByName(kItemGomitolo.str());
  // The exit must point to the pier before the fade ends, because performOnView then leaves
  // through it.
  room.exit(Edge::Right).to(kSceneMolo1).closed();
  room.animations().fadeOut(3000, [&room] { room.ext("limitR").performOnView(); });
}

void bottleLanded(Room& room) {
  room.hotspot("bottiglia")->call("esplodi");
  room.play(kSndFotoRotte);
  room.updateConversation(10543);
  for (const char* id : kGuardsOnTheWay)
    room.behaviours().moveTo(room.characters.at(id), room.hotspot("casseFilo"), 2, {}, -300);
  // Both delays count from the landing: the camera turns back to Redoz after 0.5 s, and he leaves
  // at 2 s while the guards are drawn to the crates.
  room.after(500, [&room] { room.camera().inquadraOggetto(*room.currentCharacter, 1000); });
  room.after(2000, [&room] { leaveForThePier(room); });
}

void pull(Room& room) {
  auto& s = room.state<State>();
  // Without a tied thread, or with the pull already under way, touching the crates just gives a
  // remark and a choice of four lines, the last of which has no answer.
  if (s.thread != Thread::Tied || s.pulling) {
    room.updateConversation(10529, std::nullopt, [&room] {
      room.startCinematicAndPause();
      Json rows = Json::array({{{"labelId", 10530}, {"from", 10531}, {"to", 10531}, {"isExiter", true}},
                               {{"labelId", 10532}, {"from", 10533}, {"to", 10533}, {"isExiter", true}},
                               {{"labelId", 10534}, {"from", 10535}, {"to", 10536}, {"isExiter", true}},
                               {{"labelId", 10537}, {"isExiter", true}}});
      room.showConversation(rows, [&room](int) { room.endCinematicAndResume(); });
    });
    return;
  }
  // Raised before the timer is stopped, so a countdown that still fires finds it set and tangle
  // returns at once.
  s.pulling = true;
  room.util().stopTimer(s.countdown);
  // The guards' hotspot is put out of action, or passing it on the way out could still set off
  // guardsCatch.
  room.ext("guardia4HS").setDone();
  room.ext("guardia4HS").onPassingBy = nullptr;
  room.startCinematicAndPause();
  room.camera().inquadraOggetto(*room.hotspot("bottiglieGuardie"), 500);
  // The single taut thread fades in while the many laid segments fade out, so one seems to become
  // the other.
  room.tween(room.hotspot("filo"), to(500, {{"alpha", 1}}));
  room.tween(s.trail, to(500, {{"alpha", 0}}));
  room.updateConversation(10540, 10542, [&room] {
    room.hotspot("gomitolone")->isVisible = false;
    room.ext("bottiglieGuardie").setDone();
    room.hotspot("bottiglieGuardie")->call("s2");
    const auto& bottle = room.hotspot("bottiglia");
    bottle->alpha = 1;
    // One full turn while the bottle moves 100 to the right and down to squadY, or to 0 if none is
    // set. Its end calls bottleLanded, which carries on the escape.
    eng::TweenParams fall = to(
        eng::kDefaultTransitionMs,
        {{"rotation", bottle->rotation + 360}, {"x", bottle->x + 100}, {"y", room.decl.squadY.value_or(0)}});
    fall.onComplete = [&room] { bottleLanded(room); };
    room.tween(bottle, fall);
    room.tween(room.hotspot("filo"), to(1000, {{"xScale", 0.1f}, {"alpha", 0}}));
  });
}

// Thirteen seconds without the pull: Redoz ends up tangled in front of the guards. Once the pull
// began it is too late to tangle.
void tangle(Room& room) {
  auto& s = room.state<State>();
  s.countdown.reset();
  if (s.pulling) return;
  room.startCinematicAndPause();
  room.animations().fadeOut(1000, [&room] {
    auto& st = room.state<State>();
    // Stops threadStep from laying segments and from moving the ball, which the tangled skein
    // replaces while the screen is dark.
    st.thread = Thread::Tangled;
    room.hotspot("gomitolone")->isVisible = false;
    const auto& tangled = room.hotspot("matassa");
    tangled->alpha = 1;
    if (auto* layer = tangled->parent()) layer->toFront(tangled.get());
    const auto& me = room.currentCharacter;
    me->x = room.frame().centerX() + 150;
    tangled->x = me->x;
    const float shifts[] = {-50, -100, 50};
    // With Redoz at centre + 150, Guardia3 stands at +100, Guardia4 at +50 and Guardia5 at +200,
    // so they surround him.
    for (int i = 0; i < 3; ++i) room.characters.at(kGuardsOnTheWay[i])->x = me->x + shifts[i];
    room.camera().inquadraOggetto(*me, 500);
    room.animations().fadeIn(1000);
    // Just after the camera's 500 ms move has ended.
    room.after(505, [&room] {
      for (const char* id : kGuardsOnTheWay) room.npc(id).playSeq("punta");
      room.sequence()
          .say(10522, 10524)
          .then([&room] { room.animations().fadeOut(3000); })
          .say(10525, 10527)
          .then([&room] {
            // Leads back into this same street, which is how it starts over; it has to be set
            // before performOnView uses the exit.
            room.exit(Edge::Right).to(kSceneLabFantasma3);
            room.ext("limitR").performOnView();
          });
    });
  });
}

// Walking up to the three guards.
void guardsCatch(Room& room) {
  // Cleared first, so that staying near the guards cannot start the scene twice.
  room.ext("guardia4HS").onPassingBy = nullptr;
  room.startCinematicAndPause();
  room.updateConversation(10528, std::nullopt, [&room] {
    room.npc("Guardia3").playSeq("punta");
    // Flips whichever way they face now instead of setting a direction, so running it twice would
    // turn them back.
    for (const char* id : {"Guardia4", "Guardia5"}) room.characters.at(id)->xScale *= -1;
    room.npc("Guardia4").playSeq("punta");
    room.npc("Guardia5").playSeq("attack");
    runBack(room, room.sceneIndex(kSceneLabFantasma3), 2000);
  });
}

// Built afresh on each call because setUp needs it twice: to create the hotspot and to restore it
// after an unfinished success. The yarn has its own lines here, while the tying itself hangs on
// onWrongItem.
OnView bottlesView(Room& room) {
  OnView v;
  v.action = [&room] { room.updateConversation(10518); };
  v.wrongItems["any"] = WrongItem{10519, std::nullopt};
  v.wrongItems[kItemGomitolo.str()] = WrongItem{10520, 10521};
  return v;
}

void groundYarn(Room& room) {
  const auto& yarn = room.hotspot("gomitolo");
  auto& inv = room.inventory();
  // An unknown answer counts as not held, so the yarn is then laid out again.
  if (inv.isInInventory(kItemGomitolo.str()).value_or(false)) {
    yarn->alpha = 0;
    return;
  }
  // Not held: it lies here again, whatever an earlier visit took, so the street can be won.
  inv.cleanTakenItem(*yarn);
  // The settings below need the item's view, so they are skipped if it could not be made pickable.
  if (!inv.createPickableItem(yarn)) return;
  auto& e = room.ext("gomitolo");
  e.pickupAction = "raccogliDavanti";
  e.onView->descrFrom = 10373;
  e.onView->descrTo = 10373;
}

void setUp(Room& room) {
  auto& s = room.state<State>();
  room.exit(Edge::Left).to(kSceneLabFantasma2).closed();
  bobForEver(room, {"nave"}, 6000, 5);
  mirrorGhost(room, [&room] {
    room.startCinematicAndPause();
    room.updateConversation(10517, std::nullopt, [&room] {
      room.characters.at("FantasmaMarinaio")->call("fadeOut");
      room.endCinematicAndResume();
    });
  });
  // Guardia goes to the layer in front and the other three to the one behind, so Redoz walks
  // between them.
  auto front = room.getGrp(7), back = room.getGrp(5);
  front->insert(room.characters.at("Guardia"));
  setFillColor(room.characters.at("Guardia").get(), Json::array({0.5f, 0.5f, 0.5f}));
  for (const char* id : kGuardsOnTheWay) {
    back->insert(room.characters.at(id));
    setFillColor(room.characters.at(id).get(), Json::array({0.75f, 0.75f, 0.75f}));
  }
  setFillColor(room.currentCharacter.get(), Json::array({0.5f, 0.5f, 0.5f}));
  // The trail and lastX are both set here in setUp, before a frame can lay thread; the trail goes
  // into the characters' layer, whose number comes from the camera settings filled in by
  // fillLabFantasma3.
  s.trail = std::make_shared<eng::Group>();
  room.getGrp(room.decl.cameraSettings->charactersGrp)->insert(s.trail);
  room.onFrameT.push_back([&room] { threadStep(room); });
  room.player().lastCharacterSpeed = 0;
  s.lastX = room.currentCharacter->x;
  room.ext("bottiglieGuardie").onPassingBy = [&room] {
    room.ext("bottiglieGuardie").onPassingBy = nullptr;
    room.updateConversation(10539);
  };
  OnView crates;
  // Touching the crates with empty hands pulls; any item used on them gets a remark instead.
  crates.action = [&room] { pull(room); };
  crates.wrongItems["any"] = WrongItem{10538, std::nullopt};
  room.creaHotspot(room.hotspot("casseFilo"), crates);
  room.creaHotspot(room.hotspot("bottiglieGuardie"), bottlesView(room));
  // A success that never left (the game quit on the way out) leaves the bottles as they were.
  if (auto& e = room.ext("bottiglieGuardie"); e.status.value_or(0) >= 1) e.onView = bottlesView(room);
  room.ext("bottiglieGuardie").onWrongItem = [&room](const std::string& item) {
    if (item == kItemGomitolo.str()) tie(room);
  };
  auto& guards = room.ext("guardia4HS");
  // An empty view: this spot matters for being walked past, not for being touched.
  guards.onView = OnView{};
  guards.hideFeedBack = true;
  guards.onPassingBy = [&room] { guardsCatch(room); };
  groundYarn(room);
}

}  // namespace labFantasma3

void fillLabFantasma3(RoomDecl& d, Room& room) {
  using namespace labFantasma3;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY(), sy = cy + 80;
  room.party({kRedoz}, sy);
  d.charactersDef = std::vector<CharacterPlacement>{
      standing("FantasmaMarinaio", "", cx + 600, sy - 15, 1),
      standing("Guardia3", "chrGuardia3.png", cx + 650, sy - 5, 1),
      standing("Guardia4", "chrGuardia4.png", cx + 700, sy - 5, -1),
      standing("Guardia5", "chrGuardia5.png", cx + 750, sy - 5, -1),
      standing("Guardia", "chrGuardia6.png", cx, sy + 5, 1),
  };
  d.cameraSettings = steadyCamera(1800, 6, {0, 0.4f, 0.5f, 0.8f, 0.9f, 1, 1.2f, 1.3f, 1.8f, 2, 0});
  d.objs = rows(cx, cy, sy);
  // Runs once the scene is ready, since setUp moves characters and objects that are only declared
  // above.
  d.onSceneReady = [&room] { setUp(room); };
}

}  // namespace vg::ep1
