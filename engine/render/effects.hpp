// Fill effects: one fragment program per effect name, shared by every renderer in the process.
//
// An effect is pure data (its GLSL and its parameters), so one registry serves all engines; the
// OpenGL renderer compiles an effect the first time an object uses it, and the null renderer only
// reports the name. Built in: "filter.swirl", "filter.pixelate", "filter.brightness",
// "filter.exposure", "filter.grayscale", "generator.sunbeams" (also "filter.sunbeams"), and the
// composites of two images "composite.add", "composite.multiply", "composite.screen",
// "composite.average".
//
// Adding a game effect (custom effects are named "filter.custom.<name>" by convention):
//
//   eng::registerEffect({"filter.custom.glint", {{"intensity", 0.65f}, {"size", 0.1f}}, R"(
//     vec4 effect(vec2 uv) {
//       vec4 c = tex0(uv);
//       ...            // P_intensity, P_size: this object's parameters
//       return c;      // the renderer multiplies by the object's tint and alpha
//     })"});
//
// What the program body sees (GLSL 3.30 core):
//   vec4 tex0(vec2 uv)   the object's first texture (its image or frame, or the first image of a
//                        composite fill) at uv, 0..1 across the object
//   vec4 tex1(vec2 uv)   the second image of a composite fill (opaque white when there is none)
//   float u_time         seconds since the engine started (the engine clock / 1000)
//   vec2 objectSize()    the object's size in content units
//   P_<name>             each declared parameter (at most 6), from DisplayObject::effectParams,
//                        the default when the object sets none; values are not clamped
// Parameters travel with the vertices, so objects with the same effect still draw in one batch.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct EffectParam {
  std::string name;
  float defaultValue = 0;
};

struct EffectDef {
  std::string name;
  std::vector<EffectParam> params;  // at most kMaxEffectParams, in this order
  std::string body;                 // GLSL defining `vec4 effect(vec2 uv)`
};

inline constexpr std::size_t kMaxEffectParams = 6;

// Defines or replaces an effect. False (and nothing changes) when it has more than six parameters
// or a parameter name that is not a plain identifier.
bool registerEffect(EffectDef def);
void unregisterEffect(std::string_view name);
// Null for an unknown name. The pointer stays valid until that name is registered again or removed.
const EffectDef* findEffect(std::string_view name);
std::vector<std::string> effectNames();
// Bumped on every change, so renderers know when to drop compiled programs.
unsigned effectsGeneration();

// The parameter values an object passes: its own where set, the defaults otherwise.
template <class Map>
void effectParamValues(const EffectDef& def, const Map& given, float out[kMaxEffectParams]) {
  for (std::size_t i = 0; i < kMaxEffectParams; ++i) {
    out[i] = 0;
    if (i >= def.params.size()) continue;
    auto it = given.find(def.params[i].name);
    out[i] = it == given.end() ? def.params[i].defaultValue : it->second;
  }
}

}  // namespace eng
