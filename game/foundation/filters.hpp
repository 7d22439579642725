// `filters`: the game's own fill effects (burn, glint, sea, colorReduction, and the two outlines),
// defined with the engine's effect registry when the module is built, for the whole run.
#pragma once
#include <functional>
#include <string_view>

#include "engine/display/display_object.hpp"

namespace vg {

class Foundation;

// Effect names as objects carry them in DisplayObject::effect.
inline constexpr const char* kBurnEffect = "filter.custom.burn";
inline constexpr const char* kGlintEffect = "filter.custom.glint";
inline constexpr const char* kSeaEffect = "filter.custom.sea";
inline constexpr const char* kColorReductionEffect = "filter.custom.colorReduction";
inline constexpr const char* kPixelAboveEffect = "filter.custom.pixelabove";
inline constexpr const char* kPixelOutlineEffect = "filter.custom.pixeloutline";

class Filters {
 public:
  // Defines every effect with the engine (again, harmlessly, for a second game in the process).
  explicit Filters(Foundation& game);
  static void defineAll();
  // Sets obj's fill effect to a game effect with its default parameters; false for an unknown name.
  static bool apply(eng::DisplayObject& obj, std::string_view name);
};

// The programs' arithmetic on the CPU, pixel by pixel, so the numbers can be checked without a GPU.
// Colours are straight (not premultiplied) 0..1; the object's tint is left out.
namespace shade {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};
using Sampler = std::function<Rgba(float u, float v)>;

// c: the image's colour, noise: the noise image's colour at the same place, t: seconds.
Rgba burn(Rgba c, Rgba noise, float t, float startTime, float duration);
Rgba glint(Rgba c, float u, float v, float t, float intensity, float size, float tilt, float speed);
Rgba sea(const Sampler& image, const Sampler& waves, float u, float v, float intensity);
Rgba colorReduction(Rgba c);

}  // namespace shade

}  // namespace vg
