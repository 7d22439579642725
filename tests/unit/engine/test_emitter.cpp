/*
 * Drives particle emitters frame by frame and checks how many particles live, where they go and
 * what an emitter does with odd parameters. Tests build a parameter object, often from a shared
 * gravity-mode set with a few keys changed, construct an emitter from it, then advance it at 60
 * frames a second with a seeded random source. Parameters are read at construction, so the
 * parameter object has to be changed before the emitter is made; later changes go through the
 * emitter's own fields. Texture tests look only at construction and never advance.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>

#include "engine/display/emitter.hpp"

namespace {

// One frame at 60 a second, in milliseconds (about 16.67).
constexpr double kFrame = 1000.0 / 60;

// Gives a new object each time, so a test can overwrite keys without touching the others. At 60
// particles and a one second life this emits 60 a second, one a frame. The duration of -1 means
// emission goes on until stop() is called.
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

// Advances whole frames until ms is covered: 500 gives 30 frames, 200 gives 12, kFrame gives one.
// The 1e-6 is there because thirty additions of 1000/60 may land just under 500, and the loop
// would then run a 31st frame.
void run(eng::Emitter& e, eng::Random& rnd, double ms) {
  for (double t = 0; t < ms - 1e-6; t += kFrame) e.advance(kFrame, rnd);
}

// Emission rate is maxParticles / lifespan a second; the pool never grows past maxParticles.
TEST(Emitter, CountsFollowRateAndCap) {
  // Half a second at 60 a second gives about 30. After 2.5 seconds 150 would have been emitted,
  // but the one second life and the pool of 60 hold the count between 55 and 60.
  eng::Random rnd(7);
  eng::Emitter e(gravityParams());
  run(e, rnd, 500);
  EXPECT_NEAR(double(e.particleCount()), 30, 2);
  run(e, rnd, 2000);
  EXPECT_LE(e.particleCount(), 60u);
  EXPECT_GE(e.particleCount(), 55u);
}

// Both ways to end emission must behave alike: live particles finish their lives, none are added,
// and start() emits again.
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
    // One frame more, so that the 0.5 s duration has certainly passed and the state is read after
    // an advance.
    run(e, rnd, kFrame);
    EXPECT_EQ(e.state(), "stopped") << c.what;
    std::size_t live = e.particleCount();
    EXPECT_GT(live, 20u) << c.what;
    run(e, rnd, 500);
    EXPECT_LT(e.particleCount(), live) << c.what;
    // With the frames before, this makes 1.1 seconds since the last emission, longer than the one
    // second life, so even the youngest particle must be gone.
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
  // About 18 particles by now, so front() below has an element to read.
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
  // A pool of one makes index 0 the same particle throughout. It also lowers the rate to one a
  // second, so the loop allows up to 120 frames, two seconds, for it to appear.
  p["maxParticles"] = 1;
  eng::Emitter e(p);
  for (int i = 0; i < 120 && e.particleCount() == 0; ++i) e.advance(kFrame, rnd);  // one a second
  ASSERT_EQ(e.particleCount(), 1u);
  float y0 = e.particles()[0].y;
  // In 0.2 s gravity takes about 40 off the upward speed of 100, leaving vy near -60: still
  // rising, but slower. Alpha falls from 1 to 0 over one second, so it is near 0.8.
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
  // Ten a second means one every 100 ms; seven frames are about 117 ms, so the first particle
  // exists and has begun to shrink from radius 50 towards 10, with most of its life left.
  run(e, rnd, 1000.0 / 60 * 7);
  ASSERT_GT(e.particleCount(), 0u);
  const auto& q = e.particles()[0];
  EXPECT_LT(q.radius, 50.0f);
  EXPECT_GT(q.radius, 10.0f);
  // x and y are offsets from the emitter, so their distance from zero must equal the radius.
  EXPECT_NEAR(std::sqrt(q.x * q.x + q.y * q.y), q.radius, 1e-2);
}

TEST(Emitter, GameOverridesAfterCreationTakeEffect) {
  eng::Random rnd(13);
  eng::Emitter e(gravityParams());
  e.maxParticles = 3;  // the "particles off" setting
  // The peak is taken after every frame, since a count read only at the end would miss a short
  // overshoot of the new limit.
  std::size_t most = 0;
  for (int i = 0; i < 180; ++i) {
    e.advance(kFrame, rnd);
    most = std::max(most, e.particleCount());
  }
  EXPECT_EQ(most, 3u);
  EXPECT_GE(e.particleCount(), 2u);
}

// What the particle designers write for an embedded texture: gzip, then base64.
std::string gzipped(const std::string& bytes) {
  // The 16 added to the window bits makes zlib write a gzip wrapper instead of its own.
  // deflateBound plus 32 leaves room for a single Z_FINISH call to write everything, and total_out
  // then trims the unused end.
  z_stream z{};
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, uLong(bytes.size())) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = uInt(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

TEST(Emitter, EmbeddedTextureIsUnpacked) {
  // The hex escape ends at P because P is no hex digit; a letter from A to F there would be read
  // as part of it.
  const std::string image = "\x89PNG pretend image bytes";
  struct Case {
    // want is the texture the emitter ends up with; problem tells whether it must also have listed
    // something.
    std::string data;
    std::string want;
    bool problem;
  };
  const std::vector<Case> cases = {
      {eng::base64Encode(gzipped(image)), image, false},
      {eng::base64Encode(image), image, false},                     // not packed: taken as it is
      {eng::base64Encode(gzipped(image).substr(0, 12)), "", true},  // cut short
      {"not base64 at all!", "", true},
  };
  for (const auto& c : cases) {
    eng::Json p = gravityParams();
    p["textureImageData"] = c.data;
    eng::Emitter e(p);
    EXPECT_EQ(e.textureData, c.want) << c.data;
    EXPECT_EQ(!e.problems().empty(), c.problem) << c.data;
  }
  // A bomb: a few kilobytes that unpack past what a texture may be.
  eng::Json p = gravityParams();
  // A run of one letter packs very small, so only a limit on the unpacked length, here passed by
  // one byte, can refuse it.
  p["textureImageData"] = eng::base64Encode(gzipped(std::string(eng::kMaxParticleTextureBytes + 1, 'a')));
  eng::Emitter bomb(p);
  EXPECT_TRUE(bomb.textureData.empty());
}

// A file written in screen axes says so with yCoordFlipped -1: angle 90 then goes down the screen.
TEST(Emitter, YCoordFlippedTurnsTheDesignersAxes) {
  for (int flag : {1, -1}) {
    eng::Random rnd(3);
    auto p = gravityParams();
    p["maxParticles"] = 1;
    // Without gravity the sign of vy comes from the angle alone.
    p["gravityy"] = 0;
    p["yCoordFlipped"] = flag;
    eng::Emitter e(p);
    for (int i = 0; i < 120 && e.particleCount() == 0; ++i) e.advance(kFrame, rnd);
    ASSERT_EQ(e.particleCount(), 1u);
    if (flag == 1)
      EXPECT_LT(e.particles()[0].vy, 0) << "up the screen";
    else
      EXPECT_GT(e.particles()[0].vy, 0) << "down the screen";
  }
}

// A particle stays where it was emitted when the emitter moves on (the ghost spot's slide).
TEST(Emitter, MovingTheEmitterLeavesLiveParticlesBehind) {
  for (int type : {0, 1}) {
    eng::Random rnd(5);
    // Equal radii and no speed, gravity or rotation keep the particle still by itself, so any
    // shift comes from moving the emitter. One particle per five seconds needs about 300 frames to
    // appear, hence the limit of 400.
    eng::Json p = {{"maxParticles", 1}, {"particleLifespan", 5.0}, {"emitterType", type},
                   {"maxRadius", 10},   {"minRadius", 10},         {"startParticleSize", 3}};
    eng::Emitter e(p);
    for (int i = 0; i < 400 && e.particleCount() == 0; ++i) e.advance(kFrame, rnd);
    ASSERT_EQ(e.particleCount(), 1u);
    // Particle coordinates are relative to the emitter. When the emitter moves 50 to the right,
    // the next advance must lower the particle's x by 50 to keep this sum the same.
    const float absX = e.x + e.particles()[0].x, absY = e.y + e.particles()[0].y;
    e.x += 50;
    e.y -= 20;
    e.advance(kFrame, rnd);
    EXPECT_NEAR(e.x + e.particles()[0].x, absX, 1e-3) << "type " << type;
    EXPECT_NEAR(e.y + e.particles()[0].y, absY, 1e-3) << "type " << type;
  }
}

// Numbers a damaged or hostile effect file holds: bounded or ignored, each listed.
TEST(Emitter, NumbersOutOfRangeAreBoundedAndListed) {
  struct Case {
    const char* key;
    eng::Json value;
    std::string problem;
  };
  const std::vector<Case> cases = {
      {"maxParticles", 1e30, "maxParticles 1e+30 bounded to 10000.0"},
      {"maxParticles", 2e9, "maxParticles 2000000000.0 bounded to 10000.0"},
      {"maxParticles", "many", "maxParticles \"many\" is not a number: ignored"},
      {"blendFuncSource", 1e300, "blendFuncSource 1e+300 bounded to 65535.0"},
      {"speed", 1e300, "speed 1e+300 is out of range: ignored"},
      {"startParticleSize", 1e9, "startParticleSize 1000000000.0 bounded to 4096.0"},
  };
  for (const auto& c : cases) {
    eng::Json p = gravityParams();
    p[c.key] = c.value;
    // This asks for ten billion particles a second when the pool is 10000, so a single advance
    // shows whether the pool limit also bounds the work. The tiny life itself is not listed, as
    // exactly one problem is expected.
    p["particleLifespan"] = 1e-6;  // the whole pool at every frame
    eng::Emitter e(p);
    ASSERT_EQ(e.problems().size(), 1u) << c.key;
    EXPECT_EQ(e.problems()[0], c.problem);
    eng::Random rnd(1);
    e.advance(kFrame, rnd);
    EXPECT_LE(e.maxParticles, eng::kMaxParticles);
    EXPECT_LE(e.particleCount(), std::size_t(eng::kMaxParticles));
  }
}

}  // namespace
