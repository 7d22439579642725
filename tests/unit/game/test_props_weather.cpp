// Water, weather and particle room props: what each builds, how it moves on the virtual clock, and
// that the figure splashes stop with their figure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/audio/null_audio.hpp"
#include "game/runtime/props/particles.hpp"
#include "support/prop_room.hpp"

namespace {

using namespace vg::rows;
using vgtest::PropRoom;

// The room's thunder, loaded, and how often the audio played it.
struct ThunderRoom : PropRoom {
  // The effect is registered under the key "tuono" and loaded before a test builds its prop, so
  // the thunder of a flash fired during the build already reaches the audio and is counted.
  ThunderRoom() {
    vg::AudioFiles table;
    table.effetti["tuono"] = {"lib/sounds/effects/tuono.mp3", false};
    t.game.soundMng.initSoundEffects(table);
    t.game.soundMng.loadAllSoundEffects([] {}, true);
  }
  // The count is a running total: nothing here empties the call list, so tests compare with 1,
  // then 2, and not with the plays since the last check. The cast throws std::bad_cast if the
  // engine runs on another audio class.
  int thunders() {
    auto& calls = dynamic_cast<eng::NullAudio&>(t.engine.audio()).calls;
    return int(std::count_if(calls.begin(), calls.end(), [](const std::string& c) {
      // Searching backwards from position 0 makes rfind a prefix test, so calls of other kinds
      // that mention the file are left out.
      return c.rfind("play ", 0) == 0 && c.find("tuono") != std::string::npos;
    }));
  }
};

TEST(WaterProps, SeaSpansTheRoomAndRipples) {
  PropRoom r(1000);
  auto sea = r.build(prop("sea").at(10, 20).grp(1).extra("fileName", "lib/img/scenes/palude0.png"));
  // The row gives neither w nor h, so the width comes from the room's 1000 units and the height
  // from the prop's default of 50.
  EXPECT_FLOAT_EQ(sea->width, 1000);
  EXPECT_FLOAT_EQ(sea->height, 50);
  EXPECT_EQ(r.lastRow().w, 1000.f);  // written back
  EXPECT_EQ(r.lastRow().h, 50.f);
  EXPECT_EQ(sea->fill.type, eng::Paint::Type::Composite);
  EXPECT_EQ(sea->fill.image1, "lib/img/scenes/palude0.png");
  EXPECT_EQ(sea->effect, vg::kSeaEffect);
  r.runFor(300);
  EXPECT_GT(sea->effectParams.at("intensity"), 0);

  // A width in the row wins over the room: 100 here, although the room is still 1000 wide.
  auto narrow =
      r.build(prop("sea").grp(1).w(100).h(8).extra("fileName", "lib/img/a.png").extra("variation", 1));
  EXPECT_FLOAT_EQ(narrow->width, 100);
  r.runFor(100);
  EXPECT_GE(narrow->effectParams.at("intensity"), 2);

  // A sea row without a fileName is refused while it is built, not drawn without its image.
  EXPECT_THROW(r.build(prop("sea").grp(1)), std::runtime_error);
}

TEST(WaterProps, WavesBobInTurn) {
  PropRoom r;
  auto waves = r.build(prop("onde").grp(1));
  ASSERT_EQ(PropRoom::count(waves), 10u);
  EXPECT_FLOAT_EQ(PropRoom::child(waves, 0).x, -399);
  r.runFor(500);  // half a swing: at the turning point
  // Neighbouring waves swing in opposite directions: when wave 0 is at 5, wave 1 is at -5.
  EXPECT_NEAR(PropRoom::child(waves, 0).y, 5, 0.3);
  EXPECT_NEAR(PropRoom::child(waves, 1).y, -5, 0.3);
}

TEST(WaterProps, DropsFallAroundTheScreenCentreAndTurnToBlood) {
  PropRoom r;
  const float cx = r.t.engine.display.metrics.centerX(), cy = r.t.engine.display.metrics.centerY();
  // The position of 900, 900 is there to be ignored: the group stays at x 0 and the drops take
  // their places from the screen centre.
  auto drops = r.build(prop("waterDrops").at(900, 900).grp(1));
  ASSERT_EQ(PropRoom::count(drops), 10u);
  EXPECT_FLOAT_EQ(drops->x, 0);
  EXPECT_FLOAT_EQ(PropRoom::child(drops, 0).x, cx - 180);
  for (std::size_t i = 0; i < 10; ++i) {
    const auto& d = PropRoom::child(drops, i);
    EXPECT_EQ(d.fill.type, eng::Paint::Type::Image);
    EXPECT_GE(d.y, cy - 80);
    EXPECT_LE(d.y, cy);
  }
  // The flag is set after the build, so the drops must read it again when they restart; those
  // already falling keep their look until then.
  drops->vars["isRed"] = true;
  // A cycle lasts at most 20 s: by then every drop started again, red; on its first fall it fades
  // in to full strength.
  float strongest = 0;
  // That is 1260 frames, 21 s at 60 a second, one more than the longest cycle. The peak is
  // gathered on each frame because alpha rises and falls, and a single look at the end could miss
  // it.
  for (int f = 0; f < 60 * 21; ++f) {
    r.frames(1);
    for (std::size_t i = 0; i < 10; ++i) strongest = std::max(strongest, PropRoom::child(drops, i).alpha);
  }
  EXPECT_GT(strongest, 0.2f);
  for (std::size_t i = 0; i < 10; ++i)
    EXPECT_EQ(PropRoom::child(drops, i).fill.color, (eng::Color{0.5f, 0, 0.05f, 1})) << i;
}

TEST(WaterProps, BubblesRiseFromBelowTheCentre) {
  PropRoom r;
  const float cy = r.t.engine.display.metrics.centerY();
  auto bubbles = r.build(prop("bolle").grp(1));
  ASSERT_EQ(PropRoom::count(bubbles), 20u);
  // The height is copied before time runs, since the bubble itself moves.
  const float start = PropRoom::child(bubbles, 3).y;
  EXPECT_GE(start, cy + 140);
  EXPECT_LE(start, cy + 300);
  r.runFor(1000);
  EXPECT_LT(PropRoom::child(bubbles, 3).y, start);
  EXPECT_GT(PropRoom::child(bubbles, 3).alpha, 0);
}

TEST(WeatherProps, RainIsSuckedIntoTheCentre) {
  PropRoom r;
  auto rain = r.build(prop("cariddiPioggia").at(20, 10).grp(1));
  ASSERT_EQ(PropRoom::count(rain), 200u);
  const auto& top = PropRoom::child(rain, 0);  // first drop of the top edge
  // The left end of the top edge lies 250 left of the prop and 150 above it, and the first drop 10
  // further in: x is 20 - 250 + 10 = -220, y is 10 - 150 = -140.
  EXPECT_FLOAT_EQ(top.x, 20 - 250 + 10);
  EXPECT_FLOAT_EQ(top.y, 10 - 150);
  EXPECT_FLOAT_EQ(top.xScale, 3);
  r.runFor(1600);  // at most 1 s of delay, then 500 ms into the centre
  // Drops start after different delays, so the test asks only that some are caught near the
  // centre, within 40 units on both axes and shrunk from scale 3 to below 1.
  int near = 0;
  for (std::size_t i = 0; i < 200; ++i) {
    const auto& d = PropRoom::child(rain, i);
    near += std::abs(d.x - 20) < 40 && std::abs(d.y - 10) < 40 && d.xScale < 1;
  }
  EXPECT_GT(near, 0);
}

TEST(WeatherProps, LightningFlashesAndThunders) {
  ThunderRoom r;
  auto sky = r.build(prop("fulmini").at(0, 0).grp(1));
  EXPECT_FLOAT_EQ(sky->width, 1000);
  EXPECT_EQ(r.thunders(), 1);  // the first flash comes at once
  r.frames(3);
  EXPECT_GT(sky->alpha, 0);
  // Six swings take 1200 ms, so the longest flash has ended by now and the sky is clear again.
  r.runFor(1400);  // at most 6 swings of 200 ms
  EXPECT_FLOAT_EQ(sky->alpha, 0);
  // About 5.4 s have passed since the first flash. Even two of the shortest gaps need 6 s, so
  // exactly one more thunder can have come.
  r.runFor(4000);  // the next flash within 3 to 5 s
  EXPECT_EQ(r.thunders(), 2);
}

TEST(WeatherProps, ThunderPlayedTwiceOverlaps) {
  ThunderRoom r;
  auto sky = r.build(prop("tuono").grp(1));
  EXPECT_FLOAT_EQ(sky->alpha, 0);
  EXPECT_EQ(r.thunders(), 0);
  sky->call("play");
  r.frames(1);
  // The second play comes one frame into the first and must not cancel it: both transitions stay
  // live on the same sky.
  sky->call("play");
  EXPECT_EQ(r.t.engine.transitions.liveFor(sky.get()), 2u);
  EXPECT_EQ(r.thunders(), 2);
}

TEST(WeatherProps, BoltGrowsVanishesAndStrikesAgain) {
  PropRoom r;
  auto bolt = r.build(prop("bolt").grp(1));
  // The inner group is looked up on each use, so the checks after a restart see the group that is
  // there then.
  auto inner = [&]() -> eng::Group& { return PropRoom::child<eng::Group>(bolt, 0); };
  EXPECT_EQ(inner().numChildren(), 2u);  // core and glow
  r.frames(20);
  EXPECT_GT(inner().numChildren(), 2u);  // branches
  const auto& core = static_cast<const eng::Line&>(*inner().child(0));
  // After 20 ticks the line holds 1 start + 1 first tip + 20 points = 22. Use core only up to
  // here: at tick 30 the inner group is emptied, which may free the line.
  EXPECT_EQ(core.points.size(), 22u);  // start, first tip, a point a tick
  EXPECT_FLOAT_EQ(core.strokeWidth, 1.5f);
  r.frames(10);  // tick 30
  ASSERT_EQ(PropRoom::count(bolt), 1u);
  EXPECT_EQ(inner().numChildren(), 0u);
  // 20 + 10 + 169 frames make tick 199, the last one of the empty pause.
  r.frames(169);  // tick 199
  EXPECT_EQ(inner().numChildren(), 0u);
  r.frames(1);  // tick 200: a new bolt
  EXPECT_EQ(inner().numChildren(), 2u);
}

TEST(ParticleProps, EffectsTakeTheirRowAndStartAsTheySay) {
  PropRoom r;
  auto splash = r.build(prop("schizziPioggia").at(30, 40).grp(1).extra("width", 123));
  auto* e = splash->as<eng::Emitter>();
  ASSERT_TRUE(e);
  EXPECT_FLOAT_EQ(e->x, 30);
  EXPECT_EQ(e->params()["sourcePositionVariancex"], 123);
  EXPECT_FALSE(e->params().contains("maxParticles"));  // the emitter's own default
  // Blood waits to be started by someone else, while the two effects below play from the moment
  // they are built.
  EXPECT_EQ(r.build(prop("blood").grp(1))->as<eng::Emitter>()->state(), "stopped");
  EXPECT_EQ(r.build(prop("acquaLavello").grp(1))->as<eng::Emitter>()->state(), "playing");
  EXPECT_EQ(r.build(prop("scossa").grp(1))->as<eng::Emitter>()->state(), "playing");
}

TEST(ParticleProps, FiguresSplashOnlyWhileMovingAndStopWithTheFigure) {
  PropRoom r;
  auto& img = r.t.game.imgLoader;
  struct Case {
    const char* seq;
    bool off;
    int bursts;  // in 100 frames
  };
  // Walking alone gives bursts; standing still, or walking with schizziOff set, gives none.
  for (const auto& c : {Case{"walk", false, 3}, Case{"stay", false, 0}, Case{"walk", true, 0}}) {
    auto fig = img.newSmartSprite("chrRedoz.png", c.seq, r.layer.get());
    if (c.off) fig->vars["schizziOff"] = true;
    auto fx = vg::schizzi(r.t.game, fig, r.room.onFrameT);
    EXPECT_EQ(fx->parent(), fig.get());
    EXPECT_FLOAT_EQ(fx->y, 10);
    int bursts = 0;
    std::string was = fx->state();
    for (int f = 0; f < 100; ++f) {
      r.frames(1);
      // A burst is counted on the change to playing, so one that lasts several frames counts once.
      if (fx->state() == "playing" && was != "playing") ++bursts;
      was = fx->state();
    }
    EXPECT_EQ(bursts, c.bursts) << c.seq << (c.off ? " off" : "");
    // Gone from the room: no more splashes.
    fig->removeSelf();
    // A burst may still be playing when the figure leaves, so it is stopped by hand first. With
    // three bursts in 100 frames, the 60 frames that follow would show a new one if the step still
    // ran.
    vg::stopEffect(*fx);
    r.frames(60);
    EXPECT_EQ(fx->state(), "stopped");
  }
  auto fig = img.newSmartSprite("chrRedoz.png", "stay", r.layer.get());
  vg::insanguina(r.t.game, *fig);
  // The stain is the last child, so it is drawn over the figure's other parts.
  EXPECT_EQ(fig->child(fig->numChildren() - 1)->vars["fileName"], "lib/img/oggetti/chiazzaSangue.png");
}

}  // namespace
