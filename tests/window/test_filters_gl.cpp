// The game's own fill effects on the OpenGL renderer (the test script runs these under Xvfb).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/test_pattern.hpp"
#include "engine/display/display.hpp"
#include "engine/engine.hpp"
#include "engine/platform/sdl_platform.hpp"
#include "engine/render/effects.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/image_decode.hpp"
#include "game/foundation/filters.hpp"
#include "game/game.hpp"
#include "support/gl_window.hpp"
#include "support/test_game.hpp"

namespace {

using Px = std::array<std::uint8_t, 4>;
using vg::shade::Rgba;

std::string show(const Px& p) {
  return "(" + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + ")";
}

// Compares in bytes, so 0.8 is matched against 204. Alpha is ignored, as are differences up to tol
// in each channel.
bool near(const Px& p, Rgba c, int tol = 3) {
  auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return std::abs(p[0] - byte(c.r)) <= tol && std::abs(p[1] - byte(c.g)) <= tol &&
         std::abs(p[2] - byte(c.b)) <= tol;
}

// w x 1 image whose colour at column x is f(x / 255).
eng::DecodedImage rampImage(const std::function<Rgba(float)>& f) {
  // The width of 256 gives each byte value its own column: with f returning its input, column x
  // holds exactly x.
  eng::DecodedImage img;
  img.width = 256;
  img.height = 1;
  img.rgba.resize(256 * 4);
  for (int x = 0; x < 256; ++x) {
    Rgba c = f(float(x) / 255);
    auto byte = [](float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    img.rgba[std::size_t(x) * 4 + 0] = byte(c.r);
    img.rgba[std::size_t(x) * 4 + 1] = byte(c.g);
    img.rgba[std::size_t(x) * 4 + 2] = byte(c.b);
    // The alpha that f returns is dropped; ramps are opaque throughout.
    img.rgba[std::size_t(x) * 4 + 3] = 255;
  }
  return img;
}

// What nearest-neighbour sampling of a ramp gives at u.
Rgba sampleRamp(const std::function<Rgba(float)>& f, float u) {
  // u 0.5 falls in column 128. At u 1 the product is 256, one past the end, so the clamp brings it
  // back to 255.
  int x = std::clamp(int(std::floor(u * 256)), 0, 255);
  Rgba c = f(float(x) / 255);
  // Rounds to whole bytes as rampImage does, so the reference formulas start from the values the
  // texture really holds.
  auto q = [](float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 255) / 255; };
  return {q(c.r), q(c.g), q(c.b), 1};
}

// Gives each test a window, a renderer and a display of its own. Tests provide images, place a
// quad, render at a chosen time in milliseconds and read pixels back.
struct FilterWindow : ::testing::Test {
  std::unique_ptr<eng::SdlPlatform> win;
  std::unique_ptr<eng::GlRenderer> gl;
  eng::Display display;
  int fboW = 0;

  void SetUp() override {
    try {
      win = vgtest::openWindow(1000, 500, true);
    } catch (const std::exception& e) {
      // Skipping ends SetUp here with gl and win still null. TearDown runs all the same, and
      // resetting a null pointer does nothing.
      GTEST_SKIP() << "no window: " << e.what();
    }
    gl = vgtest::glRendererFor(*win);
    // Blue marks what an effect has removed: a fully burnt pixel reads {0, 0, 1}.
    gl->setBackground({0, 0, 1, 1});
    vg::Filters::defineAll();
  }
  void TearDown() override {
    display.stage().removeAll();
    // The renderer was built on the window, so it has to go first.
    gl.reset();
    win.reset();
  }
  // A 200 x 100 quad centred in the content area, filled with one or two images.
  eng::RectShape& quad(const std::string& image1, const std::string& image2 = {}) {
    // The position is the centre, so the quad spans content x 100 to 300 and y 50 to 150.
    auto r = display.newRect(&display.stage(), 200, 100, 200, 100);
    r->fill.type = image2.empty() ? eng::Paint::Type::Image : eng::Paint::Type::Composite;
    r->fill.image1 = image1;
    r->fill.image2 = image2;
    r->fill.color = {1, 1, 1, 1};
    // The local pointer ends here; the reference stays valid because the stage holds the object
    // until it is removed.
    return *r;
  }
  // u across the quad at the centre of the drawn pixel that holds content x.
  float uAt(float cx) const {
    int w = 0, h = 0;
    gl->readContent(w, h);
    // Content is 400 wide. With w 1000, cx 200 falls in pixel 500, whose centre is content x
    // 200.2, giving u 0.501 rather than 0.5. Near a sharp edge that difference counts.
    int px = int(cx / 400 * float(w));
    float centre = (float(px) + 0.5f) * 400 / float(w);
    return (centre - 100) / 200;
  }
  Px at(float cx) const { return gl->contentPixel(cx, 100); }
};

TEST_F(FilterWindow, EveryGameEffectCompiles) {
  for (const char* name : {vg::kBurnEffect, vg::kGlintEffect, vg::kSeaEffect, vg::kColorReductionEffect,
                           vg::kPixelOutlineEffect, vg::kPixelAboveEffect}) {
    std::string log;
    EXPECT_TRUE(gl->compileEffect(name, &log)) << name << ": " << log;
  }
}

TEST_F(FilterWindow, BurnEatsTheLowNoiseFirstWithAGlowingEdge) {
  auto colour = [](float) { return Rgba{200 / 255.0f, 100 / 255.0f, 50 / 255.0f, 1}; };
  // Noise equals u, so the burn moves from left to right and a pixel's position tells when it
  // goes: x 150 has noise 0.25, x 260 has 0.8.
  auto noise = [](float x) { return Rgba{x, x, x, 1}; };
  gl->provideImage("t/burnImage.png", rampImage(colour));
  gl->provideImage("t/noise.png", rampImage(noise));
  auto& q = quad("t/burnImage.png", "t/noise.png");
  ASSERT_TRUE(vg::Filters::apply(q, vg::kBurnEffect));
  // Effect times are in seconds while render takes milliseconds, so the frame at 1000 is half way
  // through.
  q.effectParams["startTime"] = 0;
  q.effectParams["duration"] = 2;

  gl->render(display.stage(), 0);
  EXPECT_TRUE(near(at(200), colour(0))) << show(at(200));

  gl->render(display.stage(), 1000);  // half way: noise below 0.5 is gone
  EXPECT_TRUE(near(at(150), {0, 0, 1, 1})) << show(at(150));
  EXPECT_TRUE(near(at(260), colour(0))) << show(at(260));
  // These points lie at u of about 0.49 to 0.55, around the burning edge, where the shader is held
  // against the same formula computed on the CPU.
  for (float cx : {198.0f, 202.0f, 206.0f, 210.0f}) {
    Rgba want = vg::shade::burn(colour(0), sampleRamp(noise, uAt(cx)), 1, 0, 2);
    // What is left of a partly transparent pixel lies over the blue background.
    Rgba over{want.r * want.a, want.g * want.a, want.b * want.a + (1 - want.a), 1};
    EXPECT_TRUE(near(at(cx), over, 4)) << cx << " " << show(at(cx));
  }

  gl->render(display.stage(), 2100);
  // x 295 has noise of about 0.975, among the last to burn, so its absence shows that the burn has
  // finished.
  EXPECT_TRUE(near(at(295), {0, 0, 1, 1})) << show(at(295));
}

TEST_F(FilterWindow, ZeroLengthBurnIsGoneAtItsStart) {
  gl->provideImage("t/white.png", rampImage([](float) { return Rgba{1, 1, 1, 1}; }));
  gl->provideImage("t/noise.png", rampImage([](float x) { return Rgba{x, x, x, 1}; }));
  auto& q = quad("t/white.png", "t/noise.png");
  vg::Filters::apply(q, vg::kBurnEffect);
  q.effectParams["startTime"] = 1;
  // With no duration there is no progress to compute as a fraction: the picture must be whole
  // before the start and gone at the start itself.
  q.effectParams["duration"] = 0;
  gl->render(display.stage(), 900);
  EXPECT_TRUE(near(at(250), {1, 1, 1, 1})) << show(at(250));
  gl->render(display.stage(), 1000);
  for (float cx : {110.0f, 200.0f, 290.0f}) EXPECT_TRUE(near(at(cx), {0, 0, 1, 1})) << show(at(cx));
}

TEST_F(FilterWindow, GlintBandBrightensOnlyWhereItIs) {
  const Rgba grey{0.3f, 0.3f, 0.3f, 1};
  gl->provideImage("t/grey.png", rampImage([&](float) { return grey; }));
  auto& q = quad("t/grey.png");
  vg::Filters::apply(q, vg::kGlintEffect);
  q.effectParams["intensity"] = 0.5f;
  // Without tilt the band is upright, so x alone decides whether a point is in it.
  q.effectParams["tilt"] = 0;
  gl->render(display.stage(), 500);  // the band at 0.45..0.55
  // x 200 is u 0.5, inside the band, where 0.3 plus the intensity of 0.5 gives 0.8. x 130 is u
  // 0.15, well outside.
  EXPECT_TRUE(near(at(200), {0.8f, 0.8f, 0.8f, 1})) << show(at(200));
  EXPECT_TRUE(near(at(130), grey)) << show(at(130));
  gl->render(display.stage(), 1500);  // beyond the right edge
  for (float cx : {105.0f, 200.0f, 295.0f}) EXPECT_TRUE(near(at(cx), grey)) << show(at(cx));
}

TEST_F(FilterWindow, SeaDisplacesByTheWavesAndWrapsItsIntensity) {
  // Red equals u, so the red that comes out tells which column the displaced lookup read.
  auto image = [](float x) { return Rgba{x, 0, 0, 1}; };
  auto waves = [](float x) { return Rgba{x, x, x, 1}; };
  gl->provideImage("t/seaImage.png", rampImage(image));
  gl->provideImage("t/waves.png", rampImage(waves));
  auto& q = quad("t/seaImage.png", "t/waves.png");
  vg::Filters::apply(q, vg::kSeaEffect);
  const float points[] = {130, 170, 230, 270};
  auto expectReference = [&](float intensity) {
    for (float cx : points) {
      // The images are one pixel high, so both samplers ignore their second coordinate.
      Rgba want =
          vg::shade::sea([&](float u, float) { return sampleRamp(image, u); },
                         [&](float u, float) { return sampleRamp(waves, u); }, uAt(cx), 0.5f, intensity);
      EXPECT_TRUE(near(at(cx), want, 4)) << "intensity " << intensity << " at " << cx << " " << show(at(cx));
    }
  };
  std::array<Px, 4> zero{};
  q.effectParams["intensity"] = 0;
  gl->render(display.stage(), 0);
  expectReference(0);
  for (int i = 0; i < 4; ++i) zero[std::size_t(i)] = at(points[i]);
  q.effectParams["intensity"] = 1;
  gl->render(display.stage(), 0);
  // Compared without tolerance: intensity 1 must give the same picture as 0, or the water would
  // jump when the value wraps.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(at(points[i]), zero[std::size_t(i)]);
  q.effectParams["intensity"] = 0.4f;
  gl->render(display.stage(), 0);
  expectReference(0.4f);
}

TEST_F(FilterWindow, ColorReductionQuantisesToFortyLevels) {
  const Rgba c{66 / 255.0f, 128 / 255.0f, 200 / 255.0f, 1};
  gl->provideImage("t/c.png", rampImage([&](float) { return c; }));
  auto& q = quad("t/c.png");
  vg::Filters::apply(q, vg::kColorReductionEffect);
  gl->render(display.stage(), 0);
  // The tolerance is tightened to 1, since with forty levels a whole step is only about 6 of 255.
  EXPECT_TRUE(near(at(200), vg::shade::colorReduction(c), 1)) << show(at(200));
}

// The animations on the engine's test pattern, with the stand-in textures of the resource folder.
TEST(FiltersOnTestPattern, AnimationsShowOverThePattern) {
  // Declared before the engine so that the folder outlives it.
  vgtest::TempDir data;
  std::unique_ptr<eng::SdlPlatform> platform;
  try {
    platform = vgtest::openWindow(800, 400, true);
  } catch (const std::exception& e) {
    GTEST_SKIP() << "no window: " << e.what();
  }
  auto w = vgtest::windowEngine(std::move(platform), vgtest::headlessConfig(data.path));
  auto* gl = w.gl;
  eng::Engine& engine = *w.engine;
  vg::Game game(engine, {});
  eng::showTestPattern(engine);
  // Draws the pattern once before the animated quads are added on top of it.
  engine.frame();

  auto& stage = engine.display.stage();
  // Shares its place and size with the veil, so its bright yellow shows only once the veil has
  // burnt away.
  auto under = engine.display.newRect(&stage, 70, 150, 100, 60);
  under->fill = eng::Paint::solid({1, 0.9f, 0.2f, 1});
  auto veil = engine.display.newRect(&stage, 70, 150, 100, 60);
  game.animations.burn(veil, 1);

  auto water = engine.display.newRect(&stage, 330, 150, 100, 60);
  vg::AnimOptions row;
  row.fileName = "lib/img/oggetti/onde2.png";
  game.animations.sea(water, 0.01f, row);

  auto indicator = engine.display.newRect(&stage, 200, 40, 120, 30);
  indicator->fill = eng::Paint::solid({0.2f, 0.3f, 0.6f, 1});
  game.animations.glint(indicator, 5);

  engine.frame();
  Px veilAtStart = gl->contentPixel(70, 150);
  // The yellow below has red 255, so a value under 40 means the veil still covers it.
  EXPECT_LT(veilAtStart[0], 40) << "the dark veil " << show(veilAtStart);
  engine.runFor(600);
  gl->screenshot("filters_on_test_pattern.png");
  engine.runFor(600);  // past 1.03 s: the veil is gone
  Px veilAfter = gl->contentPixel(70, 150);
  EXPECT_GT(veilAfter[0], 230) << show(veilAfter);
  // The yellow's green is about 230, so these limits identify the quad underneath.
  EXPECT_GT(veilAfter[1], 200) << show(veilAfter);
  // The test never sets this intensity; the running sea animation has to raise it.
  EXPECT_GT(water->effectParams["intensity"], 0.1f);
  engine.scenes.removeScene(eng::kTestPatternScene);
}

}  // namespace
