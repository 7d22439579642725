/*
 * Takes the game from one room to the next and brings the player in on the other side.
 * goToNextScene writes the target into the progress record, puts a picture of the screen on the
 * stage, then removes the game scene and builds it again under the same name, so the target
 * travels in that record. On arrival, defaultCharacterEntrance looks for the exit tied to the
 * previous scene index and chooses the side from its position. fadeOutToNext names no scene
 * itself: it performs the right edge's action once the fade ends.
 */
#include "game/runtime/room_change.hpp"

#include "game/foundation/episode_table.hpp"
#include "game/foundation/scene_names.hpp"
#include "game/runtime/context.hpp"
#include "game/runtime/obj_ext.hpp"

namespace vg {

RoomChange::RoomChange(Runtime& game) : game_(game) {}

bool RoomChange::hasRoomAt(int idx) const {
  const auto& table = game_.navigator.scenes;
  return table && hasRoomAt(*table, idx);
}

// The table must list an id at idx, and a room must be registered under that id.
bool RoomChange::hasRoomAt(const EpisodeTable& table, int idx) const {
  auto id = table.sceneIdAt(idx);
  return id && game_.rooms.hasRoom(*id);
}

void RoomChange::capture() {
  auto& util = game_.util;
  auto& engine = game_.engine;
  // A picture group still on the stage is kept, so captures do not pile up.
  if (util.captured && util.captured->isGroup() && !util.captured->isRemoved()) return;
  auto grp = engine.display.newGroup(&engine.display.stage());
  util.captured = grp;
  if (auto pic = engine.renderer().captureScreen(engine.display)) {
    const auto& m = engine.display.metrics;
    pic->x = m.centerX();
    pic->y = m.centerY();
    grp->insert(pic);
  }
}

bool RoomChange::goToNextScene(std::optional<int> idx) {
  auto& gp = game_.gameProgress;
  auto& util = game_.util;
  auto& engine = game_.engine;
  const int target = idx.value_or(gp.currentSceneIdx() + 1);
  BaseSceneInstance* scene = game_.baseScene.current();
  // changeFlag sits on the scene instance, so a second call during the rebuild delay does nothing.
  if (!scene || scene->changeFlag) return false;
  // An index without a room in this build (the ship act) would leave the player on an error popup
  // with the save already pointing there: stay in this room instead.
  if (!hasRoomAt(target)) {
    util.print("goToNextScene: scene index " + std::to_string(target) + " has no room in this build");
    return false;
  }
  // Set only once the target is known to exist, so a refused call leaves the room free to change
  // later.
  scene->changeFlag = true;
  gp.changeScene(target);
  gp.save();
  // The picture must be taken before the scene is removed; taken before the hide, it also shows an
  // open pop-up.
  capture();
  game_.popUp.hide();
  engine.scenes.removeScene(kGameSceneName);
  Runtime* g = &game_;
  // No room token is passed, unlike in Room::after, as this timer has to outlive the room being
  // left.
  util.makeTimer(kRecreateDelayMs, [g] { g->engine.scenes.gotoScene(kGameSceneName); });
  return true;
}

void RoomChange::makeItLimit(const eng::ObjPtr& obj, bool minFlag, bool maxFlag) {
  if (!obj) return;
  auto& ext = ensureObjExt(*obj);
  // Starts from a blank record, so an exit target or `done` set earlier is lost; set them after
  // this call.
  ext.onView = OnView{};
  ext.limitForWalkerMin = minFlag;
  ext.limitForWalkerMax = maxFlag;
  ext.isWalkLimit = true;
  ext.hideFeedBack = true;
  ext.noEyesMovement = true;
}

void RoomChange::fadeOutAndDo(double ms, Hook cb) { game_.animations.fadeOut(ms, std::move(cb)); }

void RoomChange::fadeOutToNext(std::optional<double> ms) {
  Runtime* g = &game_;
  fadeOutAndDo(ms.value_or(kDefaultFadeMs), [g] {
    // The room is looked up when the fade ends, since it may have closed meanwhile.
    auto room = g->baseSceneHelper.room();
    if (!room) return;
    if (auto* e = objExt(room->obj("limitR"))) e->performOnView();
  });
}

void RoomChange::defaultCharacterEntrance(Room& r, Hook done) {
  const RoomDecl& d = r.decl;
  auto& cam = game_.camera;
  auto& gp = game_.gameProgress;
  // The hook is not given `done`; only the walk-in below calls it.
  if (d.characterEntrance) {
    d.characterEntrance();
  } else if (auto ch = r.currentCharacter) {
    const auto& m = game_.engine.display.metrics;
    const float W = d.cameraSettings ? d.cameraSettings->parallaxW : 400;
    // With centre 240 and width 400, L is 100 and R is 380, each 60 inside the room's sides.
    const float L = m.centerX() - W / 2 + 60, R = m.centerX() + W / 2 - 60;
    // Walk-in speed: the character's own, else the speed it last walked at in the room before.
    double speed = 1;
    if (ch->vars.contains("walkInSpeed") && ch->vars["walkInSpeed"].is_number()) {
      speed = ch->vars["walkInSpeed"].get<double>();
    } else {
      const double last = gp.tmp.contains("lastCharacterSpeed") && gp.tmp["lastCharacterSpeed"].is_number()
                              ? gp.tmp["lastCharacterSpeed"].get<double>()
                              : 0;
      speed = last > 0 ? last : 1;
      ch->vars["walkInSpeed"] = speed;
    }
    // The entry point: the exit back to the room we came from.
    const int prev = gp.prevSceneIdx();
    eng::ObjPtr entry;
    for (const auto& [id, o] : r.oi) {
      auto* e = objExt(o);
      if (!e || !e->onView) continue;
      // An empty optional equals no index. When two exits match, the first in id order wins.
      if (e->onView->changeSceneToIdx == prev || e->onView->posIfComingFrom == prev) {
        entry = o;
        break;
      }
    }
    enum class Way { Left, Right, Appear } way = Way::Left;
    // With L 100 and R 380, an entry left of 70 or right of 410 is an edge; between them the
    // player appears on the spot. Without an entry it walks in from the left.
    if (entry) way = entry->x < L - 30 ? Way::Left : entry->x > R + 30 ? Way::Right : Way::Appear;
    auto* layer = dynamic_cast<LayerGroup*>(ch->parent());
    const float minX = layer ? layer->minX : m.centerX() - W / 2;
    const float maxX = layer ? layer->maxX : m.centerX() + W / 2;
    JoystickSeam* joy = game_.baseSceneHelper.joystick();
    // The walk may end after the room has gone, so the room is held weakly and checked before
    // input resumes.
    auto arrived = [g = &game_, done, w = std::weak_ptr<Room>(game_.baseSceneHelper.room())] {
      if (auto rr = w.lock(); !rr || rr->tornDown) return;
      if (auto* j = g->baseSceneHelper.joystick()) j->resume();
      if (done) done();
    };
    float targetX = 0;
    if (way == Way::Left) {
      cam.left();
      ch->x = minX - 50;
      targetX = L;
    } else if (way == Way::Right) {
      cam.right();
      ch->x = maxX + 50;
      targetX = R;
    } else {
      // This case arises only with an entry, so it is not null here. The target equals the start,
      // and arrival still goes through moveTo.
      ch->x = entry->x;
      cam.to(entry->x - m.centerX());
      targetX = entry->x;
    }
    // The party lines up behind the player, at its start.
    if (!r.decl.squadDistance) r.decl.squadDistance = 30;
    int n = 0;
    for (const auto& [id, other] : r.characters) {
      if (other == ch || !other->vars.value("isSmartFollower", false)) continue;
      // From the left, followers stand at 30, 60 and so on to the left of the player; otherwise n
      // is negative and they stand to its right.
      n += way == Way::Left ? 1 : -1;
      other->x = static_cast<float>(ch->x - n * *r.decl.squadDistance);
    }
    if (joy) joy->pause();
    // Both ways walk to a point of the character's own layer.
    game_.behaviours.moveTo(ch, ch->parentShared(), speed, std::move(arrived), targetX);
  }
  // Checked again because a hook called above may have closed the room.
  if (!r.tornDown && !d.skipIntoScene) cam.intoScene();
}

}  // namespace vg
