#include "game/runtime/room.hpp"

#include <algorithm>

#include "game/runtime/context.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/scene_vars.hpp"

namespace vg {

Room::Room(Runtime& g, std::string module) : game(g), moduleName(std::move(module)) {}

RoomSequence Room::sequence() {
  std::erase_if(sequences_, [](const std::shared_ptr<RoomSequence::Steps>& s) { return s->finished(); });
  auto s = std::make_shared<RoomSequence::Steps>();
  s->util = &game.util;
  sequences_.push_back(s);
  return RoomSequence(s);
}

void Room::cancelSequences() {
  for (auto& s : sequences_) RoomSequence(s).cancel();
  sequences_.clear();
}

GameProgress& Room::gameProgress() const { return game.gameProgress; }
SoundMng& Room::soundMng() const { return game.soundMng; }
std::map<std::string, SoundEffect>& Room::suoni() const { return game.soundMng.effetti; }
BaseSceneHelper& Room::baseSceneHelper() const { return game.baseSceneHelper; }
Camera& Room::camera() const { return game.camera; }
WalkerSeam* Room::walker() const { return game.baseSceneHelper.walker(); }
JoystickSeam* Room::joystick() const { return game.baseSceneHelper.joystick(); }
Util& Room::util() const { return game.util; }
Animations& Room::animations() const { return game.animations; }
Navigator& Room::navigator() const { return game.navigator; }
Personaggi& Room::personaggi() const { return game.personaggi; }
Behaviours& Room::behaviours() const { return game.behaviours; }

void Room::leaveRecap() { game.baseScene.leaveRecap(); }
std::shared_ptr<LayerGroup> Room::getGrp(int idx) { return game.baseSceneHelper.getGrp(idx); }
void Room::loadObjs(std::vector<ObjDef>& rows) { game.objectFactory.loadObjs(*this, rows); }
void Room::goToMenu() { game.baseSceneHelper.goToMenu(); }

int Room::getSceneStatus() const { return vg::getSceneStatus(game.gameProgress); }
void Room::setSceneStatus(int n) { vg::setSceneStatus(game.gameProgress, n); }

void Room::makeItLimit(const eng::ObjPtr& o, bool minFlag, bool maxFlag) {
  game.roomChange.makeItLimit(o, minFlag, maxFlag);
}
void Room::creaHotspot(const eng::ObjPtr& o, const OnView& onViewDef) {
  game.objectFactory.creaHotspot(*this, o, onViewDef);
}
void Room::fadeOutAndDo(double ms, Hook cb) { game.roomChange.fadeOutAndDo(ms, std::move(cb)); }
void Room::fadeOutToNext(std::optional<double> ms) { game.roomChange.fadeOutToNext(ms); }
void Room::defaultCharacterEntrance(Hook done) {
  game.roomChange.defaultCharacterEntrance(*this, std::move(done));
}

void Room::unlockAchievement(const std::string& id) {
  try {
    game.achievements.unlock(std::stoi(id));
  } catch (const std::exception&) {
    game.util.print("unlockAchievement: not an achievement id: " + id);
  }
}

}  // namespace vg
