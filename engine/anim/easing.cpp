/*
 * Turns a progress value into an eased one and finds a curve by its text name. ease settles both
 * ends of the range itself, then computes the curve by a formula in its switch or through a helper
 * above it. Several in-out forms come from inOut, which plays an in curve at half size and then
 * its mirror image. Nothing here keeps state, so a result depends on the arguments alone.
 */
#include "engine/anim/easing.hpp"

#include <cmath>
#include <numbers>
#include <utility>

namespace eng {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;

float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float inElastic(float t) {
  // The formula gives about -0.0005 at 0, so both ends return exact values instead. inOut does
  // pass 1 here, at its midpoint.
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}

float outElastic(float t) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
}

// The in-out form of an "in" curve.
template <class F>
float inOut(F in, float t) {
  // The halves meet at 0.5 only if in(1) is 1. With u * u, t = 0.25 gives 0.125 and t = 0.75 gives
  // 0.875.
  return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

}  // namespace

float ease(Easing e, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return e == Easing::ContinuousLoop ? 0 : 1;
  switch (e) {
    case Easing::Linear:
      return t;
    case Easing::InQuad:
      return t * t;
    case Easing::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Easing::InOutQuad:
      return inOut([](float u) { return u * u; }, t);
    case Easing::InCubic:
      return t * t * t;
    case Easing::OutCubic:
      return 1 - std::pow(1 - t, 3.0f);
    case Easing::InOutCubic:
      return inOut([](float u) { return u * u * u; }, t);
    case Easing::InQuart:
      return t * t * t * t;
    case Easing::OutQuart:
      return 1 - std::pow(1 - t, 4.0f);
    case Easing::InOutQuart:
      return inOut([](float u) { return u * u * u * u; }, t);
    case Easing::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Easing::OutSine:
      return std::sin(t * kPi / 2);
    case Easing::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Easing::InBack:
      // The bracket is negative for small t, so the curve first dips below 0: t = 0.5 gives about
      // -0.088. Callers must accept values outside 0 to 1.
      return t * t * ((kBack + 1) * t - kBack);
    case Easing::OutBack: {
      float u = t - 1;
      return 1 + u * u * ((kBack + 1) * u + kBack);
    }
    case Easing::InOutBack: {
      constexpr float c = kBack * 1.525f;
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c + 1) * 2 * t - c)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
    }
    case Easing::InElastic:
      return inElastic(t);
    case Easing::OutElastic:
      return outElastic(t);
    case Easing::InOutElastic:
      return inOut(inElastic, t);
    case Easing::InBounce:
      return 1 - outBounce(1 - t);
    case Easing::OutBounce:
      return outBounce(t);
    case Easing::InOutBounce:
      return inOut([](float u) { return 1 - outBounce(1 - u); }, t);
    case Easing::ContinuousLoop:
      return t < 0.5f ? 2 * t : 2 - 2 * t;
  }
  return t;
}

Easing easingByName(std::string_view name) {
  // One prefix is dropped at most; the rest must match a table entry in full, case included, so
  // "InQuad" ends up as Linear.
  if (name.starts_with("easing.")) name.remove_prefix(7);
  static constexpr std::pair<std::string_view, Easing> kNames[] = {
      {"linear", Easing::Linear},
      {"inQuad", Easing::InQuad},
      {"outQuad", Easing::OutQuad},
      {"inOutQuad", Easing::InOutQuad},
      {"inCubic", Easing::InCubic},
      {"outCubic", Easing::OutCubic},
      {"inOutCubic", Easing::InOutCubic},
      {"inQuart", Easing::InQuart},
      {"outQuart", Easing::OutQuart},
      {"inOutQuart", Easing::InOutQuart},
      {"inSine", Easing::InSine},
      {"outSine", Easing::OutSine},
      {"inOutSine", Easing::InOutSine},
      {"inBack", Easing::InBack},
      {"outBack", Easing::OutBack},
      {"inOutBack", Easing::InOutBack},
      {"inElastic", Easing::InElastic},
      {"outElastic", Easing::OutElastic},
      {"inOutElastic", Easing::InOutElastic},
      {"inBounce", Easing::InBounce},
      {"outBounce", Easing::OutBounce},
      {"inOutBounce", Easing::InOutBounce},
      {"continuousLoop", Easing::ContinuousLoop},
  };
  for (auto& [n, e] : kNames)
    if (n == name) return e;
  return Easing::Linear;
}

}  // namespace eng
