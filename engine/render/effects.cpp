/*
 * Keeps the process-wide table of effects by name, filled with the built-in GLSL bodies on first
 * use. Registering or removing an effect changes the table and raises its generation, which
 * renderers compare to notice stale programs. Nothing is compiled here: a body is stored as text,
 * and lookups hand out pointers into the table.
 */
#include "engine/render/effects.hpp"

#include <cctype>
#include <map>
#include <memory>

namespace eng {

namespace effects_detail {

// The turn is strongest at the centre and fades to none at distance 0.5. At distance 0.25, k is
// 0.5, so the angle is 2 radians times the intensity.
const char* const kSwirl = R"(
vec4 effect(vec2 uv) {
  vec2 d = uv - 0.5;
  float k = max(0.0, 1.0 - length(d) / 0.5);
  float th = k * k * P_intensity * 8.0;
  float s = sin(th), c = cos(th);
  return tex0(vec2(c * d.x - s * d.y, s * d.x + c * d.y) + 0.5);
})";

// Samples the middle of each block. An object 100 units wide with numPixels 4 has 25 cells, so
// uv.x 0.51 reads at 0.5. The two max calls prevent division by zero and keep at least one cell.
const char* const kPixelate = R"(
vec4 effect(vec2 uv) {
  vec2 cells = max(objectSize() / max(P_numPixels, 1.0), vec2(1.0));
  return tex0((floor(uv * cells) + 0.5) / cells);
})";

const char* const kBrightness = R"(
vec4 effect(vec2 uv) {
  vec4 c = tex0(uv);
  return vec4(clamp(c.rgb + P_intensity, 0.0, 1.0), c.a);
})";

const char* const kExposure = R"(
vec4 effect(vec2 uv) {
  vec4 c = tex0(uv);
  return vec4(clamp(c.rgb * pow(2.0, P_exposure), 0.0, 1.0), c.a);
})";

const char* const kGrayscale = R"(
vec4 effect(vec2 uv) {
  vec4 c = tex0(uv);
  return vec4(vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114))), c.a);
})";

// Ignores the object's texture. The angle is multiplied by whole numbers so the rays join up where
// atan jumps between pi and -pi; the light fades out at distance 1/1.4, about 0.71.
const char* const kSunbeams = R"(
vec4 effect(vec2 uv) {
  vec2 d = uv - vec2(P_posX, P_posY);
  d.x *= P_aspectRatio;
  float a = atan(d.y, d.x);
  float rays = 0.5 + 0.5 * sin(a * 12.0 + P_seed + u_time * 0.5) * sin(a * 7.0 - u_time * 0.3 + P_seed * 1.7);
  float fall = clamp(1.0 - length(d) * 1.4, 0.0, 1.0);
  return vec4(1.0, 0.95, 0.8, fall * (0.35 + 0.65 * rays));
})";

// The second image is weighted by its own alpha, while the result keeps the first image's alpha.
const char* const kCompAdd = R"(
vec4 effect(vec2 uv) {
  vec4 a = tex0(uv), b = tex1(uv);
  return vec4(clamp(a.rgb + b.rgb * b.a, 0.0, 1.0), a.a);
})";

const char* const kCompMultiply = R"(
vec4 effect(vec2 uv) { return tex0(uv) * tex1(uv); })";

const char* const kCompScreen = R"(
vec4 effect(vec2 uv) {
  vec4 a = tex0(uv), b = tex1(uv);
  return vec4(1.0 - (1.0 - a.rgb) * (1.0 - b.rgb), a.a);
})";

const char* const kCompAverage = R"(
vec4 effect(vec2 uv) { return (tex0(uv) + tex1(uv)) * 0.5; })";

struct Registry {
  // The transparent comparator lets find take a string_view without building a string.
  std::map<std::string, std::unique_ptr<EffectDef>, std::less<>> defs;
  unsigned generation = 1;
  Registry() {
    auto add = [&](EffectDef d) {
      // The key is copied before the move empties d.
      std::string n = d.name;
      defs[n] = std::make_unique<EffectDef>(std::move(d));
    };
    // The built-ins bypass registerEffect, which would call registry() again while its static is
    // still being constructed.
    add({"filter.swirl", {{"intensity", 0}}, kSwirl});
    add({"filter.pixelate", {{"numPixels", 4}}, kPixelate});
    add({"filter.brightness", {{"intensity", 0}}, kBrightness});
    add({"filter.exposure", {{"exposure", 0}}, kExposure});
    add({"filter.grayscale", {}, kGrayscale});
    add({"generator.sunbeams", {{"posX", 0.5f}, {"posY", 0.5f}, {"aspectRatio", 1}, {"seed", 0}}, kSunbeams});
    add({"filter.sunbeams", {{"posX", 0.5f}, {"posY", 0.5f}, {"aspectRatio", 1}, {"seed", 0}}, kSunbeams});
    add({"composite.add", {}, kCompAdd});
    add({"composite.multiply", {}, kCompMultiply});
    add({"composite.screen", {}, kCompScreen});
    add({"composite.average", {}, kCompAverage});
  }
};

Registry& registry() {
  static Registry r;
  return r;
}

bool isIdentifier(const std::string& s) {
  // The casts matter because isalpha and isalnum are undefined for negative char values.
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

}  // namespace effects_detail

bool registerEffect(EffectDef def) {
  // All checks come before the table is touched, so a refused effect leaves any earlier one of
  // that name in place.
  if (def.name.empty() || def.params.size() > kMaxEffectParams) return false;
  for (const auto& p : def.params)
    if (!effects_detail::isIdentifier(p.name)) return false;
  auto& r = effects_detail::registry();
  std::string n = def.name;
  r.defs[n] = std::make_unique<EffectDef>(std::move(def));
  ++r.generation;
  return true;
}

void unregisterEffect(std::string_view name) {
  auto& r = effects_detail::registry();
  auto it = r.defs.find(name);
  // An unknown name leaves the generation alone, so no programs are dropped for nothing.
  if (it == r.defs.end()) return;
  r.defs.erase(it);
  ++r.generation;
}

const EffectDef* findEffect(std::string_view name) {
  auto& r = effects_detail::registry();
  auto it = r.defs.find(name);
  return it == r.defs.end() ? nullptr : it->second.get();
}

std::vector<std::string> effectNames() {
  std::vector<std::string> out;
  for (const auto& [k, _] : effects_detail::registry().defs) out.push_back(k);
  return out;
}

unsigned effectsGeneration() { return effects_detail::registry().generation; }

}  // namespace eng
