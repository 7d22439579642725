/*
 * Turns room rows into display objects: build picks the layer, constructs by row kind, ties on the
 * game data, then applies look, method, animation, attributes and hotspot in that order, and files
 * the object under its id in the room. The game data lives in the object's extension, which refers
 * back to the object only weakly, so the operations further down fall silent once the object is
 * gone. creaHotspot works on an object already built, because the key of its saved status comes
 * from the id that build stored.
 */
#include "game/runtime/object_factory.hpp"

#include <climits>
#include <stdexcept>

#include "engine/core/json_numbers.hpp"
#include "game/foundation/effects.hpp"
#include "game/foundation/ui_kit.hpp"
#include "game/foundation/util_color.hpp"
#include "game/runtime/context.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/props/room_props.hpp"
#include "game/runtime/scene_vars.hpp"

namespace vg {

namespace {

// A value of the wrong JSON type is skipped, so the default of AnimOptions stands; rotation comes
// from the row itself, not from extra.
AnimOptions factoryAnimOptions(const ObjDef& row) {
  AnimOptions o;
  const Json& e = row.extra;
  if (auto it = e.find("speed"); it != e.end() && it->is_number()) o.speed = it->get<double>();
  if (auto it = e.find("delayOff"); it != e.end() && it->is_boolean()) o.delayOff = it->get<bool>();
  if (auto it = e.find("time"); it != e.end() && it->is_number()) o.time = it->get<double>();
  if (auto it = e.find("size"); it != e.end() && it->is_number()) o.size = it->get<double>();
  if (auto it = e.find("alpha"); it != e.end() && it->is_number()) o.alpha = it->get<double>();
  if (auto it = e.find("fileName"); it != e.end() && it->is_string()) o.fileName = it->get<std::string>();
  o.rotation = row.rotation;
  return o;
}

std::string factoryRowName(const ObjDef& row) {
  return row.id.empty() ? "(no id, layer " + std::to_string(row.grp) + ")" : row.id;
}

}  // namespace

eng::BlendMode blendModeByName(const std::string& name) {
  if (name == "add") return eng::BlendMode::Add;
  if (name == "multiply") return eng::BlendMode::Multiply;
  if (name == "screen") return eng::BlendMode::Screen;
  return eng::BlendMode::Normal;
}

void applyAttributes(eng::DisplayObject& obj, const Json& attributes) {
  if (!attributes.is_object()) return;
  auto& ext = ensureObjExt(obj);
  for (auto it = attributes.begin(); it != attributes.end(); ++it) {
    const std::string& k = it.key();
    const Json& v = it.value();
    // Booleans count as they are and numbers as true unless 0, so 1 sets a flag; a string such as
    // "true" reads as false.
    const bool flag = v.is_boolean() ? v.get<bool>() : (v.is_number() && v.get<double>() != 0);
    if (k == "isLowPty")
      ext.isLowPty = flag;
    else if (k == "hideFeedBack")
      ext.hideFeedBack = flag;
    else if (k == "noEyesMovement")
      ext.noEyesMovement = flag;
    else if (k == "onWrongItemNoDescr")
      ext.onWrongItemNoDescr = flag;
    else if (k == "transizioneInUscita")
      ext.transizioneInUscita = flag;
    else if (k == "pickupAction" && v.is_string())
      ext.pickupAction = v.get<std::string>();
    else
      obj.vars[k] = v;
  }
}

ObjectFactory::ObjectFactory(Runtime& game) : game_(game) { registerRoomProps(*this, game); }

eng::ObjPtr ObjectFactory::construct(Room& room, ObjDef& row, eng::Group& layer) {
  auto& img = game_.imgLoader;
  switch (row.kind) {
    case RowKind::Image:
      return img.createNewImage(row.img, row.x, row.y, &layer);
    case RowKind::Text:
      return game_.uiKit.createResizedLabel(&layer, row.text, row.x, row.y,
                                            row.align.empty() ? "left" : row.align, row.size, {},
                                            row.w.value_or(0), row.h.value_or(0));
    case RowKind::Circle:
      return img.createNewCircle(row.x, row.y, row.radius.value_or(0), &layer);
    case RowKind::Rect: {
      auto r = img.createNewRect(row.x, row.y, row.w.value_or(0), row.h.value_or(0), &layer);
      if (r && row.fill == "gradient")
        r->fill = gradientPaint({1, 1, 0, 0}, {1, 1, 1, 1}, eng::Paint::Direction::Down);
      return r;
    }
    case RowKind::Sprite:
      return img.newSmartSprite(row.name, row.seq, &layer, row.x, row.y);
    case RowKind::Effect: {
      auto e = game_.effects.createEffect(&layer, row.name,
                                          row.effectVar.is_array() ? row.effectVar : Json::array());
      if (e) {
        e->x = row.x;
        e->y = row.y;
      }
      return e;
    }
    case RowKind::InvisibleItem: {
      // The default height is written into the row, so the copy build later stores in objDef
      // carries 5 as well.
      if (!row.h) row.h = 5;
      auto r = img.createNewRect(row.x, row.y, row.w.value_or(0), *row.h, &layer);
      if (r) r->isVisible = game_.util.isDebug;
      return r;
    }
    case RowKind::Prop:
      break;
  }
  const PropConstructor* prop = props_.find(row.propName);
  if (!prop)
    throw std::runtime_error("room " + room.moduleName + ": unknown constructor \"" + row.propName +
                             "\" for " + factoryRowName(row));
  return (*prop)(row.x, row.y, layer, row);
}

void ObjectFactory::applyLook(const eng::ObjPtr& obj, ObjDef& row) {
  if (!row.blendMode.empty() && game_.gameProgress.settingText("blendMode") != "OFF")
    obj->blendMode = blendModeByName(row.blendMode);
  if (row.alpha) obj->alpha = *row.alpha;
  if (row.addShadow && obj->isGroup()) game_.imgLoader.creaOmbraGrp(static_cast<eng::Group&>(*obj));
  obj->name = row.name;
  if (row.xScale) obj->xScale = *row.xScale;
  if (row.yScale) obj->yScale = *row.yScale;
  // Comes after xScale and yScale, so a row giving all three ends with scale on both axes.
  if (row.scale) obj->xScale = obj->yScale = *row.scale;
  if (row.anchorY) obj->anchorY = *row.anchorY;
  if (row.anchorX) obj->anchorX = *row.anchorX;
  obj->rotation = row.rotation;
  if (row.color.is_array()) setFillColor(obj.get(), row.color);
}

eng::ObjPtr ObjectFactory::build(Room& room, ObjDef& row) {
  auto layer = room.getGrp(row.grp);
  row.scene = &room;
  eng::ObjPtr obj = construct(room, row, *layer);
  if (!obj) throw std::runtime_error("room " + room.moduleName + ": could not build " + factoryRowName(row));
  // A constructor may have attached an extension derived from ObjExt, such as a Character; that
  // one is kept and bound as it is.
  auto& ext = ensureObjExt(*obj);
  ext.bind(game_, obj);
  applyLook(obj, row);
  if (!row.method.empty()) {
    if (!obj->hasMethod(row.method))
      throw std::runtime_error("room " + room.moduleName + ": " + factoryRowName(row) +
                               " has no operation \"" + row.method + "\"");
    obj->call(row.method);
  }
  // The animation target of a smart sprite is its first layer sprite.
  eng::ObjPtr target = obj;
  if (auto* ss = dynamic_cast<SmartSprite*>(obj.get()); ss && !ss->layers.empty())
    target = ss->layers.front();
  // Copied only now, so the stored row includes what construct filled in; later changes to the
  // caller's row do not reach the object.
  ext.objDef = std::make_shared<ObjDef>(row);
  if (target != obj) ensureObjExt(*target).objDef = ext.objDef;
  if (!row.animation.empty() &&
      !game_.animations.byName(row.animation, target, row.intensity, factoryAnimOptions(row)))
    game_.util.print("unknown animation " + row.animation + " for " + factoryRowName(row));
  if (row.transition) game_.animations.transition(obj, *row.transition);
  applyAttributes(*obj, row.attributes);
  // Tested first so that a row without a hotspot leaves alone one the constructor set.
  if (row.onView) ext.onView = row.onView;
  if (row.onPassingBy) ext.onPassingBy = row.onPassingBy;
  if (!row.id.empty()) {
    ext.id = row.id;
    room.oi[row.id] = obj;
  }
  giveOperations(obj);
  return obj;
}

void ObjectFactory::loadObjs(Room& room, std::vector<ObjDef>& rows) {
  // A throw stops the loop here and leaves the rows before it already built in the room.
  for (auto& row : rows) build(room, row);
}

void ObjectFactory::giveOperations(const eng::ObjPtr& obj) { ensureObjExt(*obj).bind(game_, obj); }

void ObjExt::bind(Runtime& game, const eng::ObjPtr& self) {
  game_ = &game;
  self_ = self;
}

eng::ObjPtr ObjExt::live(bool evenRemoved) const {
  auto o = self_.lock();
  // Null also for an extension never bound, as self_ is then empty; since bind sets both members
  // together, a caller that gets an object may use game_ without a test.
  return o && (evenRemoved || !o->isRemoved()) ? o : nullptr;
}

void ObjExt::changeVisibility() {
  // Unlike the other operations, this one also flips an object that has been removed but is still
  // referenced.
  if (auto o = live(true)) o->isVisible = !o->isVisible;
}

void ObjExt::performOnView() {
  auto o = live();
  if (!o) return;
  auto room = game_->baseSceneHelper.room();
  if (!room || room->tornDown) return;
  room->viewingItem = o;
  room->performOnViewAction();
}

void ObjExt::setDone() {
  if (!live()) return;
  if (setItDone) setItDone();
  if (onView) onView->done = true;
}

void ObjExt::setDoneForever() {
  // Without an id there is no key to remember it under.
  if (!live() || id.empty()) return;
  setDone();
  setSceneVar(game_->gameProgress, id, 1);
}

void ObjExt::loadSetDone() {
  if (!live() || id.empty()) return;
  if (checkSceneVar(game_->gameProgress, id, 1)) setDone();
}

void ObjExt::alphaMin() {
  if (auto o = live()) o->alpha = 0;
}

void ObjExt::alphaMax() {
  if (auto o = live()) o->alpha = 1;
}

void ObjectFactory::creaHotspot(Room&, const eng::ObjPtr& obj, const OnView& onViewDef) {
  if (!obj) return;
  auto& ext = ensureObjExt(*obj);
  auto& gp = game_.gameProgress;
  const std::string key = sceneKey(gp, ext.id);
  Json saved = progressMapValue(gp, "interactiveObjects", key);
  // Fractions are cut off, so a saved 1.7 counts as 1 and done, 0.9 as 0 and open; a missing or
  // unusable value gives 0.
  const int status =
      static_cast<int>(eng::wholeNumberIn(saved, INT_MIN, INT_MAX, eng::Fraction::truncate).value_or(0));
  ext.specificId = key;
  ext.status = status;
  // Written back at once, so even an untouched hotspot has an entry from its first visit.
  progressMap(gp, "interactiveObjects")[key] = status;
  Runtime* g = &game_;
  eng::ObjWeak w = obj;
  // Holds the object weakly: the closure is stored in the object's own extension, and a strong
  // reference would keep the object alive for ever.
  ext.setItDone = [g, w] {
    auto o = w.lock();
    if (!o) return;
    auto* e = objExt(o);
    e->status = 1;
    progressMap(g->gameProgress, "interactiveObjects")[e->specificId] = 1;
  };
  if (status < 1) {
    ext.onView = onViewDef;
  } else {
    // A solved hotspot keeps a definition that is marked done but carries none of onViewDef's
    // content.
    OnView inert;
    inert.done = true;
    ext.onView = inert;
  }
  // Calls the method named after the status, st0 while open and st1 once done, if the object has
  // it. setItDone does not call it, so the look changes only when refresh is run.
  ext.refresh = [w] {
    auto o = w.lock();
    if (!o || o->isRemoved()) return;
    auto* e = objExt(o);
    const std::string name = "st" + std::to_string(e->status.value_or(0));
    if (o->hasMethod(name)) o->call(name);
  };
  ext.refresh();
}

}  // namespace vg
