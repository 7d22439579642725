// What the shore rooms west of the harbour share: camera, music, loops, exits, seagulls, pick-ups.
#include "game/episodes/ep1/outskirts/shore.hpp"

#include "engine/display/display.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

// Has to run before a room builds its rows: both beaches read *d.squadY and
// d.cameraSettings->charactersGrp straight afterwards, and the characters' layer is the 4 given
// here.
void shoreDecl(RoomDecl& d, Room& room, std::vector<float> layersSpeed) {
  room.party({kRedoz}, room.frame().centerY() + 80);
  d.cameraSettings = steadyCamera(800, 4, std::move(layersSpeed));
}

// The dinner flag is read in afterSceneLoad, not while the room is being declared, so the choice
// follows the flag's value at load time. The callback writes to room.decl and captures just the
// room, so it holds no reference to d.
void shoreMusic(RoomDecl& d, Room& room, const std::string& before) {
  d.canzone = before;
  d.afterSceneLoad = [&room] {
    if (room.flag(kCenato) == 0) return;
    room.decl.canzone = "casualAllegra2";
    room.decl.songVolume = 0.8;
  };
}

// Both beaches call this from onSceneReady, with the left neighbour first.
void openShore(Room& room, SceneId left, SceneId right) {
  room.looppa("onde", 0.5f);
  room.looppa("gabbiani", 0.5f);
  room.exit(Edge::Left).to(left);
  room.exit(Edge::Right).to(right);
}

// Flock i starts 20 px higher than the one before and climbs 50 px on its way. For i = 2 that is
// from cy - 190 to cy - 240, with the id "gabbianiLontani3".
std::vector<ObjDef> distantSeagulls(float cx, float cy, int grp) {
  using namespace vg::rows;
  std::vector<ObjDef> out;
  // times, delays and seqs are read with the same index, so another flock needs an entry in each
  // of them as well as a higher loop bound.
  const double times[] = {15000, 11000, 15000}, delays[] = {0, 500, 1000};
  const char* seqs[] = {"go", "go2", "go3"};
  for (int i = 0; i < 3; ++i) {
    eng::TweenParams p;
    p.time = times[i];
    p.delay = delays[i];
    p.iterations = -1;
    p.set("x", cx + 500).set("y", cy - 150 - 20 * i - 50);
    out.push_back(sprite("gabbianiLontani.png", seqs[i])
                      .at(cx - 500, cy - 150 - 20 * i)
                      .grp(grp)
                      .id(std::string("gabbianiLontani") + std::to_string(i + 1))
                      .transition(p));
  }
  return out;
}

// Works on its own copy of the row and hands it back, so it can wrap a row inside an initialiser
// list. Any animation the row already had is replaced.
ObjDef swirling(ObjDef row, float intensity, double speed) {
  row.animation = "swirl";
  row.intensity = intensity;
  row.extra["speed"] = speed;
  return row;
}

// When createPickableItem reports false, nothing else is touched: e.onView is dereferenced and the
// pick-up line hooked on only after the item was made. Without a reach the margin stays as it was.
void pickableWithLine(Room& room, const std::string& id, int line, std::optional<float> reach) {
  if (!room.inventory().createPickableItem(room.hotspot(id))) return;
  auto& e = room.ext(id);
  if (reach) e.onView->margin = *reach;
  e.onItemTaken = [&room, line] { room.updateConversation(line); };
}

}  // namespace vg::ep1
