/*
 * Checks the path from an effect name to a live emitter. effectParams() reads the parameter file
 * and lays the overrides over it, loadEffect() builds an emitter from such parameters, and
 * createEffect() also gives it a parent and a position. The tests cover the presence of the files,
 * the handling of overrides and extreme numbers, and starting and stopping by event name.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/emitter.hpp"
#include "support/test_game.hpp"

namespace {

namespace fs = std::filesystem;

TEST(Effects, EveryEffectNameOfTheGameHasAParameterFile) {
  vgtest::TestGame g;
  const char* names[] = {"lapilli",     "cenere",        "cenere2",         "spirit2",          "schizzi",
                         "blood",       "scossa",        "acquaLavello",    "schizziPioggia",   "fumo",
                         "fiammata",    "fiammata2",     "camino",          "caminoViola",      "candela",
                         "malocchio",   "pioggiaCerchi", "pioggiaFinestra", "pioggiaVerticale", "polvere",
                         "schizziOnde", "stelle"};
  for (const char* n : names) {
    eng::Json p;
    // The assignment sits inside the macro because effectParams() throws for a name it cannot
    // load. The assertion then ends the test at that name, before an empty p is examined.
    ASSERT_NO_THROW(p = g.game.effects.effectParams(n)) << n;
    // The fallback of 0 makes a missing maxParticles fail this check as well.
    EXPECT_GT(p.value("maxParticles", 0), 0) << n;
    EXPECT_TRUE(p.contains("textureFileName")) << n;
  }
}

TEST(Effects, OverridesAndTheParticlesCap) {
  vgtest::TestGame g;
  auto& fx = g.game.effects;
  eng::Json over = eng::Json::array({{{"name", "maxParticles"}, {"value", 50}},
                                     {{"name", "startColorRed"}, {"value", 0.25}},
                                     {{"name", "sourcePositionVariancex"}}});  // no value: dropped
  eng::Json p = fx.effectParams("schizziPioggia", over);
  EXPECT_EQ(p["maxParticles"], 50);
  EXPECT_EQ(p["startColorRed"], 0.25);
  // contains() would also be true for a key holding null, so this shows that no null was stored
  // for the entry without a value.
  EXPECT_FALSE(p.contains("sourcePositionVariancex"));

  // Must be set before loadEffect(), which applies the cap. The cap beats the override: 50 becomes
  // 3, in the parameters and in the emitter's own field alike.
  g.game.gameProgress.settings["particles"] = "OFF";
  auto e = fx.loadEffect("schizziPioggia", over);
  EXPECT_EQ(e->params()["maxParticles"], 3);
  EXPECT_EQ(e->maxParticles, 3);
}

TEST(Effects, OutOfRangeNumbersAreReportedWithTheFile) {
  vgtest::TestGame g;
  // Two treatments are expected: a particle count that is too high is lowered to the limit, so 2e9
  // becomes 10000, while a speed of 1e30 is ignored altogether. Both are reported on the console
  // with the file's path.
  eng::Json over = eng::Json::array({{{"name", "maxParticles"}, {"value", 2e9}},
                                     {{"name", "particleLifespan"}, {"value", 1e-6}},
                                     {{"name", "speed"}, {"value", 1e30}}});
  auto e = g.game.effects.loadEffect("fumo", over);
  EXPECT_EQ(e->maxParticles, eng::kMaxParticles);
  EXPECT_TRUE(g.game.console.saw(
      "effect file lib/src/effects/fumo.json: maxParticles 2000000000.0 bounded to 10000.0"));
  EXPECT_TRUE(
      g.game.console.saw("effect file lib/src/effects/fumo.json: speed 1e+30 is out of range: ignored"));
  // Lets the emitter really spawn, since the limit must also hold for live particles with a
  // lifespan as short as 1e-6.
  g.engine.runFor(100);
  EXPECT_LE(e->particleCount(), std::size_t(eng::kMaxParticles));
}

TEST(Effects, CreatePlaceAndStartStop) {
  vgtest::TestGame g;
  auto& d = g.engine.display;
  // A null parent means the stage, and the emitter then lands in the middle of the content area,
  // already playing.
  auto lone = g.game.effects.createEffect(nullptr, "fumo");
  EXPECT_EQ(lone->parent(), &d.stage());
  EXPECT_EQ(lone->x, d.metrics.contentWidth / 2);
  EXPECT_EQ(lone->y, d.metrics.contentHeight / 2);
  EXPECT_EQ(lone->state(), "playing");

  auto grp = d.newGroup(&d.stage());
  auto e = g.game.effects.createEffect(grp.get(), "candela");
  EXPECT_EQ(e->parent(), grp.get());
  e->call("stopEffect");
  EXPECT_EQ(e->state(), "stopped");
  e->call("playEffect");
  EXPECT_EQ(e->state(), "playing");

  // A missing effect is an exception, not a null pointer, which is why the other tests use the
  // result unchecked.
  EXPECT_THROW(g.game.effects.loadEffect("noSuchEffect"), std::runtime_error);
}

}  // namespace
