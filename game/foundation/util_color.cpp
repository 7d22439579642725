/*
 * Recolours, tweens, darkens, distorts, pauses or strips the objects of a display tree by
 * recursive walks. Most operations hand a small callback to eachLeaf, which goes down through
 * groups by way of eachChildReversed, while endark, pauseAllSprites and resetColorTransition
 * recurse themselves because they must decide something at the groups too. Flags in an object's
 * vars steer which objects are touched. Original colours also live in vars, so saveOriginalCOlor
 * has to run before a recolouring that setOriginalColor is meant to undo.
 */
#include "game/foundation/util_color.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace vg {

namespace utilcolor_detail {

// Set the way a room script sets it: present and neither false nor null.
bool flagSet(const eng::DisplayObject& o, std::string_view name) {
  if (!o.vars.is_object()) return false;
  auto it = o.vars.find(name);
  if (it == o.vars.end() || it->is_null()) return false;
  if (it->is_boolean()) return it->get<bool>();
  // Any other value counts as set, including the number 0 and an empty string.
  return true;
}

// Children last to first, as the game walks them.
template <class F>
void eachChildReversed(eng::DisplayObject* obj, F&& f) {
  // obj is dereferenced at once, so callers check for null first. An object that is not a group
  // simply has no children to visit.
  auto* g = obj->as<eng::Group>();
  if (!g) return;
  // A copy: a callback may change the children.
  std::vector<eng::ObjPtr> kids = g->children();
  // The copied list holds shared pointers, so a child removed by a callback stays alive until the
  // walk ends.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) f(it->get());
}

template <class F>
void eachLeaf(eng::DisplayObject* obj, F&& f) {
  // A null root is ignored here, which spares the callers built on this walk their own test. A
  // root that is not a group is itself the single leaf visited.
  if (!obj) return;
  if (obj->isGroup()) {
    eachChildReversed(obj, [&](eng::DisplayObject* c) { eachLeaf(c, f); });
  } else {
    f(*obj);
  }
}

std::optional<eng::Color> colorFrom(const Json& c) {
  if (!c.is_array() || c.size() < 3) return std::nullopt;
  // Only the first four elements are checked and used; further ones are ignored.
  for (std::size_t i = 0; i < c.size() && i < 4; ++i)
    if (!c[i].is_number()) return std::nullopt;
  eng::Color out{c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), 1};
  if (c.size() >= 4) out.a = c[3].get<float>();
  return out;
}

void paintColor(eng::DisplayObject& o, eng::Color c) {
  // Images and sprites are tinted; flat shapes lose a gradient or an empty fill for the colour.
  if (o.fill.type == eng::Paint::Type::None || o.fill.type == eng::Paint::Type::Gradient)
    o.fill.type = eng::Paint::Type::Solid;
  // Only the colour changes for other fill types, so an image keeps its picture.
  o.fill.color = c;
}

}  // namespace utilcolor_detail

bool hasFillColor(const eng::DisplayObject& o) {
  switch (o.kind()) {
    case eng::Kind::Group:
    case eng::Kind::Container:
    case eng::Kind::Line:
    case eng::Kind::Emitter:
      return false;
    // Kinds not listed above count as fillable, so a new kind without a fill must be added to the
    // list.
    default:
      return true;
  }
}

void setFillColor(eng::DisplayObject* obj, Json& colour) {
  auto c = utilcolor_detail::colorFrom(colour);
  if (!c) return;
  // The alpha is appended only after the colour has parsed, so an invalid list stays unchanged.
  // [1, 0, 0] becomes [1, 0, 0, 1], even when obj is null.
  if (colour.size() == 3) colour.push_back(1);
  utilcolor_detail::eachLeaf(obj, [&](eng::DisplayObject& leaf) {
    if (!hasFillColor(leaf) || utilcolor_detail::flagSet(leaf, "noColor") ||
        utilcolor_detail::flagSet(leaf, "isDebugRect"))
      return;
    utilcolor_detail::paintColor(leaf, *c);
  });
}

// A named rvalue reference is an lvalue, so this calls the overload above and does not recurse;
// the added alpha lands in the caller's temporary.
void setFillColor(eng::DisplayObject* obj, Json&& colour) { setFillColor(obj, colour); }

void colorTransition(eng::Transitions& tr, eng::DisplayObject* obj, const eng::TweenParams& params) {
  colorTransition([&tr](const eng::ObjPtr& leaf, const eng::TweenParams& p) { tr.to(leaf, p); }, obj, params);
}

void colorTransition(const std::function<void(const eng::ObjPtr&, const eng::TweenParams&)>& to,
                     eng::DisplayObject* obj, const eng::TweenParams& params) {
  utilcolor_detail::eachLeaf(obj, [&](eng::DisplayObject& leaf) {
    if (utilcolor_detail::flagSet(leaf, "noColor")) return;
    // shared_from_this requires that the leaf is already owned by a shared pointer.
    to(leaf.shared_from_this(), params);
  });
}

void resetColorTransition(eng::Transitions& tr, eng::DisplayObject* obj) {
  if (!obj) return;
  // Every tween of the fill, whoever started it; the object's other tweens go on.
  tr.cancelProps(obj, "fill.");
  // The noColor flag is not consulted, so tweens on such objects are cancelled as well.
  utilcolor_detail::eachChildReversed(obj, [&](eng::DisplayObject* c) { resetColorTransition(tr, c); });
}

void saveOriginalCOlor(eng::DisplayObject* obj) {
  utilcolor_detail::eachLeaf(obj, [](eng::DisplayObject& leaf) {
    const eng::Color& c = leaf.fill.color;
    // Saving again overwrites the earlier colour, so a second call after a recolouring makes the
    // new colour the original one.
    leaf.vars["originalFill"] = Json::array({c.r, c.g, c.b, c.a});
  });
}

void setOriginalColor(eng::DisplayObject* obj) {
  utilcolor_detail::eachLeaf(obj, [](eng::DisplayObject& leaf) {
    if (!hasFillColor(leaf) || utilcolor_detail::flagSet(leaf, "noColor") ||
        utilcolor_detail::flagSet(leaf, "isDebugRect"))
      return;
    // Testing first matters because operator[] would add a null entry to the vars of a leaf that
    // was not saved. The saved entry stays after use, so the colour can be restored repeatedly.
    if (!leaf.vars.is_object() || !leaf.vars.contains("originalFill")) return;
    if (auto c = utilcolor_detail::colorFrom(leaf.vars["originalFill"]))
      utilcolor_detail::paintColor(leaf, *c);
  });
}

void endarkObj(eng::DisplayObject* obj, float exposure) {
  if (!obj) return;
  obj->effect = "filter.exposure";
  obj->effectParams["exposure"] = exposure;
}

void endark(eng::DisplayObject* group, float exposure) {
  if (!group || !group->isGroup()) return;
  utilcolor_detail::eachChildReversed(group, [&](eng::DisplayObject* c) {
    // Returning before the recursion is what protects the whole subtree of a noDark group.
    if (utilcolor_detail::flagSet(*c, "noDark")) return;
    // Fillable children get the filter directly. The others go back through endark, which enters
    // groups and ignores lines and emitters.
    if (hasFillColor(*c))
      endarkObj(c, exposure);
    else
      endark(c, exposure);
  });
}

void removeChildrenEffects(eng::DisplayObject* obj) {
  utilcolor_detail::eachLeaf(obj, [](eng::DisplayObject& leaf) {
    // Leaves without an effect keep their fill.
    if (leaf.effect.empty()) return;
    leaf.effect.clear();
    leaf.effectParams.clear();
    leaf.fill = eng::Paint::none();
  });
}

void pauseAllSprites(eng::DisplayObject* obj, bool pause) {
  if (!obj) return;
  // This test precedes the group test so that a smart sprite built as a group handles its own
  // children. One without a "pause" method is walked like any other object.
  if (utilcolor_detail::flagSet(*obj, "isSmartSprite") && obj->hasMethod("pause")) {
    obj->call(pause ? "pause" : "play");
    return;
  }
  if (obj->isGroup())
    utilcolor_detail::eachChildReversed(obj, [&](eng::DisplayObject* c) { pauseAllSprites(c, pause); });
}

void distorci(eng::DisplayObject* obj, const Json& list) {
  if (!list.is_array()) return;
  utilcolor_detail::eachLeaf(obj, [&](eng::DisplayObject& leaf) {
    for (const Json& kv : list) {
      // A malformed entry is skipped on its own; the rest of the list still applies.
      if (!kv.is_object() || !kv.contains("k") || !kv["k"].is_string() || !kv.contains("v") ||
          !kv["v"].is_number())
        continue;
      std::string k = kv["k"].get<std::string>();
      float v = kv["v"].get<float>();
      eng::CornerOffsets& p = leaf.corners;
      float* f = k == "x1"   ? &p.x1
                 : k == "y1" ? &p.y1
                 : k == "x2" ? &p.x2
                 : k == "y2" ? &p.y2
                 : k == "x3" ? &p.x3
                 : k == "y3" ? &p.y3
                 : k == "x4" ? &p.x4
                 : k == "y4" ? &p.y4
                             : nullptr;
      // The offset is set, not added, so repeating the call does not build up distortion. Corners
      // not named keep their values, and of two entries for "x1" the later wins.
      if (f) *f = v;
    }
  });
}

}  // namespace vg
