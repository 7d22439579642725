// What the shore rooms west of the harbour share: camera, music, loops, exits, seagulls, pick-ups.
#include "game/episodes/ep1/outskirts/shore.hpp"

#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/foundation/game_progress.hpp"
#include "game/foundation/sound_mng.hpp"
#include "game/foundation/util_color.hpp"
#include "game/game.hpp"
#include "game/runtime/base_scene_helper.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

void shoreDecl(RoomDecl& d, Room& room, std::vector<float> layersSpeed) {
  room.party({kRedoz}, room.frame().centerY() + 80);
  d.cameraSettings = steadyCamera(800, 4, std::move(layersSpeed));
}

void shoreMusic(RoomDecl& d, Room& room, const std::string& before) {
  d.canzone = before;
  d.afterSceneLoad = [&room] {
    if (storyFlag(room, "cenato") == 0) return;
    room.decl.canzone = "casualAllegra2";
    room.decl.songVolume = 0.8;
  };
}

void openShore(Room& room, SceneId left, SceneId right) {
  room.looppa("onde", 0.5f);
  room.looppa("gabbiani", 0.5f);
  room.exit(Edge::Left).to(left);
  room.exit(Edge::Right).to(right);
}

void shoreSky(Room& room, float alpha, double msEachWay) {
  auto cielo = room.obj("cielo");
  if (!cielo) return;
  cielo->alpha = alpha;
  setFillColor(cielo.get(), Json::array({1, 0, 0}));
  eng::TweenParams p;
  p.time = 2 * msEachWay;
  p.iterations = -1;
  p.easing = eng::Easing::ContinuousLoop;
  p.set("fill.r", 0.1f).set("fill.g", 1).set("fill.b", 0.2f);
  colorTransition(room.game.engine.transitions, cielo.get(), p);
}

std::vector<ObjDef> distantSeagulls(float cx, float cy, int grp) {
  using namespace vg::rows;
  std::vector<ObjDef> out;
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

ObjDef swirling(ObjDef row, float intensity, double speed) {
  row.animation = "swirl";
  row.intensity = intensity;
  row.extra["speed"] = speed;
  return row;
}

void pickableWithLine(Room& room, const std::string& id, int line, std::optional<float> reach) {
  auto o = room.obj(id);
  if (!room.inventory().createPickableItem(o)) return;
  auto* e = objExt(o);
  if (reach) e->onView->margin = *reach;
  e->onItemTaken = [&room, line] { room.updateConversation(line); };
}

void playFx(Room& room, const std::string& name, float volume, int loops) {
  if (auto* fx = room.soundMng().effect(name)) fx->play(volume, loops);
}

void stopFx(Room& room, const std::string& name) {
  if (auto* fx = room.soundMng().effect(name)) fx->forceFree();
}

int storyFlag(Room& room, const std::string& name) { return room.gameProgress().intVar(name, 0); }

}  // namespace vg::ep1
