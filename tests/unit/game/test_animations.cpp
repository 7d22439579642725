/*
 * Runs the animation helpers on a test engine whose clock moves only when a test asks for frames,
 * then reads alpha, fill, effect parameters, position and live timer counts off the display
 * objects. Time-based effects are checked by running to an absolute clock time, with tolerances of
 * about a frame because callbacks and tweens act on frames. The gravity tests instead count single
 * steps, since thrown objects move a fixed amount per frame; their speeds and state sit in each
 * object's vars. The burn tests start a game on resources of their own, because that effect loads
 * particle files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "game/foundation/animations.hpp"
#include "game/foundation/filters.hpp"
#include "support/test_game.hpp"

namespace {

using eng::Json;
using vgtest::TestGame;

struct AnimationsTest : ::testing::Test {
  TestGame t;
  // Bound from t, so t must stay declared above these references: members are initialised in
  // declaration order.
  eng::Engine& engine = t.engine;
  vg::Animations& anim = t.game.animations;

  // Frames until the clock has reached `ms` (absolute).
  void runUntil(double ms) {
    while (engine.clock.now() < ms) engine.frame();
  }
  std::shared_ptr<eng::RectShape> rect() {
    return engine.display.newRect(&engine.display.stage(), 0, 0, 10, 10);
  }
};

TEST_F(AnimationsTest, FaderIsABlackCoverReplacedByTheNextScene) {
  anim.initFader(engine.display.stage());
  auto first = anim.fader();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width, 2000);
  EXPECT_EQ(first->height, 500);
  EXPECT_EQ(first->x, 200);
  EXPECT_EQ(first->y, 100);
  EXPECT_EQ(first->alpha, 0);
  EXPECT_EQ(first->fill.color, (eng::Color{0, 0, 0, 1}));
  // A second call on the same stage removes the old cover. Holding it in first keeps the removed
  // object alive, so it can still be queried and its address cannot be reused by the new one.
  anim.initFader(engine.display.stage());
  EXPECT_TRUE(first->isRemoved());
  EXPECT_NE(anim.fader(), first);
}

TEST_F(AnimationsTest, FadeInDuringFadeOutJumpsToDarkAndClears) {
  anim.initFader(engine.display.stage());
  bool outDone = false, inDone = false;
  anim.fadeOut(2000, [&] { outDone = true; });
  runUntil(500);
  // 500 of 2000 ms gives 0.25; the tolerance of 0.02 stands for 40 ms of this fade.
  EXPECT_NEAR(anim.fader()->alpha, 0.25, 0.02);
  double start = engine.clock.now();
  anim.fadeIn(500, [&] { inDone = true; });
  // Read before another frame runs: the fade-in starts from full dark at once, not from the 0.25
  // reached so far.
  EXPECT_EQ(anim.fader()->alpha, 1);
  runUntil(start + 250);
  EXPECT_NEAR(anim.fader()->alpha, 0.5, 0.04);
  runUntil(start + 520);
  EXPECT_TRUE(inDone);
  EXPECT_EQ(anim.fader()->alpha, 0);
  // Well past 2000 ms, when the first fade would have ended. Were it still running, it would have
  // darkened the cover again and set outDone.
  runUntil(3000);
  EXPECT_FALSE(outDone);  // cancelled, not finished
  EXPECT_EQ(anim.fader()->alpha, 0);
}

TEST_F(AnimationsTest, FadeOutAndInCallsMiddleWhenDarkAndEndWhenClear) {
  anim.initFader(engine.display.stage());
  double middleAt = -1, endAt = -1;
  float alphaAtMiddle = -1;
  // The end callback comes first in the argument list and the middle one second, the reverse of
  // the order they run in.
  anim.fadeOutAndIn(
      1000, [&] { endAt = engine.clock.now(); },
      [&] {
        middleAt = engine.clock.now();
        alphaAtMiddle = anim.fader()->alpha;
      });
  runUntil(2100);
  const double frame = engine.clock.frameMs();
  EXPECT_GE(middleAt, 1000);
  EXPECT_LT(middleAt, 1000 + 1.5 * frame);
  EXPECT_EQ(alphaAtMiddle, 1);
  EXPECT_GE(endAt, 2000);
  // The bound is a frame wider than for the middle, as each of the two legs can end up to a frame
  // late and the delays add up.
  EXPECT_LT(endAt, 2000 + 2.5 * frame);
  EXPECT_EQ(anim.fader()->alpha, 0);
}

TEST_F(AnimationsTest, PanicFadeFlashesThenCallsBack) {
  anim.initFader(engine.display.stage());
  // Starts from a dark cover, so the zero alpha checked right after panicFade shows that it resets
  // the cover before the first flash.
  anim.blackout();
  int done = 0;
  anim.panicFade(3, [&] { ++done; });
  EXPECT_EQ(anim.fader()->alpha, 0);
  runUntil(50);
  EXPECT_GT(anim.fader()->alpha, 0.8);  // the peak of the first flash
  runUntil(320);
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(anim.fader()->alpha, 0, 1e-4);
}

// No initFader here, so there is nothing to fade. The callback must still wait out the duration,
// because callers chain their next step on it; at stays -1 if it never comes.
TEST_F(AnimationsTest, FadesWithoutAFaderStillCallBackOnTime) {
  double at = -1;
  anim.fadeOut(500, [&] { at = engine.clock.now(); });
  runUntil(600);
  EXPECT_GE(at, 500);
}

TEST_F(AnimationsTest, PaleInOutBreathesFromItsAlphaDownByATenth) {
  auto o = rect();
  vg::AnimOptions row;
  row.time = 700;
  // Each leg lasts row.time: down from 1 to 0.9 by 700 ms, back to 1 by 1400, down again by 2100.
  // Halfway through the first leg the alpha is 0.95.
  anim.paleInOut(o, 1, row);
  runUntil(350);
  EXPECT_NEAR(o->alpha, 0.95, 0.005);
  runUntil(700);
  EXPECT_NEAR(o->alpha, 0.9, 0.005);
  runUntil(1400);
  EXPECT_NEAR(o->alpha, 1.0, 0.005);
  runUntil(2100);
  EXPECT_NEAR(o->alpha, 0.9, 0.005);
}

TEST_F(AnimationsTest, PaleInOutWithoutRowTimeTakesLegsOf100To300Ms) {
  auto o = rect();
  anim.paleInOut(o, 1);
  float lowest = 1;
  double lowestAt = 0;
  while (engine.clock.now() < 350) {
    engine.frame();
    // The strict comparison keeps the first frame that reached the minimum, which is the end of a
    // downward leg.
    if (o->alpha < lowest) {
      lowest = o->alpha;
      lowestAt = engine.clock.now();
    }
  }
  EXPECT_NEAR(lowest, 0.9, 0.01);
  // The leg length is not fixed, so any of the three is accepted, each within about one frame.
  // With legs of 100 ms the second low falls at 300, which is on the list as well.
  bool onALeg =
      std::fabs(lowestAt - 100) < 17 || std::fabs(lowestAt - 200) < 17 || std::fabs(lowestAt - 300) < 17;
  EXPECT_TRUE(onALeg) << lowestAt;
}

TEST_F(AnimationsTest, SwirlSwingsTheFilterBetweenMinusAndPlusIntensity) {
  auto o = rect();
  vg::AnimOptions row;
  row.speed = 200;  // a leg of 200, 400 or 600 ms
  row.delayOff = true;
  anim.swirl(o, 0.2f, row);
  EXPECT_EQ(o->effect, "filter.swirl");
  // Both start outside the range the filter can reach, so the first sample replaces them.
  float lo = 1, hi = -1;
  for (int i = 0; i < 120; ++i) {
    engine.frame();
    lo = std::min(lo, o->effectParams["intensity"]);
    hi = std::max(hi, o->effectParams["intensity"]);
  }
  EXPECT_NEAR(lo, -0.2, 0.01);
  EXPECT_NEAR(hi, 0.2, 0.01);

  // A shape without paint is left without the effect.
  auto bare = rect();
  bare->fill = eng::Paint::none();
  anim.swirl(bare, 0.2f);
  EXPECT_EQ(bare->effect, "");
}

TEST_F(AnimationsTest, GlintForTheHotspotIndicator) {
  auto o = rect();
  anim.glint(o, 5);
  EXPECT_EQ(o->effect, vg::kGlintEffect);
  EXPECT_FLOAT_EQ(o->alpha, 1);
  // Compared with FLOAT_EQ because the parameters are floats and values such as 0.05 have no exact
  // binary form.
  EXPECT_FLOAT_EQ(o->effectParams["speed"], 1.25f);
  EXPECT_FLOAT_EQ(o->effectParams["size"], 0.05f);
  EXPECT_FLOAT_EQ(o->effectParams["intensity"], 0.5f);
  EXPECT_FLOAT_EQ(o->effectParams["tilt"], 0.2f);  // the default
}

TEST_F(AnimationsTest, SeaRunsItsTimerUnlessTheSettingIsOff) {
  vg::AnimOptions row;
  row.fileName = "lib/img/scenes/mare.png";

  t.game.gameProgress.settings["sea"] = "OFF";
  auto still = rect();
  // Counts are compared with this baseline, so timers the game itself may hold do not matter.
  std::size_t before = engine.timers.live();
  anim.sea(still, std::nullopt, row);
  EXPECT_EQ(engine.timers.live(), before);
  EXPECT_EQ(still->effect, "");
  // Switching the setting off drops only the motion: the picture is still layered with the wave
  // image.
  EXPECT_EQ(still->fill.type, eng::Paint::Type::Composite);
  EXPECT_EQ(still->fill.image1, "lib/img/scenes/mare.png");
  EXPECT_EQ(still->fill.image2, "lib/img/oggetti/onde2.png");

  t.game.gameProgress.settings["sea"] = "ON";
  auto moving = rect();
  anim.sea(moving, 4.0f, row);
  EXPECT_EQ(moving->effect, vg::kSeaEffect);
  EXPECT_EQ(engine.timers.live(), before + 1);
  EXPECT_EQ(moving->effectParams["intensity"], 0);
  runUntil(30);
  EXPECT_FLOAT_EQ(moving->effectParams["intensity"], 4);
  // Three ticks must have come by now, but not a fourth, which would bring the intensity back to
  // 4.
  runUntil(110);  // 8, then 12 > 10 wraps to 0
  EXPECT_FLOAT_EQ(moving->effectParams["intensity"], 0);
}

TEST_F(AnimationsTest, LampiBurstsEndGreyAndStopLampiEndsTheLoop) {
  auto o = rect();
  anim.lampi(o);
  EXPECT_EQ(o->fill.color, (eng::Color{0.2f, 0.2f, 0.2f, 1}));
  bool sawWhite = false;
  runUntil(2000);
  // Looks at every frame, since a white flash lasts only 50 ms and a single late check could miss
  // it.
  while (engine.clock.now() < 3700) {
    engine.frame();
    sawWhite = sawWhite || o->fill.color.r == 1;
  }
  EXPECT_TRUE(sawWhite);
  // The burst starts at 2000 and lasts at most 31 * 50 = 1550 ms, so it has ended by 3550.
  EXPECT_EQ(o->fill.color.r, 0.2f);  // 31 flashes of 50 ms at most: over before 3600

  // Called between two ticks. The one already due at 4000 may flash until 5550 at the latest,
  // hence the wait until 6100 before the colour is checked.
  o->call("stopLampi");
  runUntil(6100);  // the 4000 ms tick still flashes, then the loop is gone
  EXPECT_EQ(o->fill.color.r, 0.2f);
  std::size_t live = engine.timers.live();
  runUntil(9000);
  // Further bursts would have come at 6000 and 8000; an unchanged timer count shows that nothing
  // re-armed itself.
  EXPECT_EQ(engine.timers.live(), live);
  EXPECT_EQ(o->fill.color.r, 0.2f);
  // The single flash stays callable after the loop has ended, and turns the shape white at once.
  o->call("lampo", Json::array({true}));
  EXPECT_EQ(o->fill.color.r, 1);
}

TEST_F(AnimationsTest, IlluminaBrightensEveryLeaf) {
  auto g = engine.display.newGroup(&engine.display.stage());
  auto a = engine.display.newRect(g.get(), 0, 0, 1, 1);
  // A nested group, so that b is reached only if the walk goes below the direct children. The
  // groups themselves get no effect.
  auto inner = engine.display.newGroup(g.get());
  auto b = engine.display.newRect(inner.get(), 0, 0, 1, 1);
  anim.illumina(g, 0.3f);
  EXPECT_EQ(a->effect, "filter.brightness");
  EXPECT_EQ(b->effect, "filter.brightness");
  EXPECT_FLOAT_EQ(b->effectParams["intensity"], 0.3f);
  EXPECT_EQ(g->effect, "");
}

TEST_F(AnimationsTest, ByNameKnowsTheRowAnimations) {
  auto o = rect();
  EXPECT_TRUE(anim.byName("animate", o, 3));
  EXPECT_EQ(o->effect, "filter.pixelate");
  EXPECT_FLOAT_EQ(o->effectParams["numPixels"], 3);
  EXPECT_FALSE(anim.byName("nope", o, 1));
}

// --- gravity ---

struct GravityTest : AnimationsTest {
  vg::FrameList frameList;
  // Runs what init registered in the list. Tests that skip init call enterFrame directly, so an
  // object never steps twice in a frame.
  void step() {
    for (auto& f : frameList) f();
  }
};

TEST_F(GravityTest, ThrowRisesAndLandsOnTheTwelfthFrame) {
  anim.init(frameList);
  ASSERT_EQ(frameList.size(), 1u);
  auto o = rect();
  o->y = 100;
  o->x = 0;
  int landed = 0;
  o->methods["onLanded"] = [&](eng::MethodCall&) {
    ++landed;
    return Json();
  };
  anim.setGravityAnimation(o);
  o->vars["velocity"] = -5;
  o->vars["velocityX"] = 2;
  o->vars["velocityRotation"] = 7.5;
  o->call("throw");
  // The speed is added to y and then grows by 1: -5 gives 95, -4 gives 91, and so on to 0 at frame
  // 6. Speed 5 brings y back to exactly 100 on frame 11, which is not yet a landing; on frame 12
  // speed 6 would give 106, so y is set to the floor and the hook runs.
  const float expected[] = {95, 91, 88, 86, 85, 85, 86, 88, 91, 95, 100, 100};
  for (int f = 0; f < 12; ++f) {
    step();
    EXPECT_FLOAT_EQ(o->y, expected[f]) << "frame " << f + 1;
    EXPECT_EQ(landed, f == 11 ? 1 : 0) << "frame " << f + 1;
  }
  EXPECT_TRUE(o->vars["gravityDone"].get<bool>());
  // 12 frames of 2 px make 24, and 12 of 7.5 degrees make 90. The extra step below shows that a
  // landed object no longer moves.
  EXPECT_FLOAT_EQ(o->x, 24);  // the landing frame moves too
  EXPECT_FLOAT_EQ(o->rotation, 90);
  step();
  EXPECT_FLOAT_EQ(o->y, 100);
  EXPECT_FLOAT_EQ(o->x, 24);
}

TEST_F(GravityTest, ObjectRegisteredTwiceStepsOnce) {
  auto o = rect();
  o->y = 100;
  anim.setGravityAnimation(o);
  anim.setGravityAnimation(o);
  EXPECT_EQ(anim.gravityCount(), 1u);
  o->vars["velocity"] = -5;
  vg::Animations::throwObj(*o);
  anim.enterFrame();
  // Stepping it twice would apply -5 and then -4 and leave y at 91.
  EXPECT_FLOAT_EQ(o->y, 95);
}

TEST_F(GravityTest, FloorLineStaysWhereTheFirstThrowStarted) {
  auto o = rect();
  o->y = 50;
  anim.setGravityAnimation(o);
  o->vars["velocity"] = -2;
  vg::Animations::throwObj(*o);
  // This throw goes 48, 47, 47, 48, 50 and lands on the sixth frame, so ten are enough.
  for (int i = 0; i < 10; ++i) anim.enterFrame();
  EXPECT_FLOAT_EQ(o->y, 50);
  EXPECT_EQ(o->vars["bouncingY"], 50);
  // If the floor were taken again from the new start, the object would come to rest at 20.
  o->y = 20;  // thrown again from higher up: falls to the kept floor
  vg::Animations::throwObj(*o);
  for (int i = 0; i < 30; ++i) anim.enterFrame();
  EXPECT_FLOAT_EQ(o->y, 50);
}

TEST_F(GravityTest, BasketballBouncesWithSmallerSpeedsThenRests) {
  auto o = rect();
  o->y = 150;
  anim.pallaBasket(o, -1);
  EXPECT_EQ(o->vars["velocityX"], -5);
  std::vector<double> throws;
  double lastVelocity = o->vars["velocity"].get<double>();
  throws.push_back(lastVelocity);
  for (int f = 0; f < 200; ++f) {
    // Read before the step, so a speed set by the very frame that ends the motion is still
    // recorded.
    bool wasDone = o->vars["gravityDone"].get<bool>();
    anim.enterFrame();
    double v = o->vars["velocity"].get<double>();
    // In the air the speed only grows, so a drop can come only from a bounce. A throw at -v lasts
    // 2v + 2 frames, so the four take 32 + 22 + 12 + 2 = 68 of the 200.
    if (!wasDone && v < lastVelocity) throws.push_back(v);  // a bounce set a new start speed
    lastVelocity = v;
  }
  EXPECT_EQ(throws, (std::vector<double>{-15, -10, -5, 0}));
  EXPECT_TRUE(o->vars["gravityDone"].get<bool>());
  EXPECT_FLOAT_EQ(o->y, 150);
}

TEST_F(GravityTest, LandingHookMayEmptyTheListAndDeadObjectsAreDropped) {
  auto a = rect(), b = rect();
  a->y = b->y = 10;
  anim.setGravityAnimation(a);
  anim.setGravityAnimation(b);
  a->methods["onLanded"] = [&](eng::MethodCall&) {
    anim.removeGravityObjs();
    return Json();
  };
  // With the floor preset to its own y, a downward speed of 1 passes it on the first step, so the
  // hook runs while the list is being walked.
  a->vars["velocity"] = 1;
  a->vars["bouncingY"] = 10;
  vg::Animations::throwObj(*a);
  vg::Animations::throwObj(*b);
  b->vars["velocity"] = -3;
  anim.enterFrame();  // a lands at once and empties the list: b is not touched
  EXPECT_EQ(anim.gravityCount(), 0u);
  // Had b still been stepped, it would be at 7.
  EXPECT_FLOAT_EQ(b->y, 10);

  auto c = rect();
  anim.setGravityAnimation(c);
  c->removeSelf();
  // Drops the test's last reference to an object already removed from the display; the next frame
  // must take its entry off the list.
  c.reset();
  anim.enterFrame();
  EXPECT_EQ(anim.gravityCount(), 0u);
}

TEST_F(GravityTest, RotolaViaRollsAwayAfter200Ms) {
  auto o = rect();
  o->y = 80;
  anim.rotolaVia(o);
  EXPECT_EQ(anim.gravityCount(), 0u);
  // 200 ms plus about one frame, as the delayed start can only run on a frame.
  runUntil(217);
  ASSERT_EQ(anim.gravityCount(), 1u);
  EXPECT_FALSE(o->vars["gravityDone"].get<bool>());
  double vx = o->vars["velocityX"].get<double>();
  // Size and direction vary between runs, so only the set of possible sizes is checked.
  EXPECT_TRUE(std::fabs(vx) == 2 || std::fabs(vx) == 4 || std::fabs(vx) == 6) << vx;
  EXPECT_DOUBLE_EQ(std::fabs(o->vars["velocityRotation"].get<double>()), 7.5);
}

// --- burn, with particle files of its own ---

struct BurnTest : ::testing::Test, vgtest::OwnResourcesGame {
  void SetUp() override {
    // The particle files must exist before start() brings up the game. Their duration of -1 means
    // endless emission, so a stopped emitter was stopped by burn.
    std::filesystem::create_directories(res.path / "lib/src/effects");
    for (const char* n : {"lapilli", "cenere", "cenere2"})
      std::ofstream(res.path / "lib/src/effects" / (std::string(n) + ".json"))
          << R"({"maxParticles": 10, "duration": -1, "particleLifespan": 1, "emitterType": 0})";
    start();
  }
};

TEST_F(BurnTest, BurnsOnTheEngineClockAndStopsItsParticles) {
  while (engine->clock.now() < 1000) engine->frame();
  // A group of its own, so that the emitters found among its children are those burn added.
  auto parent = engine->display.newGroup(&engine->display.stage());
  auto o = engine->display.newRect(parent.get(), 0, 0, 500, 240);
  game->animations.burn(o, 2);
  EXPECT_EQ(o->effect, vg::kBurnEffect);
  // The shader time is in seconds. The clock was first run to 1000 ms so that a start time left at
  // 0 would show.
  EXPECT_FLOAT_EQ(o->effectParams["startTime"], float(engine->clock.now() / 1000));
  EXPECT_FLOAT_EQ(o->effectParams["duration"], 2);
  EXPECT_EQ(o->vars["fileName"], "lib/img/oggetti/buio3.png");
  EXPECT_EQ(o->fill.type, eng::Paint::Type::Composite);
  EXPECT_EQ(o->fill.image2, "lib/img/oggetti/noise.jpg");

  std::vector<std::shared_ptr<eng::Emitter>> emitters;
  for (const auto& c : parent->children())
    if (auto e = std::dynamic_pointer_cast<eng::Emitter>(c)) emitters.push_back(e);
  ASSERT_EQ(emitters.size(), 3u);
  for (const auto& e : emitters) {
    EXPECT_EQ(e->y, engine->display.metrics.bottom());
    EXPECT_EQ(e->state(), "playing");
  }
  double start = engine->clock.now();
  while (engine->clock.now() < start + 1020) engine->frame();
  int stopped = 0;
  // The bool counts as 0 or 1. Half of the 2 s burn is 1000 ms, and the extra 20 ms leave room for
  // a frame.
  for (const auto& e : emitters) stopped += e->state() == "stopped";
  EXPECT_EQ(stopped, 1);  // "cenere" after half the time
  while (engine->clock.now() < start + 2020) engine->frame();
  for (const auto& e : emitters) EXPECT_EQ(e->state(), "stopped");
}

TEST_F(BurnTest, ZeroLengthBurnKeepsItsNumbersFinite) {
  auto o = engine->display.newRect(&engine->display.stage(), 0, 0, 10, 10);
  // A fileName already on the object is kept; the burn above fell back to a default picture
  // because it had none.
  o->vars["fileName"] = "lib/img/scenes/tenda.png";
  game->animations.burn(o, 0);
  EXPECT_EQ(o->fill.image1, "lib/img/scenes/tenda.png");
  EXPECT_FLOAT_EQ(o->effectParams["duration"], 0);
  // Two frames, so that values recomputed per frame from a duration of 0 are checked too, not just
  // the initial ones.
  engine->frame();
  engine->frame();
  for (auto& [k, v] : o->effectParams) EXPECT_TRUE(std::isfinite(v)) << k;
}

}  // namespace
