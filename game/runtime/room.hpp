// The room table: what a room module fills (rows, camera settings, characters, hooks) and what the
// runtime adds to it while the room is open (services, operations, per-frame list, object map).
// Hooks and operations are std::function members, empty until set, so "is it set?" is a test.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/transitions.hpp"
#include "engine/core/json.hpp"
#include "engine/display/display_object.hpp"
#include "game/foundation/animations.hpp"
#include "game/runtime/room_seams.hpp"

namespace vg {

using eng::Json;
class Game;
class GameProgress;
class SoundMng;
class SoundEffect;
class BaseSceneHelper;
class Camera;
class Util;
class Animations;
class Navigator;
class Personaggi;
class Behaviours;
class Inventory;
class Goals;
struct Room;

struct CameraSettings {
  float parallaxW = 400;           // room width at speed 1
  std::optional<float> parallaxH;  // vertical play; 10 when absent
  int charactersGrp = 1;           // layer index of the characters and the edge exits
  std::vector<float> layersSpeed;  // speed of layer i at [i - 1]
  bool noTremolio = false;
  bool parallaxOff = false;
  bool yFastModeOn = false;
  // Speed factor of a layer index; 1 for an index the list does not reach.
  float speedOf(int idx) const {
    return idx >= 1 && idx <= static_cast<int>(layersSpeed.size()) ? layersSpeed[idx - 1] : 1.0f;
  }
};

struct LayerTransition {
  int idx = 0;
  eng::TweenParams transition;
};

// Lines said when an item that does not work is used on a hotspot.
struct WrongItem {
  std::optional<int> from, to;
};

// The hotspot description of an interactive object. Every field is optional.
struct OnView {
  bool done = false;
  bool picked = false;
  bool pause = false;
  std::optional<float> margin;
  std::vector<std::string> hideFor, showFor;
  bool pushable = false;
  std::optional<int> descr, descrFrom, descrTo;
  std::function<void()> action;
  std::string animatedAction;
  std::string suono;
  std::optional<double> suonoDelay;
  std::optional<int> changeSceneToIdx;
  std::optional<int> posIfComingFrom;
  bool pickable = false;
  std::string id, genericId;
  std::function<void()> onItemPicked;
  std::string itemToUse;
  std::vector<std::string> itemsToUse;
  std::function<void(const std::string& item)> onItemUsed;
  bool keepItem = false;
  std::string gesto;
  bool noGesto = false;
  std::string onItemUsedSuono;
  std::optional<double> onItemUsedSuonoDelay;
  std::map<std::string, WrongItem> wrongItems;  // item key or "any"
  bool readOnce = false;
};

// One object row of `objs` / `objs2`. Written through the builders of vg::rows (below).
struct ObjDef {
  int grp = 0;  // layer index (required)
  float x = 0, y = 0;
  std::string constructor;  // "", "text", "circle", "rect", "sprite", "effect", "invisibleItem", or a prop
  std::string img;
  std::string id;
  std::string genericId;  // inventory key of a pickable object when several objects give one item
  std::string name;
  std::string seq;
  std::string text, align;
  std::optional<float> size;
  std::optional<float> w, h;
  std::optional<float> radius;
  std::string fill;
  Json effectVar;  // list of parameter overrides, or null
  std::string blendMode;
  std::optional<float> alpha;
  bool addShadow = false;
  std::optional<float> xScale, yScale, scale;
  std::optional<float> anchorX, anchorY;
  float rotation = 0;
  Json color;  // [r, g, b] or [r, g, b, a], or null
  float intensity = 1;
  std::string method;
  std::string animation;
  std::optional<eng::TweenParams> transition;
  // Copied onto the object: flags the runtime knows become typed fields, the rest goes to vars.
  Json attributes = Json::object();
  std::optional<OnView> onView;
  std::function<void()> onPassingBy;
  // Inputs that only one prop constructor reads (count, time, speed, area, fileName, ...).
  Json extra = Json::object();
  Room* scene = nullptr;  // set by the factory before building
};

// A character placement (a row of `charactersDef`, or one per `squad` id).
struct CharacterPlacement {
  std::string id;
  std::string fileName;
  float x = 0, y = 0;
  bool isNPC = false;
  Json attributes = Json::object();
};

using Hook = std::function<void()>;

struct Room {
  Room() = default;
  Room(const Room&) = delete;
  Room& operator=(const Room&) = delete;

  // ---- what the room module fills ----
  std::vector<ObjDef> objs;
  std::optional<std::vector<ObjDef>> objs2;
  std::optional<CameraSettings> cameraSettings;  // required
  std::vector<LayerTransition> transitions;
  Hook afterSceneLoad;
  Json persistentVars = Json::object();
  std::optional<double> songVolume;  // 0.2 written back when absent
  std::string canzone;
  std::optional<std::vector<CharacterPlacement>> charactersDef;
  Hook beforeLoadingCharacters;
  std::optional<std::vector<std::string>> squad;
  std::optional<float> squadY;
  bool squadTalkerOff = false;
  Hook onSceneReady;
  // The runtime's default entrance until the room replaces it.
  std::function<void(Hook done)> defaultCharacterEntrance;
  Hook onAfterCharacterEntrance;
  Hook characterEntrance;
  bool skipIntoScene = false;
  std::optional<double> squadDistance;  // 30 written back
  bool hideFeedBack = false;
  std::optional<double> timeoutForView;  // 1000 written back
  bool isGameOver = false, isWip = false;
  bool skipErrorCount = false;
  bool isPuzzle = false;
  std::function<void(int lineId, const std::string& talker)> conversationCallback;
  Hook onFreeze;
  std::function<void(const HeldKeys&)> onPressingKey;
  Hook onKey_enter;
  Hook onFree;
  std::vector<std::string> unloadModules;

  // Per-visit state of the room module: one struct the room owns, made on first use.
  template <class T>
  T& state() {
    if (!state_) state_ = std::make_shared<T>();
    return *static_cast<T*>(state_.get());
  }

  // ---- what the runtime adds ----
  Game* game = nullptr;
  std::string moduleName;  // "lib.src.scenes." + scene id
  GameProgress* gameProgress = nullptr;
  Hook leaveRecap;
  std::function<void(int count)> vibra;
  std::function<std::shared_ptr<eng::Group>(int idx)> getGrp;
  FrameList onFrameT;
  SoundMng* soundMng = nullptr;
  std::map<std::string, SoundEffect>* suoni = nullptr;
  BaseSceneHelper* baseSceneHelper = nullptr;
  std::map<std::string, eng::ObjPtr> oi;
  std::function<void(std::vector<ObjDef>& rows)> loadObjs;
  std::shared_ptr<eng::Group> mainFrame;
  Camera* camera = nullptr;
  WalkerSeam* walker = nullptr;
  JoystickSeam* joystick = nullptr;
  Util* util = nullptr;
  Animations* animations = nullptr;
  Navigator* navigator = nullptr;
  Personaggi* personaggi = nullptr;
  Behaviours* behaviours = nullptr;
  // Room services: title card, tutorials (button: 1-based joystick button, 0 for none), looping sounds.
  std::function<void(int titleId, const std::vector<float>& rgb)> mostraTitolo;
  std::function<void(const std::string& name, bool condition, int button)> showTutorial;
  std::function<void(std::optional<double> delayMs)> hideTutorial;
  std::function<void(const std::string& name, float volume)> looppa;
  std::function<void(const std::string& name)> interrompiSuono;
  std::vector<std::string> looppati;
  std::shared_ptr<eng::Group> hideMe;
  // Characters (the character issue builds them).
  std::map<std::string, eng::ObjPtr> characters;
  eng::ObjPtr currentCharacter;
  // Scene status.
  std::function<int()> getSceneStatus;
  std::function<void(int)> setSceneStatus;
  bool firstTime = false;
  // Acting, lines, choices, history, inventory, goals, behaviours: filled by their issues.
  Hook performOnViewAction;
  Hook viewItem;
  int interacted = 0;
  std::function<void(int from, int to, Hook cb, Json params, const std::string& talker)> updateConversation;
  std::shared_ptr<eng::Group> conversationBoard;
  std::optional<bool> isGhostSpeaking;
  std::function<void(Json choices, std::function<void(int)> cb)> showConversation;
  std::function<void(const std::string& id)> unlockAchievement;
  std::function<void(Hook cb, std::optional<float> dx, bool noCinematic)> spostati;
  std::function<void(Hook fn)> setViewMethod;
  Inventory* inventory = nullptr;
  Goals* goals = nullptr;
  eng::ObjPtr specialItem;
  bool specialItemUsed = false;
  Hook goToMenu;
  std::shared_ptr<eng::Group> frontGroup;
  // Cinematic states and room keys.
  std::function<bool()> isInCinematic;
  Hook startCinematic, startCinematicAndPause, startCinematicAuto, keepCinematic, endCinematic,
      endCinematicAndResume, endCinematicAuto, endCinematicReal, key_enter, key_space;
  // Room change helpers.
  std::function<void(const eng::ObjPtr& obj, bool minFlag, bool maxFlag)> makeItLimit;
  std::function<void(const eng::ObjPtr& obj, const OnView& onViewDef)> creaHotspot;
  std::function<void(double ms, Hook cb)> fadeOutAndDo;
  std::function<void(std::optional<double> ms)> fadeOutToNext;
  // The current hotspot, recomputed every frame by the scene step.
  eng::ObjPtr viewingItem;

  // The object of that id in `oi`, or null.
  eng::ObjPtr obj(const std::string& id) const {
    auto it = oi.find(id);
    return it == oi.end() ? nullptr : it->second;
  }
  // True once the teardown began: the frame pass and late callbacks stop touching the room.
  bool tornDown = false;

 private:
  std::shared_ptr<void> state_;
};

// Builders for object rows, so a room reads like its table:
//   img("lib/img/...").at(cx - 150, y).grp(9).id("abbeveratorio")
// Use them inside a room's fill function: `using namespace vg::rows;`.
namespace rows {

class Row {
 public:
  Row() = default;
  operator ObjDef() const& { return d; }
  operator ObjDef() && { return std::move(d); }
  Row& at(float x, float y) {
    d.x = x;
    d.y = y;
    return *this;
  }
  Row& grp(int g) {
    d.grp = g;
    return *this;
  }
  Row& id(std::string v) {
    d.id = std::move(v);
    return *this;
  }
  Row& name(std::string v) {
    d.name = std::move(v);
    return *this;
  }
  Row& genericId(std::string v) {
    d.genericId = std::move(v);
    return *this;
  }
  Row& seq(std::string v) {
    d.seq = std::move(v);
    return *this;
  }
  Row& align(std::string v) {
    d.align = std::move(v);
    return *this;
  }
  Row& size(float v) {
    d.size = v;
    return *this;
  }
  Row& w(float v) {
    d.w = v;
    return *this;
  }
  Row& h(float v) {
    d.h = v;
    return *this;
  }
  Row& radius(float v) {
    d.radius = v;
    return *this;
  }
  Row& fill(std::string v) {
    d.fill = std::move(v);
    return *this;
  }
  Row& effectVar(Json v) {
    d.effectVar = std::move(v);
    return *this;
  }
  Row& blendMode(std::string v) {
    d.blendMode = std::move(v);
    return *this;
  }
  Row& alpha(float v) {
    d.alpha = v;
    return *this;
  }
  Row& addShadow(bool v = true) {
    d.addShadow = v;
    return *this;
  }
  Row& xScale(float v) {
    d.xScale = v;
    return *this;
  }
  Row& yScale(float v) {
    d.yScale = v;
    return *this;
  }
  Row& scale(float v) {
    d.scale = v;
    return *this;
  }
  Row& anchorX(float v) {
    d.anchorX = v;
    return *this;
  }
  Row& anchorY(float v) {
    d.anchorY = v;
    return *this;
  }
  Row& rotation(float v) {
    d.rotation = v;
    return *this;
  }
  Row& color(float r, float g, float b) {
    d.color = Json::array({r, g, b});
    return *this;
  }
  Row& color(float r, float g, float b, float a) {
    d.color = Json::array({r, g, b, a});
    return *this;
  }
  Row& intensity(float v) {
    d.intensity = v;
    return *this;
  }
  Row& method(std::string v) {
    d.method = std::move(v);
    return *this;
  }
  Row& animation(std::string v) {
    d.animation = std::move(v);
    return *this;
  }
  Row& transition(eng::TweenParams p) {
    d.transition = std::move(p);
    return *this;
  }
  Row& attr(const std::string& key, Json v) {
    d.attributes[key] = std::move(v);
    return *this;
  }
  Row& onView(OnView v) {
    d.onView = std::move(v);
    return *this;
  }
  Row& onPassingBy(std::function<void()> f) {
    d.onPassingBy = std::move(f);
    return *this;
  }
  Row& extra(const std::string& key, Json v) {
    d.extra[key] = std::move(v);
    return *this;
  }
  ObjDef d;
};

inline Row img(std::string path) {
  Row r;
  r.d.img = std::move(path);
  return r;
}
inline Row label(std::string text) {
  Row r;
  r.d.constructor = "text";
  r.d.text = std::move(text);
  return r;
}
inline Row circle(float radius) {
  Row r;
  r.d.constructor = "circle";
  r.d.radius = radius;
  return r;
}
inline Row rect(float w, float h) {
  Row r;
  r.d.constructor = "rect";
  r.d.w = w;
  r.d.h = h;
  return r;
}
inline Row sprite(std::string name, std::string seq = {}) {
  Row r;
  r.d.constructor = "sprite";
  r.d.name = std::move(name);
  r.d.seq = std::move(seq);
  return r;
}
inline Row effect(std::string name) {
  Row r;
  r.d.constructor = "effect";
  r.d.name = std::move(name);
  return r;
}
inline Row invisibleItem(float w, std::optional<float> h = std::nullopt) {
  Row r;
  r.d.constructor = "invisibleItem";
  r.d.w = w;
  r.d.h = h;
  return r;
}
inline Row prop(std::string constructor) {
  Row r;
  r.d.constructor = std::move(constructor);
  return r;
}

}  // namespace rows

}  // namespace vg
