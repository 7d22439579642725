// What the ghost maze's rooms share.
#include "game/episodes/ep1/village/maze.hpp"

#include <cmath>

#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/north.hpp"
#include "game/foundation/ui_kit.hpp"
#include "game/foundation/util.hpp"
#include "game/foundation/util_color.hpp"
#include "game/runtime/base_scene_helper.hpp"
#include "game/runtime/behaviours.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/monsters.hpp"
#include "game/runtime/personaggi.hpp"

namespace vg::ep1 {

namespace maze {
struct State {
  // Goes up with the first capture and is not lowered here, so a second guard's attack returns
  // early instead of starting another run to the left.
  bool capturing = false;
};
// A gesture that may never end (already playing, or looping) is raced by this timer.
constexpr double kGestureMs = 600;
}  // namespace maze

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Its order matters: columnSpots pairs the ids with its x offsets by index.
const std::vector<std::string>& columnIds() {
  static const std::vector<std::string> ids = {"colonna1", "colonna2", "colonna3", "colonna4",
                                               "colonna5", "colonna6", "colonna7", "colonna8"};
  return ids;
}

std::vector<ObjDef> columnSpots(float cx, float sy, int grp) {
  using namespace vg::rows;
  std::vector<ObjDef> spots;
  const float xs[] = {-593, -465, -337, -210, 205, 335, 465, 590};
  // The count of 8, `xs` and columnIds() must change together. With cx = 500, colonna1 lands at x
  // = -93 and colonna8 at x = 1090.
  for (int i = 0; i < 8; ++i)
    spots.push_back(invisibleItem(50).at(cx + xs[i], sy - 40).grp(grp).id(columnIds()[i]));
  return spots;
}

std::vector<ObjDef> mazeSky(float cx, float cy, ObjDef backdrop, std::vector<ObjDef> overStars) {
  using namespace vg::rows;
  std::vector<ObjDef> r = {
      std::move(backdrop),
      img(kCitta + "nebbiaNera.png").at(cx, cy + 20).grp(1).id("nebbiaNera").xScale(2),
      prop("stelle").at(cx, cy - 100).grp(1).id("stelle"),
  };
  // The list is built in two parts so that the caller's rows land between the stars and the moon.
  add(r, std::move(overStars));
  add(r, {
             img(kCitta + "luna.png").at(cx + 150, cy - 90).grp(1).id("luna"),
             img(kCitta + "faroLontano.png").at(cx - 250, cy - 30).grp(1).id("faroLontano"),
             prop("raggiLuce").at(cx - 250, cy - 30).grp(1).id("raggiLuce").method("stop"),
         });
  return r;
}

ObjDef pierBackdrop(float cx, float cy) {
  const float h = 0.5f;
  return rows::img(kCitta + "molo0.png").at(cx, cy - 20).grp(1).id("molo0").color(h, h, h);
}

ObjDef mazeHouse(float x, float cy, int grp, std::string id) {
  const float h = 0.5f;
  return rows::img(kCitta + "case.png").at(x, cy - 20).grp(grp).id(std::move(id)).color(h, h, h);
}

std::vector<ObjDef> mazeClutter(float cx, float cy, float sy, int grp, std::string floorId) {
  using namespace vg::rows;
  // Brightness for the tints: half for the objects, a quarter for the floor, which stays the
  // darkest of these rows.
  const float h = 0.5f, q = 0.25f;
  return {
      img(kCitta + "casse.png").at(cx - 520, sy - 20).grp(grp).id("casse").color(h, h, h),
      img(kCitta + "barili.png").at(cx + 250, sy - 15).grp(grp).id("barili").color(h, h, h),
      prop("pavimento")
          .at(cx, sy - 10)
          .grp(grp)
          .id(std::move(floorId))
          .extra("fileName", kCitta + "pavimentoScale1.png")
          .color(q, q, q),
      img(kCitta + "erba.png").at(cx, sy - 10).grp(grp).id("erba").color(h, h, h),
      img(kCitta + "pianta.png").at(cx - 50, sy - 40).grp(grp).id("pianta").color(h, h, h),
      prop("raggiLuce").at(cx, cy - 60).grp(grp).id("raggiLuceRovesci").yScale(-1),
  };
}

ObjDef frontCrates(float cx, float sy, int grp) {
  const float q = 0.25f;
  return rows::img(kCitta + "casse.png").at(cx - 250, sy + 30).grp(grp).id("casseDavanti").color(q, q, q);
}

std::vector<ObjDef> colonnades(float cx, float sy, int grp, std::initializer_list<float> xs, float shade) {
  using namespace vg::rows;
  std::vector<ObjDef> r;
  const char* ids[] = {"colonneL", "colonneR"};
  int n = 0;
  // The ids alternate by position in `xs`, not by the sign of the offset: the first picture is
  // colonneL, the second colonneR. Two offsets give distinct ids; a third would take colonneL
  // again.
  for (float x : xs)
    r.push_back(
        img(kCitta + "colonne.png").at(cx + x, sy - 60).grp(grp).id(ids[n++ % 2]).color(shade, shade, shade));
  r.push_back(
      img(kCitta + "pianta.png").at(cx + 20, sy - 30).grp(grp).id("piantaColonne").color(0.5f, 0.5f, 0.5f));
  return r;
}

std::vector<ObjDef> mazeFogAndBand(float cx, float cy, std::initializer_list<int> fogGrps, int frontGrp) {
  using namespace vg::rows;
  std::vector<ObjDef> r;
  // Each fog prop hangs 10 px lower than the one before. Layers {3, 5, 8} give nebbia3 at cy + 20,
  // nebbia5 at cy + 30 and nebbia8 at cy + 40. The layer number is in the id, so a layer listed
  // twice would repeat an id.
  float dy = 20;
  for (int grp : fogGrps) {
    r.push_back(prop("nebbia").at(cx, cy + dy).grp(grp).id("nebbia" + std::to_string(grp)));
    dy += 10;
  }
  r.push_back(rect(4000, 100).at(cx, cy + 70).grp(frontGrp).id("bandaNera").fill("gradient").color(0, 0, 0));
  return r;
}

// `more` is taken by value, so its rows can be moved out; a caller that has finished with its list
// should pass it with std::move to avoid copying it.
void add(std::vector<ObjDef>& rows, std::vector<ObjDef> more) {
  for (auto& row : more) rows.push_back(std::move(row));
}

std::vector<ObjDef> mazeLights(float cx, float sy, std::initializer_list<int> glowGrps, int lampGrp) {
  std::vector<ObjDef> r;
  const float xs[] = {-400, 400, -150, 150};
  int n = 0;
  for (int grp : glowGrps) {
    // The offsets are used in turn and start again after four, while the ids keep counting: luce1
    // stands at cx - 400, luce2 at cx + 400, and a fifth glow would be luce5 at cx - 400 again.
    const float x = cx + xs[n % 4];
    ++n;
    r.push_back(roundLight(x, sy - 110, grp, "luce" + std::to_string(n), 2000)
                    .blendMode("add")
                    .color(0.8f, 0.5f, 0.2f)
                    .alpha(0.5f));
  }
  for (float x : {-620.f, 620.f}) {
    auto lamp = streetLamps("lampioniBig", cx + x, sy - 40, lampGrp);
    // streetLamps names its rows after the picture file, so both lamps come back with the same
    // ids. The suffix keeps them apart, giving lampioniBigL on the left and lampioniBigR on the
    // right.
    const std::string side = x < 0 ? "L" : "R";
    for (auto& row : lamp) {
      row.id += side;
      r.push_back(std::move(row));
    }
  }
  return r;
}

std::vector<ObjDef> gnats(float cx, float sy, int grp, int swarms, int count) {
  std::vector<ObjDef> r;
  // Dividing by swarms + 1 leaves a gap at both ends of the 1400 px stretch. Three swarms stand at
  // cx - 350, cx and cx + 350; the odd ones hang 15 px higher, at sy - 115. With no swarms the
  // list is empty.
  for (int n = 1; n <= swarms; ++n)
    r.push_back(midges(cx - 700 + 1400.f * n / (swarms + 1), sy - 100 - 15.f * (n % 2), n, grp, count));
  return r;
}

void patrol(Room& room, const std::vector<PatrolRow>& rows, int layer, float y, float tint,
            int restartScene) {
  double speed = 0.5;
  auto grp = room.getGrp(layer);
  for (const auto& r : rows) {
    speed += 0.05;
    room.npc(r.guard);
    auto guard = room.characters.at(r.guard);
    const auto& a = room.hotspot(r.from);
    grp->insert(guard);
    guard->y = y;
    guard->x = a->x + 50;
    setFillColor(guard.get(), Json::array({tint, tint, tint}));
    room.mostri().giraInTondo(room, guard, a, room.hotspot(r.to), speed);
    // The callback outlives this loop, so it holds the figure weakly: a strong pointer would keep
    // the guard alive as long as the callback exists. Once the figure is gone, an attack does
    // nothing.
    eng::ObjWeak w = guard;
    room.npc(r.guard).afterAttack = [&room, w, restartScene] {
      if (auto g = w.lock()) capture(room, g, restartScene);
    };
  }
}

// Spots are tried in list order and the first whose zone holds him decides, so order settles
// overlapping zones. Outside every zone he is visible at brightness 0.75. An empty list leaves
// `isSafe` as it was.
float columnShade(Room& room, const std::vector<std::string>& spots, float zone, float darkest, bool hides) {
  auto& me = room.player();
  // Positions are compared in absolute x, so the result does not depend on which group the player
  // or the spot belongs to.
  const double px = getAbsoluteX(*room.currentCharacter);
  float b = 0.75f;
  for (const auto& id : spots) {
    me.isSafe = false;
    const auto& spot = room.hotspot(id);
    const double d = std::abs(px - getAbsoluteX(*spot));
    const double width = spot->width;
    // The zone reaches zone times the width to either side: a spot 50 wide with zone 0.5 hides him
    // less than 25 px from its x.
    if (d < zone * width) {
      me.isSafe = hides;
      // Darkest at the spot itself, then 0.01 brighter per pixel up to the ordinary 0.75. With
      // `darkest` 0.2, a distance of 30 gives 0.5, and from 55 on the cap holds.
      b = std::min(0.75f, static_cast<float>(darkest + 0.01 * d));
      break;
    }
  }
  setFillColor(room.currentCharacter.get(), Json::array({b, b, b}));
  return b;
}

void leaveThrough(Room& room, Edge edge, int scene) {
  const eng::ObjPtr exit = room.exit(edge).obj();
  // The target has to be in place before the exit's view is performed, since that call is what
  // takes the room away.
  room.baseSceneHelper().setChangeSceneToIdx(exit, scene, true);
  ensureObjExt(*exit).performOnView();
}

void runBack(Room& room, int scene, double fadeMs) {
  room.startCinematicAndPause();
  const eng::ObjPtr left = room.exit(Edge::Left).obj();
  room.behaviours().moveTo(room.currentCharacter, left, 4, {}, -100);
  room.baseSceneHelper().setChangeSceneToIdx(left, scene, true);
  // The end of the fade opens the scene, not the end of the run, so `fadeMs` alone sets how long
  // the run is seen. leaveThrough sets the exit's target again before using it.
  room.animations().fadeOut(fadeMs, [&room, scene] { leaveThrough(room, Edge::Left, scene); });
}

void capture(Room& room, const eng::ObjPtr& guard, int restartScene) {
  auto& s = room.state<maze::State>();
  // These checks come before any change, so a refused capture leaves the guard, the conversation
  // and the flag as they were.
  if (s.capturing || room.player().isSafe || room.util().isDebug) return;
  s.capturing = true;
  room.behaviours().resetFollow(guard);
  auto* g = character(guard);
  g->poses["stay"] = "attack";
  room.updateConversation(10512);
  room.startCinematicAndPause();
  // Measured once, before the flip, so the choice of gesture below still goes by the way the guard
  // looked at first: "punta" if he faced the player, "attack" if not.
  const bool facing = Personaggi::isFacing(*guard, *room.currentCharacter);
  if (facing) guard->xScale = -guard->xScale;
  // The gesture's end may never come: the first of it and the timer runs the rest, once.
  auto once = std::make_shared<bool>(false);
  // The flag is shared because playSeq and the timer each get a copy of this function and both
  // must see the same value. If the gesture ends after 400 ms, runBack starts then, and the
  // timer's call at 600 ms finds the flag set and returns.
  auto onward = [&room, once, restartScene] {
    if (*once) return;
    *once = true;
    runBack(room, restartScene, 2000);
  };
  g->playSeq(facing ? "punta" : "attack", onward);
  room.after(maze::kGestureMs, onward);
}

// `onSeen` is called without a check, so pass a real function: an empty one would throw. The
// returned reference is to the entry in room.characters and is good only while that entry stays
// there.
const eng::ObjPtr& mirrorGhost(Room& room, std::function<void()> onSeen) {
  const auto& ghost = room.characters.at("FantasmaMarinaio");
  room.behaviours().fantasmaSpot(ghost);
  // Changing the idle pose as well as playing the sequence keeps him pointing once the sequence is
  // over.
  room.npc("FantasmaMarinaio").poses["stay"] = "indica";
  room.npc("FantasmaMarinaio").playSeq("indica");
  eng::ObjWeak w = ghost;
  setHook(*ghost, "onFantasmaVisible", [w, onSeen] {
    if (auto g = w.lock()) g->methods.erase("onFantasmaVisible");
    onSeen();
  });
  return ghost;
}

}  // namespace vg::ep1
