// The game data an interactive object carries: its row, its hotspot record, the flags the runtime
// reads, and the operations the object factory gives every object it builds.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/display_object.hpp"
#include "game/runtime/room.hpp"

namespace vg {

class Runtime;

class ObjExt : public eng::ObjectExtension {
 public:
  std::string id;
  std::shared_ptr<ObjDef> objDef;  // the row it was built from
  std::optional<OnView> onView;    // set: a hotspot candidate
  std::function<void()> onPassingBy;
  std::function<void(const std::string& item)> onWrongItem;
  bool isLowPty = false;
  bool hideFeedBack = false;
  bool noEyesMovement = false;
  bool limitForWalkerMin = false, limitForWalkerMax = false;
  bool onWrongItemNoDescr = false;
  bool transizioneInUscita = false;
  std::string pickupAction;
  // Pickable items (the inventory's createPickableItem).
  bool yEnabled = false;       // the hotspot reach also tests the vertical distance
  bool keepInvisible = false;  // taken on an earlier visit
  std::function<void(bool silent)> addToInventory;
  std::function<void()> onItemTaken;
  // A ghost spot's particle effect, for the rooms that move the spot.
  eng::ObjWeak effect;

  // Persistent hotspot (creaHotspot): its scene key and saved status.
  std::string specificId;
  std::optional<int> status;
  std::function<void()> setItDone;
  std::function<void()> refresh;

  // Operations of every object. Each acts only on a live object the factory built for the open
  // room; on any other it does nothing, so callers never test before calling.
  void changeVisibility();  // shown <-> hidden
  void performOnView();     // acts on it as the player would: its action or exit
  void setDone();           // its hotspot is done for this visit (and its record, when persistent)
  void setDoneForever();    // setDone, remembered in the scene variables under its id
  void loadSetDone();       // setDone when the scene variables remember it
  void alphaMin();          // fully transparent
  void alphaMax();          // fully opaque

  // The factory ties the operations to the object and the game.
  void bind(Runtime& game, const eng::ObjPtr& self);

 private:
  eng::ObjPtr live(bool evenRemoved = false) const;
  Runtime* game_ = nullptr;
  eng::ObjWeak self_;
};

// The object's game data, or null.
inline ObjExt* objExt(const eng::DisplayObject* o) {
  return o ? dynamic_cast<ObjExt*>(o->ext.get()) : nullptr;
}
inline ObjExt* objExt(const eng::ObjPtr& o) { return objExt(o.get()); }
// The object's game data, made when it has none (an extension of another kind is replaced).
inline ObjExt& ensureObjExt(eng::DisplayObject& o) {
  if (auto* e = objExt(&o)) return *e;
  o.ext = std::make_shared<ObjExt>();
  return *static_cast<ObjExt*>(o.ext.get());
}

}  // namespace vg
