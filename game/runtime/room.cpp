/*
 * Implements the calls a room makes on its own Room object, most of them short forwards to the
 * modules that Runtime owns. What Room adds itself is lookup by id that throws instead of handing
 * back null, and ownership of the time a room starts. Timers and tween callbacks are tied to the
 * alive_ token, while sequences are kept in sequences_; cancelSequences ends both at teardown.
 * Exit is a thin handle on one hotspot, and its calls change that hotspot's game data, so nothing
 * is lost when the handle goes.
 */
#include "game/runtime/room.hpp"

#include <algorithm>

#include "game/foundation/selettore.hpp"
#include "game/runtime/context.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/navigator.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/scene_vars.hpp"

namespace vg {

Room::Room(Runtime& g, std::string module) : game(g), moduleName(std::move(module)) {}

RoomSequence Room::sequence() {
  // Finished sequences are dropped here, when the next one is asked for, so the list does not grow
  // through a long visit.
  std::erase_if(sequences_, [](const std::shared_ptr<RoomSequence::Steps>& s) { return s->finished(); });
  // The room and the returned handle share the steps, so a sequence goes on after the handle is
  // gone and cancelSequences can still reach it.
  auto s = std::make_shared<RoomSequence::Steps>();
  s->util = &game.util;
  s->room = this;
  sequences_.push_back(s);
  return RoomSequence(s);
}

// Tweens already running are not cancelled here; only their wrapped callbacks fall silent. A tween
// started after this point gets no callbacks either, because its token is already empty.
void Room::cancelSequences() {
  for (auto& s : sequences_) RoomSequence(s).cancel();
  sequences_.clear();
  alive_.reset();
}

void Room::missing(const char* what, std::string_view id) const {
  // With module "lib.src.scenes.x" and id "porta" the text reads: room lib.src.scenes.x: no object
  // "porta".
  throw std::runtime_error("room " + moduleName + ": no " + what + " \"" + std::string(id) + "\"");
}

const eng::ScreenMetrics& Room::frame() const { return game.engine.display.metrics; }

const eng::ObjPtr& Room::hotspot(std::string_view id) const {
  auto it = oi.find(std::string(id));
  // An id stored with a null object counts as missing too. The returned reference points into the
  // map entry, so it holds only while that entry stays in `oi`.
  if (it == oi.end() || !it->second) missing("object", id);
  return it->second;
}

Character& Room::npc(std::string_view id) const {
  auto it = characters.find(std::string(id));
  // An unknown id and an object that yields no Character end in the same error.
  Character* c = it == characters.end() ? nullptr : character(it->second);
  if (!c) missing("character", id);
  return *c;
}

ObjExt& Room::ext(std::string_view id) const { return ensureObjExt(*hotspot(id)); }

Character& Room::player() const {
  Character* c = character(currentCharacter);
  if (!c) missing("character", "controlled by the player");
  return *c;
}

// Each step can refuse: the item is not made pickable, or the object has no record or no
// addToInventory. Only then is the item added.
bool Room::give(const eng::ObjPtr& o, bool silent) {
  if (!inventory().createPickableItem(o)) return false;
  auto* e = objExt(o);
  if (!e || !e->addToInventory) return false;
  // The generic id wins, because several objects can give one item: genericId "chiave" on object
  // "chiave2" is looked up as "chiave". The key is copied before the add for the same reason as
  // the function below.
  const std::string key = !e->onView->genericId.empty() ? e->onView->genericId : e->onView->id;
  auto add = e->addToInventory;  // adding may clear the object's record
  add(silent);
  // The result comes from the inventory itself, not from the add having run; an answer without a
  // value counts as false.
  return inventory().isInInventory(key).value_or(false);
}

int Room::flag(Flag f) const { return game.gameProgress.intVar(f.view(), 0); }
// A flag stored as 0 gives flag() 0 and hasFlag() true; one that was not set gives 0 and false.
bool Room::hasFlag(Flag f) const { return !game.gameProgress.getVar(f.view()).is_null(); }
void Room::setFlag(Flag f, int value) { game.gameProgress.setVar(f.str(), value); }

// An effect that is not found is skipped silently, unlike a missing hotspot, which throws.
void Room::play(SoundId s, float volume, int loops) {
  if (auto* fx = game.soundMng.effect(s.str())) fx->play(volume, loops);
}
void Room::stop(SoundId s) {
  if (auto* fx = game.soundMng.effect(s.str())) fx->forceFree();
}

// The third argument is the number of firings: 1 here, -1 in the two `every` forms for no end.
eng::TimerId Room::after(double ms, Hook fn) { return game.util.makeTimer(ms, std::move(fn), 1, alive_); }
eng::TimerId Room::every(double ms, Hook fn) { return game.util.makeTimer(ms, std::move(fn), -1, alive_); }
eng::TimerId Room::every(double ms, std::function<void(int count)> fn) {
  return game.util.makeTimer(
      ms, eng::Timers::Fn([f = std::move(fn)](const eng::TimerEvent& e) { f(e.count); }), -1, alive_);
}

// The captured token is weak on purpose: a strong copy inside a callback would keep it alive past
// teardown, and the test would then pass in a closed room.
eng::TweenId Room::tween(const eng::ObjPtr& o, eng::TweenParams p) {
  // The callbacks run only while the room is open.
  std::weak_ptr<char> alive = alive_;
  for (auto* fn : {&p.onStart, &p.onComplete, &p.onRepeat, &p.onCancel}) {
    // An empty callback must stay empty. Wrapped, it would look set, and calling the empty
    // function inside would throw.
    if (!*fn) continue;
    *fn = [alive, f = std::move(*fn)] {
      if (!alive.expired()) f();
    };
  }
  return game.engine.transitions.to(o, std::move(p));
}

void Room::stopTweens(const eng::ObjPtr& o) {
  if (o) game.engine.transitions.cancel(o.get());
}
void Room::stopTweens(const eng::ObjPtr& o, std::string_view property) {
  if (o) game.engine.transitions.cancelProperty(o.get(), property);
}

std::uint64_t Room::frameCount() const { return game.engine.frames(); }
eng::Display& Room::display() const { return game.engine.display; }
std::shared_ptr<Selettore> Room::keySelector(std::vector<eng::ObjPtr> buttons, bool horizontal, bool wasd) {
  return creaSelettoreTastiera(game, std::move(buttons), horizontal, wasd);
}

// The edges are ordinary entries of `oi`, so a room without `limitL` or `limitR` throws here like
// any other missing id.
Exit Room::exit(Edge edge) { return Exit(*this, hotspot(edge == Edge::Left ? "limitL" : "limitR")); }
Exit Room::exit(std::string_view hotspotId) { return Exit(*this, hotspot(hotspotId)); }

int Room::sceneIndex(SceneId scene) const {
  // The test is for presence, not value, so index 0 is a valid scene.
  if (auto idx = game.navigator.getIdx(scene.view())) return *idx;
  missing("scene in the episode named", scene.view());
}

// Only fills the declaration and places nobody, so it has to run before the runtime reads `decl`.
void Room::party(std::vector<std::string> who, float y, Entrance entrance) {
  decl.squad = std::move(who);
  decl.squadY = y;
  decl.entrance = entrance;
}

Exit& Exit::to(SceneId scene) {
  // sceneIndex runs before the setter, so an unlisted scene throws with the exit unchanged.
  room_.baseSceneHelper().setChangeSceneToIdx(obj_, room_.sceneIndex(scene));
  return *this;
}
Exit& Exit::closed() {
  auto& e = ensureObjExt(*obj_);
  // An exit without a hotspot record gets an empty one to carry `done`. An existing record keeps
  // its changeSceneToIdx, which the entrance compares with the previous scene.
  if (!e.onView) e.onView = OnView{};
  e.onView->done = true;
  return *this;
}
Exit& Exit::open() {
  room_.baseSceneHelper().openExit(obj_);
  return *this;
}
Exit& Exit::clear() {
  room_.baseSceneHelper().clearChangeSceneToIdx(obj_);
  return *this;
}
Exit& Exit::fading() {
  ensureObjExt(*obj_).transizioneInUscita = true;
  return *this;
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
Mostri& Room::mostri() const { return game.mostri; }
TxtMng& Room::txtMng() const { return game.txtMng; }
UiKit& Room::uiKit() const { return game.uiKit; }
ImgLoader& Room::imgLoader() const { return game.imgLoader; }
eng::Random& Room::random() const { return game.engine.random; }
eng::LocalTime Room::localTime() const { return game.engine.wall.local(); }

void Room::leaveRecap() { game.baseScene.leaveRecap(); }
std::shared_ptr<LayerGroup> Room::getGrp(int idx) { return game.baseSceneHelper.getGrp(idx); }
void Room::loadObjs(std::vector<ObjDef>& rows) { game.objectFactory.loadObjs(*this, rows); }
void Room::goToMenu() { game.baseSceneHelper.goToMenu(); }

// The vg:: prefix is needed here and below: without it the name would find this member, which does
// not take the progress record.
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
    // std::stoi throws on text that does not start with a number and on one too large for int.
    // Catching it turns a bad id into a printed line, and the room's script goes on.
    game.achievements.unlock(std::stoi(id));
  } catch (const std::exception&) {
    game.util.print("unlockAchievement: not an achievement id: " + id);
  }
}

}  // namespace vg
