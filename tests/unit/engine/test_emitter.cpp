#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/display/emitter.hpp"

namespace {

constexpr double kFrame = 1000.0 / 60;

eng::Json gravityParams() {
  return {{"maxParticles", 60},
          {"duration", -1},
          {"emitterType", 0},
          {"particleLifespan", 1.0},
          {"angle", 90},
          {"speed", 100},
          {"gravityx", 0},
          {"gravityy", -200},
          {"startParticleSize", 4},
          {"finishParticleSize", -1},
          {"startColorAlpha", 1},
          {"finishColorAlpha", 0}};
}

void run(eng::Emitter& e, eng::Random& rnd, double ms) {
  for (double t = 0; t < ms - 1e-6; t += kFrame) e.advance(kFrame, rnd);
}

// Emission rate is maxParticles / lifespan a second; the pool never grows past maxParticles.
TEST(Emitter, CountsFollowRateAndCap) {
  eng::Random rnd(7);
  eng::Emitter e(gravityParams());
  run(e, rnd, 500);
  EXPECT_NEAR(double(e.particleCount()), 30, 2);
  run(e, rnd, 2000);
  EXPECT_LE(e.particleCount(), 60u);
  EXPECT_GE(e.particleCount(), 55u);
}

TEST(Emitter, DurationAndStopLetParticlesRunOut) {
  struct Case {
    const char* what;
    double duration;
    bool callStop;
  };
  const Case cases[] = {{"duration", 0.5, false}, {"stop", -1, true}};
  for (const auto& c : cases) {
    eng::Random rnd(3);
    auto p = gravityParams();
    p["duration"] = c.duration;
    eng::Emitter e(p);
    run(e, rnd, 500);
    if (c.callStop) e.stop();
    run(e, rnd, kFrame);
    EXPECT_EQ(e.state(), "stopped") << c.what;
    std::size_t live = e.particleCount();
    EXPECT_GT(live, 20u) << c.what;
    run(e, rnd, 500);
    EXPECT_LT(e.particleCount(), live) << c.what;
    run(e, rnd, 600);
    EXPECT_EQ(e.particleCount(), 0u) << c.what;
    e.start();
    run(e, rnd, 200);
    EXPECT_GT(e.particleCount(), 0u) << c.what;
  }
}

TEST(Emitter, PauseFreezesEverything) {
  eng::Random rnd(5);
  eng::Emitter e(gravityParams());
  run(e, rnd, 300);
  e.pause();
  auto before = e.particles();
  run(e, rnd, 1000);
  ASSERT_EQ(e.particleCount(), before.size());
  EXPECT_EQ(e.particles().front().y, before.front().y);
}

// The designer's axes: angle 90 shoots up (screen y falls), a negative gravityy pulls down.
TEST(Emitter, GravityModeMovesAsDesigned) {
  eng::Random rnd(9);
  auto p = gravityParams();
  p["maxParticles"] = 1;
  eng::Emitter e(p);
  for (int i = 0; i < 120 && e.particleCount() == 0; ++i) e.advance(kFrame, rnd);  // one a second
  ASSERT_EQ(e.particleCount(), 1u);
  float y0 = e.particles()[0].y;
  run(e, rnd, 200);
  EXPECT_LT(e.particles()[0].y, y0);
  EXPECT_GT(e.particles()[0].vy, -100.0f);  // slowed by gravity
  EXPECT_NEAR(e.particles()[0].x, 0, 1e-3);
  EXPECT_LT(e.particles()[0].color.a, 1.0f);  // fading to the finish alpha
}

TEST(Emitter, RadialModeMovesFromMaxToMinRadius) {
  eng::Random rnd(11);
  eng::Json p = {{"maxParticles", 10}, {"emitterType", 1},      {"particleLifespan", 1.0}, {"maxRadius", 50},
                 {"minRadius", 10},    {"rotatePerSecond", 90}, {"startParticleSize", 3}};
  eng::Emitter e(p);
  run(e, rnd, 1000.0 / 60 * 7);
  ASSERT_GT(e.particleCount(), 0u);
  const auto& q = e.particles()[0];
  EXPECT_LT(q.radius, 50.0f);
  EXPECT_GT(q.radius, 10.0f);
  EXPECT_NEAR(std::sqrt(q.x * q.x + q.y * q.y), q.radius, 1e-2);
}

TEST(Emitter, GameOverridesAfterCreationTakeEffect) {
  eng::Random rnd(13);
  eng::Emitter e(gravityParams());
  e.maxParticles = 3;  // the "particles off" setting
  std::size_t most = 0;
  for (int i = 0; i < 180; ++i) {
    e.advance(kFrame, rnd);
    most = std::max(most, e.particleCount());
  }
  EXPECT_EQ(most, 3u);
  EXPECT_GE(e.particleCount(), 2u);
}

}  // namespace
