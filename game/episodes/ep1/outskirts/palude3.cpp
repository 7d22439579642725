// The boat maze: at each place of the swamp the player picks a compass direction and the boat
// rows on; three routes lead out (the cave mouth, the spring, the chest), any other turn back to
// the start.
#include <memory>
#include <string>
#include <string_view>

#include "game/episodes/ep1/outskirts/outskirts_rooms.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/outskirts/swamp_scenery.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/foundation/animations.hpp"
#include "game/foundation/smart_sprite.hpp"
#include "game/foundation/sound_mng.hpp"
#include "game/runtime/base_scene_helper.hpp"
#include "game/runtime/behaviours.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace palude3 {

// Runs the boat maze inside one room. A choice is looked up in the route table, the picture fades
// out, and the boat, the oar and Redoz are put back on the left and glide in again at the next
// place. Control goes round through mazeChoose, mazeChosen, mazeMove and mazeArrive, while
// MazeState carries the place, the goal and the wrong-turn mark between them. The cinematic covers
// the whole move and ends when Redoz's glide is done or the player cancels; a move that reaches a
// goal leaves the room instead.
constexpr int kMazeStart = 1;
// The directions take the ids 102524 to 102527 and the shortcut follows at 102528. mazeChoose
// loops up to the shortcut, so these ids must stay in one run, as long as kMazeDirections.
constexpr int kMazeAsk = 102523, kMazeNorth = 102524, kMazeShortcut = 102528, kMazeCancel = 232;
constexpr int kMazeWrongFrom = 102529, kMazeWrongTo = 102530;
constexpr std::string_view kMazeDirections = "NSOE";  // the order of the choices from 102524
constexpr double kMazeFadeMs = 1000, kMazeGlideMs = 3000;

// The route tree, one way a row: from a place, a direction leads to a place or out to a room.
struct MazeWay {
  int from;
  char dir;
  int to;                         // a place, or 0 for a goal
  const SceneId* goal = nullptr;  // the room it leads to
};
// Read from place 1, N E O S N passes 2, 3, 4 and 10 and leaves for the cave; S O N passes 5 and 6
// and leaves for the spring; E E S O passes 7, 8 and 9 and leaves for the chest. No row leads back
// to an earlier place, so trying to turn round counts as a wrong turn.
constexpr MazeWay kMazeWays[] = {
    {1, 'N', 2, nullptr},        {1, 'S', 5, nullptr}, {1, 'E', 7, nullptr},
    {2, 'E', 3, nullptr},        {3, 'O', 4, nullptr}, {4, 'S', 10, nullptr},
    {10, 'N', 0, &kSceneGrotta}, {5, 'O', 6, nullptr}, {6, 'N', 0, &kSceneFontana},
    {7, 'E', 8, nullptr},        {8, 'S', 9, nullptr}, {9, 'O', 0, &kSceneForziere},
};

// Null means a wrong turn. Each pair of place and direction occurs once in the table, so the first
// match is the only one.
const MazeWay* mazeWay(int from, char dir) {
  for (const auto& w : kMazeWays)
    if (w.from == from && w.dir == dir) return &w;
  return nullptr;
}

struct MazeState {
  int place = kMazeStart;
  const SceneId* goal = nullptr;  // set when the last move led out
  bool wrongTurn = false;
};

// Moves x alone, over 3 s. A null object is skipped together with its `done`, so nothing that must
// happen regardless should hang on it.
void mazeTween(Room& room, const eng::ObjPtr& o, float x, Hook done = {}) {
  if (!o) return;
  eng::TweenParams p;
  p.time = kMazeGlideMs;
  p.set("x", x);
  p.onComplete = std::move(done);
  room.tween(o, std::move(p));
}

// Runs while the picture is dark, either from mazeMove's fade out or from onSceneReady before the
// fade in, so the jump back to the left isn't seen.
void mazeArrive(Room& room) {
  auto& s = room.state<MazeState>();
  if (s.goal) {
    // The destination must be set before the edge's view is performed, because that is what takes
    // the player out.
    room.exit(Edge::Right).to(*s.goal);
    room.ext("limitR").performOnView();
    return;
  }
  const float cx = room.frame().centerX();
  auto boat = room.obj("scialuppa"), oar = room.obj("remo"), redoz = room.currentCharacter;
  // The stroke may still be on its last step: it must not carry them past their places.
  for (const auto& o : {boat, oar, redoz}) room.stopTweens(o, "x");
  // All three start 100 px short of their places: the boat goes from cx - 150 to cx - 50, the oar
  // from cx to cx + 100, Redoz from cx - 110 to cx - 10. Equal distance and time keep them
  // together, so a change to one needs the same change to the others.
  if (boat) boat->x = cx - 150;
  if (oar) oar->x = cx;
  if (redoz) redoz->x = cx - 110;
  mazeTween(room, boat, cx - 50);
  // The oar rows through the glide and rests only when it has arrived.
  mazeTween(room, oar, cx + 100, [&room] {
    if (auto o = room.obj("remo")) o->call("stay");
  });
  // This is where control comes back after a move or after entering the room.
  mazeTween(room, redoz, cx - 10, [&room] { room.endCinematicAndResume(); });
  // The sequence name is built from the place, so place 10 asks for "ogg10"; each place in the
  // table needs its own sequence.
  if (auto dir = room.obj("dir")) dir->call("ogg" + std::to_string(s.place));
}

// One stroke: the oar rows, and the boat with its rower moves on a little.
void mazeStroke(Room& room) {
  if (auto oar = room.obj("remo")) oar->call("rema");
  // The push starts after 500 ms and lasts 500 ms, ending about when the 1000 ms fade out does,
  // which is why mazeArrive stops the x tweens first. The 10 px are relative, so each object moves
  // on from wherever it stands.
  room.after(500, [&room] {
    for (const auto& o : {room.obj("scialuppa"), room.obj("remo"), room.currentCharacter}) {
      if (!o) continue;
      eng::TweenParams p;
      p.time = 500;
      p.delta = true;
      p.set("x", 10);
      room.tween(o, std::move(p));
    }
  });
}

void mazeMove(Room& room, char dir) {
  auto& s = room.state<MazeState>();
  const MazeWay* way = mazeWay(s.place, dir);
  // Three outcomes. No row: back to place 1, marked as a wrong turn. A goal row: the place stays,
  // because its `to` of 0 is not a place. Otherwise: on to `to`. At place 2, for example, E gives
  // 3, while N has no row and gives 1.
  s.wrongTurn = !way;
  s.goal = way ? way->goal : nullptr;
  s.place = !way ? kMazeStart : way->goal ? s.place : way->to;
  mazeStroke(room);
  // Arriving at a goal leaves the room from inside the fade: hold it until the callback is over.
  std::weak_ptr<Room> weak = room.baseSceneHelper().room();
  room.animations().fadeOut(kMazeFadeMs, [weak] {
    // The room may be destroyed, or torn down while still held, before the fade ends; both are
    // tested before it is touched.
    auto held = weak.lock();
    if (!held || held->tornDown) return;
    mazeArrive(*held);
    // After a goal the room is on its way out, so it must not fade in again.
    if (held->tornDown || held->state<MazeState>().goal) return;
    held->animations().fadeIn(kMazeFadeMs, [weak] {
      auto r = weak.lock();
      // The wrong-turn lines wait for the 1 s fade in, so the player sees the starting place
      // first; the 3 s glide is still running then. Clearing the mark keeps them to once per
      // mistake.
      if (!r || r->tornDown || !r->state<MazeState>().wrongTurn) return;
      r->state<MazeState>().wrongTurn = false;
      r->updateConversation(kMazeWrongFrom, kMazeWrongTo);
    });
  });
}

void mazeChosen(Room& room, int labelId) {
  // Cancelling moves nothing, so the cinematic begun in mazeChoose must be ended here. The other
  // choices leave that to mazeArrive or leave the room.
  if (labelId == kMazeCancel) {
    room.endCinematicAndResume();
  } else if (labelId == kMazeShortcut) {
    room.exit(Edge::Right).to(kSceneGrotta);  // the cave mouth
    room.fadeOutToNext(kMazeFadeMs);
  } else if (labelId >= kMazeNorth && labelId < kMazeNorth + static_cast<int>(kMazeDirections.size())) {
    // The id's offset is the index into "NSOE": 102526 - 102524 = 2, which is 'O'.
    mazeMove(room, kMazeDirections[static_cast<std::size_t>(labelId - kMazeNorth)]);
  }
}

void mazeChoose(Room& room) {
  room.startCinematicAndPause();
  // The walk has an empty callback, so the question doesn't wait for it. Without a rock or a
  // character the walk is skipped and the question still comes.
  if (auto rock = room.obj("scoglio"); rock && room.currentCharacter)
    room.behaviours().moveTo(room.currentCharacter, rock, 1, {}, -20);
  room.sequence()
      .step([&room](Hook next) { room.updateConversation(kMazeAsk, std::nullopt, next); })
      .then([&room] {
        Json rows = Json::array();
        for (int id = kMazeNorth; id < kMazeShortcut; ++id)
          rows.push_back({{"labelId", id}, {"isExiter", true}});
        // The shortcut is offered only once the cave has been visited.
        if (room.flag(kGrottaVisited) > 0) rows.push_back({{"labelId", kMazeShortcut}, {"isExiter", true}});
        rows.push_back({{"labelId", kMazeCancel}, {"isExiter", true}});
        room.showConversation(rows, [&room](int id) { mazeChosen(room, id); });
      });
}

void mazeSwampLife(Room& room) {
  auto frog = room.obj("rana");
  if (frog) {
    room.behaviours().giraInTondo(frog, room.obj("limitL"), room.obj("limitR"), 0.5);
    // It never stands still: where a leg would rest it walks on.
    eng::ObjWeak weak = frog;
    room.onFrameT.push_back([weak] {
      auto* f = dynamic_cast<SmartSprite*>(weak.lock().get());
      // Switched only when "stay" has come up, so a walk in progress isn't restarted on every
      // frame.
      if (f && f->currSeq() == "stay") f->playSeq("walk");
    });
  }
  // The first splash comes alone after 1 s; from then on a splash and the frog sound together
  // every 2 s.
  room.after(1000, [&room] {
    room.play(kSndSplash, 0.3f);
    room.every(2000, [&room] {
      room.play(kSndSplash, 0.3f);
      room.play(kSndRana);
    });
  });
  // The same bob as the oar's, so Redoz rocks in time with it.
  if (room.currentCharacter) room.animations().transition(room.currentCharacter, swampBob(3000, 1, 1));
  // Starts the rowing for the first glide; mazeArrive's callback brings the oar to rest.
  if (auto oar = room.obj("remo")) oar->call("rema");
}

}  // namespace palude3

void fillPalude3(RoomDecl& d, Room& room) {
  using namespace vg::rows;
  using namespace palude3;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY();
  const std::string dir = kSpiaggia;
  // No walk-in: Redoz comes in with the boat, placed by mazeArrive.
  room.party({kRedoz}, cy + 80, Entrance::None);
  d.cameraSettings = steadyCamera(500, 6, {0, 0.2f, 0.3f, 0.4f, 0.5f, 1, 1, 1.2f, 1.3f, 1.5f, 1.7f, 2, 3, 0});
  const float water = *d.squadY;
  d.objs = {
      img(dir + "cielo.png").at(cx, cy).grp(1),
      prop("stelle").at(cx, cy - 60).grp(1),
      img(dir + "vulcano.png").at(cx + 100, cy - 30).grp(1),
      img(dir + "foresta1.png").at(cx, cy - 10).grp(2).color(0.5f, 0.5f, 0.5f),
      img(dir + "foresta2.png").at(cx, cy).grp(3).color(0.5f, 0.5f, 0.5f),
      img(dir + "nebbiaGrande.png").at(cx, cy).grp(3).alpha(0.95f),
      img(dir + "erba.png")
          .at(cx, cy + 80)
          .grp(4)
          .color(0.9f, 0.9f, 0.5f)
          .animation("swirl")
          .intensity(0.0005f)
          .extra("speed", 2000),
      prop("lucciole").at(cx, cy).grp(5),
      swampLiana(cx - 200, cy - 100, 5, 4000),
      swampLiana(cx + 180, cy - 100, 5, 3000, true),
      swampBoat(cx - 50, water + 10, 6).id("scialuppa"),
      sprite("remo.png", "stay")
          .at(cx + 100, cy + 100)
          .grp(6)
          .anchorX(1)
          .anchorY(1)
          .rotation(-0.5f)
          .transition(swampBob(3000, 1, 1))
          .id("remo"),
      invisibleItem(20).at(cx - 140, water).grp(6).id("scialuppaL"),
      invisibleItem(20).at(cx + 40, water).grp(6).id("scialuppaR"),
      invisibleItem(40).at(cx, water).grp(6).id("scoglio"),
      invisibleItem(40).at(cx - 120, water).grp(6).id("exit"),
      prop("sea").at(cx, water + 20).grp(7).extra("fileName", dir + "palude0.png"),
      sprite("rana.png", "walk").at(cx - 150, water + 30).grp(9).id("rana"),
      swampLiana(cx + 60, cy - 100, 9, 4000),
      sprite("paludeDir.png", "ogg1").at(cx, cy + 115).grp(10).id("dir"),
      rect(1000, 200).at(cx, cy + 100).grp(10).fill("gradient").color(0.6f, 0.7f, 0, 0.5f),
      img(dir + "palma.png")
          .at(cx - 260, cy)
          .grp(10)
          .animation("swirl")
          .intensity(0.004f)
          .extra("speed", 5000),
      prop("lucciole").at(cx, cy).grp(8).scale(2).extra("howMany", 10),
      img(dir + "palma.png")
          .at(cx + 270, cy)
          .grp(11)
          .xScale(-1)
          .animation("swirl")
          .intensity(0.0005f)
          .extra("speed", 2000),
      prop("lucciole").at(cx, cy).grp(12).scale(4).extra("howMany", 6),
  };

  d.onSceneReady = [&room] {
    room.looppa("palude", 0.5f);
    room.looppa("schizzi", 0.1f);
    room.exit(Edge::Left).open();
    room.exit(Edge::Right).open();
    const float cx = room.frame().centerX();
    if (auto layer = room.baseSceneHelper().getCharactersGrp()) {
      // The oar is brought forward after the boat, so it ends up in front of it.
      for (const char* id : {"scialuppa", "remo"})
        if (auto o = room.obj(id)) layer->toFront(o.get());
    }
    if (room.currentCharacter) room.currentCharacter->x = cx;
    // The two limits stand at cx - 140 and cx + 40 and hold the walk to the boat.
    room.makeItLimit(room.obj("scialuppaL"), true, false);
    room.makeItLimit(room.obj("scialuppaR"), false, true);
    // Each set-up starts again at place 1, with no goal or wrong turn left from before.
    room.state<MazeState>() = MazeState{};
    OnView leave;
    // The "exit" area on the boat borrows the left edge's destination, so this must come after
    // that edge is opened. If the edge has no view, the area gets an empty one.
    if (auto* l = objExt(room.obj("limitL")); l && l->onView)
      leave.changeSceneToIdx = l->onView->changeSceneToIdx;
    if (auto e = room.obj("exit")) ensureObjExt(*e).onView = leave;
    OnView rock;
    rock.action = [&room] { mazeChoose(room); };
    if (auto r = room.obj("scoglio")) ensureObjExt(*r).onView = rock;
    mazeSwampLife(room);
    // Entering is treated like a move: the cinematic is held and the joystick paused until
    // mazeArrive's glide ends.
    room.keepCinematic();
    if (auto* j = room.joystick()) j->pause();
    mazeArrive(room);
    room.animations().fadeIn(kMazeFadeMs);
  };
}

}  // namespace vg::ep1
