#include "game/foundation/filters.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/effects.hpp"

namespace vg {

namespace filters_glsl {

// The noise image (second texture) decides the order in which pixels burn: the lowest first take
// the fire colour, darken to ash and fade out. A burn of length 0 is over at once.
const char* const kBurn = R"(
vec4 effect(vec2 uv) {
  vec4 c = tex0(uv);
  vec4 nz = tex1(uv);
  float n = (nz.r + nz.g + nz.b) / 3.0;
  float outer = P_duration > 0.0 ? (u_time - P_startTime) / P_duration
                                  : (u_time >= P_startTime ? 2.0 : 0.0);
  float inner = outer + 0.05;
  vec4 col = c;
  if (n < inner) {
    float g = clamp((inner - n) / 0.05, 0.0, 1.0);
    vec4 glow = mix(vec4(127.0 / 255.0, 180.0 / 255.0, 128.0 / 255.0, 1.0), vec4(0.0, 0.0, 0.0, 1.0), g);
    float f = clamp((inner - n) / 0.02, 0.0, 1.0);
    col = mix(c, glow, f);
  }
  if (n < outer) col.a = clamp(1.0 - (outer - n) / 0.03, 0.0, 1.0);
  col.a *= c.a;
  return col;
})";

// A band that jumps across in steps of 0.05, leaning with the height; it spends the second half of
// each cycle beyond the right edge.
const char* const kGlint = R"(
vec4 effect(vec2 uv) {
  vec4 c = tex0(uv);
  float p = floor(20.0 * mod(P_speed * u_time, 2.0)) * 0.05;
  p += P_tilt * sin(uv.y - 0.5);
  float h = P_size * 0.5;
  if (uv.x > p - h && uv.x <= p + h) c.rgb += P_intensity * c.a;
  return c;
})";

// The wave image (second texture) scrolls diagonally with the intensity and displaces the lookup.
const char* const kSea = R"(
vec4 effect(vec2 uv) {
  vec4 w = tex1(mod(uv + vec2(P_intensity), 1.0));
  float a = (w.r + w.g + w.b) * 0.3;
  vec4 s = tex0(uv + vec2(a * 0.05));
  return s + w * 0.002;
})";

// 40 levels a channel; the nearest whole number, halves upwards.
const char* const kColorReduction = R"(
vec4 effect(vec2 uv) {
  vec4 c = tex0(uv);
  return vec4(floor(c.rgb * 40.0 - 0.5 + 0.5) / 40.0, c.a);
})";

// A one-pixel outline in (P_r, P_g, P_b) on the transparent pixels next to opaque ones; the
// "above" kind only over the top edges.
const char* const kPixelOutline = R"(
vec4 effect(vec2 uv) {
  vec4 c = tex0(uv);
  if (c.a >= 0.5) return c;
  vec2 d = 1.0 / max(objectSize(), vec2(1.0));
  float n = max(max(tex0(uv + vec2(d.x, 0.0)).a, tex0(uv - vec2(d.x, 0.0)).a),
                max(tex0(uv + vec2(0.0, d.y)).a, tex0(uv - vec2(0.0, d.y)).a));
  return n >= 0.5 ? vec4(P_r, P_g, P_b, P_intensity) : c;
})";

const char* const kPixelAbove = R"(
vec4 effect(vec2 uv) {
  vec4 c = tex0(uv);
  if (c.a >= 0.5) return c;
  vec2 d = 1.0 / max(objectSize(), vec2(1.0));
  return tex0(uv + vec2(0.0, d.y)).a >= 0.5 ? vec4(P_r, P_g, P_b, P_intensity) : c;
})";

}  // namespace filters_glsl

Filters::Filters(Foundation&) { defineAll(); }

void Filters::defineAll() {
  using namespace filters_glsl;
  eng::registerEffect({kBurnEffect, {{"duration", 0.5f}, {"startTime", 0}}, kBurn});
  eng::registerEffect(
      {kGlintEffect, {{"intensity", 0.65f}, {"size", 0.1f}, {"tilt", 0.2f}, {"speed", 1}}, kGlint});
  eng::registerEffect({kSeaEffect, {{"intensity", 0.1f}}, kSea});
  eng::registerEffect({kColorReductionEffect, {}, kColorReduction});
  const std::vector<eng::EffectParam> outline = {{"intensity", 1}, {"r", 1}, {"g", 1}, {"b", 1}};
  eng::registerEffect({kPixelOutlineEffect, outline, kPixelOutline});
  eng::registerEffect({kPixelAboveEffect, outline, kPixelAbove});
}

bool Filters::apply(eng::DisplayObject& obj, std::string_view name) {
  const eng::EffectDef* def = eng::findEffect(name);
  if (!def) return false;
  obj.effect = std::string(name);
  obj.effectParams.clear();
  for (const auto& p : def->params) obj.effectParams[p.name] = p.defaultValue;
  return true;
}

namespace shade {

namespace {
float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
Rgba mixRgba(Rgba a, Rgba b, float f) {
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}
float fmod1(float x) { return x - std::floor(x); }
}  // namespace

Rgba burn(Rgba c, Rgba noise, float t, float startTime, float duration) {
  float n = (noise.r + noise.g + noise.b) / 3.0f;
  float outer = duration > 0 ? (t - startTime) / duration : (t >= startTime ? 2.0f : 0.0f);
  float inner = outer + 0.05f;
  Rgba col = c;
  if (n < inner) {
    float g = clamp01((inner - n) / 0.05f);
    Rgba glow = mixRgba({127 / 255.0f, 180 / 255.0f, 128 / 255.0f, 1}, {0, 0, 0, 1}, g);
    col = mixRgba(c, glow, clamp01((inner - n) / 0.02f));
  }
  if (n < outer) col.a = clamp01(1 - (outer - n) / 0.03f);
  col.a *= c.a;
  return col;
}

Rgba glint(Rgba c, float u, float v, float t, float intensity, float size, float tilt, float speed) {
  float cyc = speed * t;
  float p = std::floor(20 * (cyc - 2 * std::floor(cyc / 2))) * 0.05f;
  p += tilt * std::sin(v - 0.5f);
  float h = size * 0.5f;
  if (u > p - h && u <= p + h) {
    c.r += intensity * c.a;
    c.g += intensity * c.a;
    c.b += intensity * c.a;
  }
  return c;
}

Rgba sea(const Sampler& image, const Sampler& waves, float u, float v, float intensity) {
  Rgba w = waves(fmod1(u + intensity), fmod1(v + intensity));
  float a = (w.r + w.g + w.b) * 0.3f;
  Rgba s = image(u + a * 0.05f, v + a * 0.05f);
  return {s.r + w.r * 0.002f, s.g + w.g * 0.002f, s.b + w.b * 0.002f, s.a + w.a * 0.002f};
}

Rgba colorReduction(Rgba c) {
  auto q = [](float x) { return std::floor(x * 40 - 0.5f + 0.5f) / 40; };
  return {q(c.r), q(c.g), q(c.b), c.a};
}

}  // namespace shade

}  // namespace vg
