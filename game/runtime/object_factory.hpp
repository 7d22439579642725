// The object factory: turns a room's object rows into display objects in their layer groups,
// gives every object its operations, registers objects with an id in the room's `oi`, and makes
// persistent hotspots. The room props (named constructors) are registered here by name.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/display/display_object.hpp"
#include "engine/scene/scenes.hpp"
#include "game/runtime/room.hpp"

namespace vg {

class Runtime;

// Builds a prop into its layer from its row; returns the object (already in the layer).
using PropConstructor = std::function<eng::ObjPtr(float x, float y, eng::Group& layer, ObjDef& row)>;

class ObjectFactory {
 public:
  explicit ObjectFactory(Runtime& game);

  void addProp(const std::string& name, PropConstructor ctor) { props_.add(name, std::move(ctor)); }
  bool hasProp(const std::string& name) const { return props_.has(name); }
  // Builds the prop of that name into any group (not only a layer); null when there is none.
  eng::ObjPtr buildProp(const std::string& name, float x, float y, eng::Group& parent, ObjDef& row) {
    const PropConstructor* prop = props_.find(name);
    return prop ? (*prop)(x, y, parent, row) : nullptr;
  }

  // Builds the rows in order into room. A row naming no known constructor, a missing `method` or an
  // object that cannot be made is a fault of the room data: std::runtime_error.
  void loadObjs(Room& room, std::vector<ObjDef>& rows);
  // One row; the object built.
  eng::ObjPtr build(Room& room, ObjDef& row);
  // Makes obj a persistent hotspot whose solved status is saved under its scene key.
  void creaHotspot(Room& room, const eng::ObjPtr& obj, const OnView& onViewDef);
  // The operations every built object gets (changeVisibility, performOnView, setDone, ...).
  void giveOperations(const eng::ObjPtr& obj);

 private:
  eng::ObjPtr construct(Room& room, ObjDef& row, eng::Group& layer);
  void applyLook(const eng::ObjPtr& obj, ObjDef& row);

  Runtime& game_;
  eng::Registry<PropConstructor> props_;
};

// A row's blend mode by name ("add", "multiply", "screen"); anything else is normal.
eng::BlendMode blendModeByName(const std::string& name);

// Copies a row's attributes onto an object: the flags the runtime knows become typed fields of
// its game data, anything else goes to its vars.
void applyAttributes(eng::DisplayObject& obj, const Json& attributes);

}  // namespace vg
