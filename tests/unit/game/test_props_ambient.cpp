// Ambient room props: what each builds from its row, how it moves on the virtual clock, and that
// its per-frame step stops with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "support/prop_room.hpp"

namespace {

using namespace vg::rows;
using vgtest::PropRoom;

TEST(AmbientProps, FogFollowsTheRoomWidthOrItsRow) {
  struct Case {
    const char* what;
    vg::ObjDef row;
    std::size_t clouds;
  };
  Case cases[] = {
      {"room of 1000 units", prop("nebbia").grp(1), 40},
      {"one pair",
       prop("nebbia").grp(1).extra("cloudsCount", 1).extra("cloudsAlpha", 0.2).extra("cloudsY", 0), 2},
  };
  for (auto& c : cases) {
    PropRoom r(1000);
    auto fog = r.build(c.row);
    ASSERT_EQ(PropRoom::count(fog), c.clouds) << c.what;
    for (std::size_t i = 0; i < c.clouds; ++i) {
      const auto& cloud = PropRoom::child(fog, i);
      EXPECT_EQ(cloud.effect, "filter.swirl") << c.what;
      EXPECT_NEAR(std::abs(cloud.xScale), std::abs(cloud.yScale), 1e-6) << c.what;
      EXPECT_GE(std::abs(cloud.xScale), 0.3f - 1e-6);
      EXPECT_LE(std::abs(cloud.xScale), 0.5f + 1e-6);
    }
    if (c.clouds == 2) {
      EXPECT_FLOAT_EQ(PropRoom::child(fog, 0).x, 50);
      EXPECT_FLOAT_EQ(PropRoom::child(fog, 1).x, -50);
      EXPECT_FLOAT_EQ(PropRoom::child(fog, 0).alpha, 0.2f);
      EXPECT_FLOAT_EQ(PropRoom::child(fog, 1).y, 0);
    } else {
      EXPECT_EQ(r.lastRow().extra["cloudsCount"], 20);  // the default is written back
    }
    // The swirl moves once its start delay (at most 1.5 s) is over.
    const float before = PropRoom::child(fog, 0).effectParams.at("intensity");
    r.runFor(2000);
    EXPECT_NE(PropRoom::child(fog, 0).effectParams.at("intensity"), before) << c.what;
  }
}

TEST(AmbientProps, RaysPulseAndLeanWithTheCameraUnlessStopped) {
  for (bool stopped : {false, true}) {
    PropRoom r;
    auto row = prop("raggiLuce").grp(1).extra("raysDist", 10);
    if (stopped) row.method("stop");
    auto rays = r.build(row);
    ASSERT_EQ(PropRoom::count(rays), 5u);
    EXPECT_FLOAT_EQ(PropRoom::child(rays, 0).x, -10);
    EXPECT_FLOAT_EQ(PropRoom::child(rays, 0).rotation, -30);
    EXPECT_FLOAT_EQ(PropRoom::child(rays, 4).rotation, 30);
    r.layer->x = -80;  // the camera moved
    r.runFor(500);
    for (std::size_t i = 0; i < 5; ++i) {
      const auto& ray = PropRoom::child(rays, i);
      EXPECT_FLOAT_EQ(ray.corners.x2, stopped ? 0 : -20) << "stopped " << stopped;
      EXPECT_FLOAT_EQ(ray.corners.x3, stopped ? 0 : -20);
      EXPECT_EQ(r.t.engine.transitions.liveFor(&ray), stopped ? 0u : 1u);
    }
    if (!stopped) {
      EXPECT_LT(PropRoom::child(rays, 1).alpha, 1.0f);  // the short pulse is under way
    }
  }
}

TEST(AmbientProps, GnatsStayInTheirAreaAndTheSwarmTurns) {
  struct Case {
    eng::Json count;
    std::size_t gnats;
  };
  for (const auto& c : {Case{5, 5}, Case{"7", 10}}) {
    PropRoom r;
    auto swarm = r.build(prop("moschini").at(100, 50).grp(1).extra("count", c.count).extra("area", 15));
    ASSERT_EQ(PropRoom::count(swarm), c.gnats);
    EXPECT_FLOAT_EQ(swarm->x, 110);
    EXPECT_FLOAT_EQ(swarm->y, 60);
    bool moved = false;
    for (int f = 0; f < 400; ++f) {
      r.frames(1);
      for (std::size_t i = 0; i < c.gnats; ++i) {
        const auto& gnat = PropRoom::child(swarm, i);
        ASSERT_LE(std::abs(gnat.x), 15.01f);
        ASSERT_LE(std::abs(gnat.y), 15.01f);
        moved = moved || gnat.x != 0 || gnat.y != 0;
      }
    }
    EXPECT_TRUE(moved);
    EXPECT_FLOAT_EQ(swarm->rotation, 40);  // 400 frames of one degree, back to 1 past 360
    const auto& grey = PropRoom::child(swarm, 0).fill.color;
    EXPECT_NEAR(grey.g, 0.9f * grey.r, 1e-5);
    EXPECT_LE(grey.r, 1.0f);
    EXPECT_GE(grey.r, 0.5f);
  }
}

TEST(AmbientProps, FirefliesBlinkAndTurnBackAtTheEdgeOfAScaledGroup) {
  PropRoom r;
  auto flies = r.build(prop("lucciole").grp(1).extra("howMany", 6).scale(2));
  ASSERT_EQ(PropRoom::count(flies), 6u);
  EXPECT_FLOAT_EQ(flies->y, 30);
  // Past 250 / 2 to the right and 50 / 2 below the centre before their first steps (100 ms apart).
  for (std::size_t i = 0; i < 6; ++i) {
    auto& fly = PropRoom::child(flies, i);
    EXPECT_FLOAT_EQ(std::abs(fly.x), 10.0f * (i + 1));
    fly.x = 130;
    fly.y = 30;
  }
  r.runFor(1200);  // every step began and its move (5 to 10 s) is under way
  int movedLeft = 0, movedUp = 0;
  for (std::size_t i = 0; i < 6; ++i) {
    const auto& fly = PropRoom::child(flies, i);
    EXPECT_LE(fly.x, 130.0f);
    EXPECT_LE(fly.y, 30.0f);
    movedLeft += fly.x < 130;
    movedUp += fly.y < 30;
    EXPECT_GE(fly.xScale, 0.01f - 1e-6);
    EXPECT_LE(fly.xScale, 0.1f + 1e-6);
  }
  EXPECT_GE(movedLeft, 5);
  EXPECT_GE(movedUp, 5);
  r.runFor(3500);  // each blinks out within 4 s of its step, before its move ends
  for (std::size_t i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(PropRoom::child(flies, i).fill.color.a, 0);
}

TEST(AmbientProps, StarsKeepTheirBlueBetweenThreeQuartersAndOne) {
  PropRoom r;
  float lowest = 1;
  for (int k = 0; k < 5; ++k) {
    auto stars = r.build(prop("stelle").grp(1));
    ASSERT_EQ(PropRoom::count(stars), 80u);
    for (std::size_t i = 0; i < 80; ++i) {
      const auto& star = PropRoom::child(stars, i);
      EXPECT_GE(star.fill.color.b, 0.75f);
      EXPECT_LE(star.fill.color.b, 1.0f);
      lowest = std::min(lowest, star.fill.color.b);
      EXPECT_EQ(star.y < 0, i % 2 == 0);  // star 1 (odd) above, star 2 below, ...
    }
  }
  EXPECT_LT(lowest, 1.0f);
}

TEST(AmbientProps, TreeLeavesStillAtIntensityZeroButTheGrassSways) {
  for (double intensity : {-1.0, 0.0}) {
    PropRoom r;
    auto row = prop("albero").grp(1).seq("1");
    if (intensity >= 0) row.extra("intensity", intensity);
    auto tree = r.build(row);
    // Six blades (the trunk image is 180 wide), sent behind the four tree images.
    ASSERT_EQ(PropRoom::count(tree), 10u);
    EXPECT_EQ(PropRoom::child(tree, 6).vars["fileName"], "lib/img/oggetti/albero/A1.png");
    for (std::size_t i = 0; i < 6; ++i)
      EXPECT_EQ(r.t.engine.transitions.liveFor(&PropRoom::child(tree, i)), 1u);
    const bool still = intensity == 0;
    for (std::size_t i = 7; i < 10; ++i) EXPECT_EQ(PropRoom::child(tree, i).effect.empty(), still);
    EXPECT_FLOAT_EQ(r.lastRow().intensity, still ? 0.0f : 0.008f);
  }
}

TEST(AmbientProps, FloorFollowsTheCameraUnlessPaused) {
  PropRoom r;
  auto floor = r.build(prop("pavimento").grp(1).extra("fileName", "lib/img/scenes/pavimento.png"));
  EXPECT_FLOAT_EQ(floor->xScale, 1.5f);
  r.layer->x = -60;
  r.layer->y = 4;
  r.frames(1);
  EXPECT_FLOAT_EQ(floor->corners.x2, -30);
  EXPECT_FLOAT_EQ(floor->corners.y2, 54);
  EXPECT_FLOAT_EQ(floor->corners.x3, 70);
  EXPECT_FLOAT_EQ(floor->corners.x1, 0);
  floor->vars["isPaused"] = true;
  r.layer->x = -200;
  r.frames(3);
  EXPECT_FLOAT_EQ(floor->corners.x2, -30);
}

TEST(AmbientProps, SmallPropsBuildTheirParts) {
  PropRoom r;
  auto lantern = r.build(prop("lanternona").at(5, 6).grp(1));
  ASSERT_EQ(PropRoom::count(lantern), 2u);
  EXPECT_EQ(r.t.engine.transitions.liveFor(&PropRoom::child(lantern, 0)), 0u);
  EXPECT_EQ(r.t.engine.transitions.liveFor(&PropRoom::child(lantern, 1)), 1u);

  auto hearts = r.build(prop("cuoricini").grp(1));
  ASSERT_EQ(PropRoom::count(hearts), 3u);
  r.runFor(700);
  const float risen = PropRoom::child(hearts, 0).y;
  EXPECT_LT(risen, 10);
  r.runFor(200);  // the first heart's 800 ms rise starts again from the bottom
  EXPECT_GT(PropRoom::child(hearts, 0).y, risen);

  auto patch = r.build(prop("burn").at(1, 2).grp(1));
  EXPECT_FLOAT_EQ(patch->width, 500);
  EXPECT_FLOAT_EQ(patch->height, 240);
  EXPECT_EQ(patch->effect, vg::kBurnEffect);
  EXPECT_FLOAT_EQ(patch->effectParams.at("duration"), 5);
}

// Each per-frame step holds its object weakly and does nothing once the object left the room,
// even while something else still holds it.
TEST(AmbientProps, StepsStopWithTheirObject) {
  PropRoom r;
  auto floor = r.build(prop("pavimento").grp(1).extra("fileName", "lib/img/scenes/pavimento.png"));
  auto rays = r.build(prop("raggiLuce").grp(1));
  auto swarm = r.build(prop("moschini").grp(1));
  r.frames(2);
  for (const auto& o : {floor, rays, swarm}) o->removeSelf();
  const float turned = swarm->rotation;
  r.layer->x = -100;
  r.frames(10);
  EXPECT_FLOAT_EQ(swarm->rotation, turned);
  EXPECT_FLOAT_EQ(floor->corners.x2, 0);
  EXPECT_FLOAT_EQ(PropRoom::child(rays, 0).corners.x2, 0);
  // Once nothing holds them the steps still run, harmlessly.
  std::weak_ptr<eng::DisplayObject> gone = swarm;
  swarm.reset();
  floor.reset();
  rays.reset();
  r.frames(2);
  EXPECT_TRUE(gone.expired());
}

}  // namespace
