// What a room module declares: its object rows, camera settings, music, characters, flags and
// the optional hooks it sets. Plain data, filled by the room's fill function and read by the runtime.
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
#include "game/runtime/room_seams.hpp"

namespace vg {

using eng::Json;
class Room;
using Hook = std::function<void()>;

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

// What a row builds: one of the built-in kinds, or a room prop registered by name.
enum class RowKind { Image, Text, Circle, Rect, Sprite, Effect, InvisibleItem, Prop };

// One object row of `objs` / `objs2`. Written through the builders of vg::rows (below).
struct ObjDef {
  int grp = 0;  // layer index (required)
  float x = 0, y = 0;
  RowKind kind = RowKind::Image;
  std::string propName;  // with RowKind::Prop: the prop constructor's registered name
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
  Room* scene = nullptr;  // the room being built, set by the factory before building
};

// A character placement (a row of `charactersDef`, or one per `squad` id).
struct CharacterPlacement {
  std::string id;
  std::string fileName;
  float x = 0, y = 0;
  bool isNPC = false;
  Json attributes = Json::object();
};

// How the controlled character enters. `Auto` keeps the old rule: the walk-in when the room sets
// `onAfterCharacterEntrance`, none otherwise.
enum class Entrance {
  Auto,
  WalkIn,  // the runtime's default entrance: in from the side of the room we came from
  None,    // no entrance: input at once
  Own,     // the room's `ownEntrance`; input at once, because its callback may never come
};

struct RoomDecl {
  std::vector<ObjDef> objs;
  std::optional<std::vector<ObjDef>> objs2;      // a room built on a base room adds its rows here
  std::optional<CameraSettings> cameraSettings;  // required
  std::vector<LayerTransition> transitions;
  Json persistentVars = Json::object();
  std::optional<double> songVolume;  // 0.2 written back when absent
  std::string canzone;
  // Taken before `beforeLoadingCharacters` runs: a list assigned in that hook is not built.
  std::optional<std::vector<CharacterPlacement>> charactersDef;
  std::optional<std::vector<std::string>> squad;
  std::optional<float> squadY;
  bool squadTalkerOff = false;
  std::optional<double> squadDistance;  // 30 written back
  Entrance entrance = Entrance::Auto;
  std::function<void(Hook done)> ownEntrance;  // with Entrance::Own
  bool skipIntoScene = false;
  bool hideFeedBack = false;
  std::optional<double> timeoutForView;  // 1000 written back
  bool isGameOver = false, isWip = false;
  bool skipErrorCount = false;
  bool isPuzzle = false;
  std::vector<std::string> unloadModules;

  // Hooks, each optional.
  Hook afterSceneLoad;
  Hook beforeLoadingCharacters;
  Hook onSceneReady;
  Hook onAfterCharacterEntrance;
  Hook characterEntrance;  // replaces the walk-in inside the default entrance
  std::function<void(int lineId, const std::string& talker)> conversationCallback;
  Hook onFreeze;
  std::function<void(const HeldKeys&)> onPressingKey;
  Hook onKey_enter;
  Hook onFree;

  // The entrance this declaration gets, `Auto` resolved.
  Entrance entranceKind() const {
    if (entrance != Entrance::Auto) return entrance;
    return onAfterCharacterEntrance ? Entrance::WalkIn : Entrance::None;
  }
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
  r.d.kind = RowKind::Text;
  r.d.text = std::move(text);
  return r;
}
inline Row circle(float radius) {
  Row r;
  r.d.kind = RowKind::Circle;
  r.d.radius = radius;
  return r;
}
inline Row rect(float w, float h) {
  Row r;
  r.d.kind = RowKind::Rect;
  r.d.w = w;
  r.d.h = h;
  return r;
}
inline Row sprite(std::string name, std::string seq = {}) {
  Row r;
  r.d.kind = RowKind::Sprite;
  r.d.name = std::move(name);
  r.d.seq = std::move(seq);
  return r;
}
inline Row effect(std::string name) {
  Row r;
  r.d.kind = RowKind::Effect;
  r.d.name = std::move(name);
  return r;
}
inline Row invisibleItem(float w, std::optional<float> h = std::nullopt) {
  Row r;
  r.d.kind = RowKind::InvisibleItem;
  r.d.w = w;
  r.d.h = h;
  return r;
}
inline Row prop(std::string name) {
  Row r;
  r.d.kind = RowKind::Prop;
  r.d.propName = std::move(name);
  return r;
}

}  // namespace rows

// A room built on a base room extends the base's hook: hook then runs what it ran before (when
// set), then more, with the same arguments.
//   chain(d.onSceneReady, [&room] { ... });
template <class R, class... A, class F>
void chain(std::function<R(A...)>& hook, F more) {
  hook = [base = std::move(hook), more = std::move(more)](A... a) {
    if (base) base(a...);
    more(a...);
  };
}

}  // namespace vg
