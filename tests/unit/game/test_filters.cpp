/*
 * Checks four image effects from two sides. The first tests look up the registered shader
 * definitions, with their parameters and defaults, and put one on a display object. The others
 * call the reference functions in vg::shade, which work out one pixel from plain numbers, so
 * colours and timing can be compared exactly without drawing anything.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/effects.hpp"
#include "game/foundation/filters.hpp"
#include "support/test_game.hpp"

namespace {

using vg::shade::Rgba;

// A noise sample with the same value in red, green and blue, so a test sets the noise level with
// one number.
Rgba grey(float n) { return {n, n, n, 1}; }

TEST(Filters, EffectsAreDefinedWithTheirParametersAndDefaults) {
  vgtest::TestGame t;
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, float>> params;
  };
  const Case cases[] = {
      {vg::kBurnEffect, {{"duration", 0.5f}, {"startTime", 0}}},
      {vg::kGlintEffect, {{"intensity", 0.65f}, {"size", 0.1f}, {"tilt", 0.2f}, {"speed", 1}}},
      {vg::kSeaEffect, {{"intensity", 0.1f}}},
      {vg::kColorReductionEffect, {}},
  };
  for (const auto& c : cases) {
    const eng::EffectDef* def = eng::findEffect(c.name);
    // Has to stop the test here, because def is dereferenced in the next lines.
    ASSERT_NE(def, nullptr) << c.name;
    // Sizes must match before the loop indexes both lists. The loop then also fixes the order of
    // the parameters, not just their names.
    ASSERT_EQ(def->params.size(), c.params.size()) << c.name;
    for (std::size_t i = 0; i < c.params.size(); ++i) {
      EXPECT_EQ(def->params[i].name, c.params[i].first) << c.name;
      EXPECT_FLOAT_EQ(def->params[i].defaultValue, c.params[i].second) << c.name;
    }
    EXPECT_NE(def->body.find("vec4 effect(vec2 uv)"), std::string::npos);
  }
}

TEST(Filters, ApplyRecordsTheEffectAndItsDefaultsOnTheObject) {
  vgtest::TestGame t;
  auto r = t.engine.display.newRect(&t.engine.display.stage(), 0, 0, 4, 4);
  // A leftover from an earlier effect. apply must replace the parameters and not merge them: the
  // size of 4 below is the glint's own four, without this one.
  r->effectParams["stale"] = 3;
  ASSERT_TRUE(vg::Filters::apply(*r, vg::kGlintEffect));
  EXPECT_EQ(r->effect, vg::kGlintEffect);
  EXPECT_EQ(r->effectParams.size(), 4u);
  EXPECT_FLOAT_EQ(r->effectParams["tilt"], 0.2f);
  // An unknown name is refused and the effect already on the object stays.
  EXPECT_FALSE(vg::Filters::apply(*r, "filter.custom.none"));
  EXPECT_EQ(r->effect, vg::kGlintEffect);
}

TEST(BurnReference, AtItsStartOnlyTheLowestNoiseGlows) {
  // The numbers after the noise are the current time, the start time and the duration, so 10, 10,
  // 2 is progress (10 - 10) / 2 = 0.
  const Rgba c{0.2f, 0.4f, 0.6f, 1};
  const Rgba fireToAsh0 = vg::shade::burn(c, grey(0.0f), 10, 10, 2);  // 0.05 below the band's edge: ash
  EXPECT_NEAR(fireToAsh0.r, 0, 1e-5);
  EXPECT_NEAR(fireToAsh0.a, 1, 1e-5);
  const Rgba at02 = vg::shade::burn(c, grey(0.02f), 10, 10, 2);  // fully the glow colour (g = 0.6)
  EXPECT_NEAR(at02.r, 0.4f * 127 / 255, 1e-5);
  EXPECT_NEAR(at02.g, 0.4f * 180 / 255, 1e-5);
  const Rgba at04 = vg::shade::burn(c, grey(0.04f), 10, 10, 2);  // half way to the glow
  EXPECT_GT(at04.g, c.g * 0.4f);
  EXPECT_LT(at04.b, c.b);
  const Rgba whole = vg::shade::burn(c, grey(0.06f), 10, 10, 2);
  EXPECT_FLOAT_EQ(whole.r, c.r);
  EXPECT_FLOAT_EQ(whole.a, 1);
}

TEST(BurnReference, AfterItsDurationOnlyTheHighestNoiseRemains) {
  // Time 7, start 5 and duration 2 give progress (7 - 5) / 2 = 1.
  const Rgba c{1, 1, 1, 1};
  EXPECT_FLOAT_EQ(vg::shade::burn(c, grey(0.5f), 7, 5, 2).a, 0);
  EXPECT_FLOAT_EQ(vg::shade::burn(c, grey(0.969f), 7, 5, 2).a, 0);
  // At progress 1 the image fades in between noise 0.97 and 1: 0.969 is just below and gone, 0.985
  // is the middle and gives alpha 0.5.
  EXPECT_NEAR(vg::shade::burn(c, grey(0.985f), 7, 5, 2).a, 0.5f, 1e-3);
  EXPECT_GT(vg::shade::burn(c, grey(0.999f), 7, 5, 2).a, 0.9f);
  // Transparent parts of the image stay transparent.
  EXPECT_FLOAT_EQ(vg::shade::burn({1, 1, 1, 0}, grey(0.02f), 5, 5, 2).a, 0);
  // Gone for good once outer passes 1.03.
  EXPECT_FLOAT_EQ(vg::shade::burn(c, grey(1.0f), 5 + 2 * 1.031f, 5, 2).a, 0);
}

TEST(BurnReference, ZeroDurationNeverDividesByZero) {
  const Rgba c{0.5f, 0.5f, 0.5f, 1};
  for (float n : {0.0f, 0.5f, 1.0f}) {
    // Just before the start and exactly on it. A plain division by the duration would give -0.01 /
    // 0, an infinity, and 0 / 0, not a number; isfinite rejects both.
    Rgba before = vg::shade::burn(c, grey(n), 2.99f, 3, 0);
    Rgba after = vg::shade::burn(c, grey(n), 3, 3, 0);
    for (float v : {before.r, before.a, after.r, after.a}) EXPECT_TRUE(std::isfinite(v));
    EXPECT_FLOAT_EQ(after.a, 0) << n;
  }
  // With no duration the burn is a hard switch: whole until the start time, gone from it on.
  EXPECT_FLOAT_EQ(vg::shade::burn(c, grey(0.5f), 2.99f, 3, 0).a, 1);
}

TEST(GlintReference, BandIsBeyondTheRightEdgeFrom115To2Seconds) {
  const Rgba c{0.3f, 0.3f, 0.3f, 1};
  // Tells whether the band touches the image at all at time t, by sampling a 21 by 21 grid. The
  // grid step of 0.05 is finer than the band size of 0.1, so the band cannot slip between samples.
  // An untouched pixel must come back exactly equal.
  auto lit = [&](float t) {
    for (int i = 0; i <= 20; ++i)
      for (int j = 0; j <= 20; ++j) {
        Rgba o = vg::shade::glint(c, i / 20.0f, j / 20.0f, t, 0.65f, 0.1f, 0.2f, 1);
        if (o.r != c.r) return true;
      }
    return false;
  };
  // The cycle repeats every 2 seconds, so 3.2 stands for 1.2 and 5.7 for 1.7, both in the dark
  // part, while 2.5 in the next list stands for 0.5 and is lit.
  for (float t : {1.151f, 1.5f, 1.99f, 3.2f, 5.7f}) EXPECT_FALSE(lit(t)) << t;
  for (float t : {0.0f, 0.5f, 1.1f, 2.5f}) EXPECT_TRUE(lit(t)) << t;
}

TEST(GlintReference, AddsIntensityTimesAlphaInsideTheBand) {
  // speed 1.25: at t = 0.4 the band sits at p = 0.5 (plus the tilt, 0 at mid height).
  const Rgba c{0.2f, 0.2f, 0.2f, 0.5f};
  // Red becomes 0.2 + 0.5 * 0.5 = 0.45, intensity times alpha added to the colour. Alpha itself is
  // unchanged.
  Rgba in = vg::shade::glint(c, 0.5f, 0.5f, 0.4f, 0.5f, 0.05f, 0.2f, 1.25f);
  EXPECT_FLOAT_EQ(in.r, 0.45f);
  EXPECT_FLOAT_EQ(in.a, 0.5f);
  // 0.1 away from the band's centre, more than its size of 0.05, so the colour is left alone.
  Rgba out = vg::shade::glint(c, 0.6f, 0.5f, 0.4f, 0.5f, 0.05f, 0.2f, 1.25f);
  EXPECT_FLOAT_EQ(out.r, 0.2f);
}

TEST(SeaReference, IntensityCountsOnlyModuloOne) {
  // This image returns its own coordinates as colour, so red and green of the result tell where
  // the lookup landed, and a.r - u is the horizontal shift.
  auto image = [](float u, float v) { return Rgba{u, v, 0.5f, 1}; };
  auto waves = [](float u, float v) { return Rgba{std::sin(7 * u) * 0.5f + 0.5f, v, 0.2f, 1}; };
  for (float u : {0.1f, 0.45f, 0.8f})
    for (float v : {0.2f, 0.7f}) {
      Rgba a = vg::shade::sea(image, waves, u, v, 0);
      // 1 modulo 1 is 0, so this must match a; 0.25 is a different phase and has to give another
      // shift, or the intensity would have no effect.
      Rgba b = vg::shade::sea(image, waves, u, v, 1);
      Rgba c = vg::shade::sea(image, waves, u, v, 0.25f);
      EXPECT_NEAR(a.r, b.r, 1e-5);
      EXPECT_NEAR(a.g, b.g, 1e-5);
      EXPECT_GT(a.r, u);                           // looked up displaced diagonally...
      EXPECT_LE(a.r - 0.002f, u + 0.045f + 1e-5);  // ...by at most 0.045
      EXPECT_NE(a.r, c.r);
    }
}

TEST(ColorReductionReference, FortyLevelsHalvesUp) {
  struct Case {
    float in, out;
  };
  // Colours snap to steps of 1 / 40 = 0.025. For 0.26, 0.26 * 40 = 10.4 rounds to 10, and 10 / 40
  // = 0.25; 0.51 gives 20.4, then 20, then 0.5.
  for (auto [in, out] :
       {Case{0.26f, 0.25f}, Case{0.5f, 0.5f}, Case{0.0f, 0.0f}, Case{1.0f, 1.0f}, Case{0.51f, 0.5f}}) {
    Rgba r = vg::shade::colorReduction({in, in, in, 0.3f});
    EXPECT_FLOAT_EQ(r.r, out) << in;
    EXPECT_FLOAT_EQ(r.a, 0.3f);
  }
}

}  // namespace
