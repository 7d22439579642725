// Followers: speed to sequence, arrival, turning first, the edge guard, re-arming and pausing,
// callbacks that change the followers or end the room mid-step; ghost spots and stairs.
#include <gtest/gtest.h>

#include <string>

#include "support/walk_room.hpp"

namespace {

struct BehavioursTest : ::testing::Test, vgtest::WalkRoom {
  vg::Behaviours& bh = t.game.behaviours;
  void SetUp() override {
    ASSERT_TRUE(room);
    ASSERT_TRUE(c);
    redoz->x = 100;
  }
  std::shared_ptr<vg::SmartSprite> npc(const std::string& id, float x) {
    return t.game.personaggi.createNPC(id, "chrOste.png", layer(), x, 180);
  }
  float limit(const char* id) const { return room->obj(id)->x; }
};

TEST_F(BehavioursTest, SpeedPicksTheSequence) {
  struct Case {
    std::optional<double> speed;
    const char* seq;
    float perFrame;
  } cases[] = {{4, "run", 4}, {1, "walk", 1}, {1.5, "walk", 1.5f}, {2, "walk", 2}, {std::nullopt, "walk", 2}};
  for (const auto& k : cases) {
    redoz->x = 100;
    auto goal = marker("goal", 300);
    bh.moveTo(redoz, goal, k.speed);
    frames(1);
    const float x = redoz->x;
    frames(1);
    EXPECT_EQ(c->currSeq(), k.seq) << k.perFrame;
    EXPECT_FLOAT_EQ(redoz->x - x, k.perFrame);
    bh.resetFollow(redoz);
    goal->removeSelf();
  }
}

TEST_F(BehavioursTest, ArrivesWithinTenPixelsStandsAndCallsBackOnce) {
  auto goal = marker("goal", 150);
  int calls = 0;
  bh.moveTo(redoz, goal, 2, [&] { ++calls; });
  frames(40);
  EXPECT_EQ(calls, 1);
  EXPECT_GT(redoz->x, 140);
  EXPECT_LT(redoz->x, 150);
  EXPECT_EQ(c->currSeq(), "stay");
  EXPECT_FALSE(bh.hasFollowTarget(redoz.get()));
  EXPECT_FALSE(bh.isActive(redoz.get()));  // the entry stays, inactive
  // With a shift the goal is beside the target.
  bh.moveTo(
      redoz, goal, 2, [&] { ++calls; }, -100);
  frames(90);  // it turns first
  EXPECT_EQ(calls, 2);
  EXPECT_NEAR(redoz->x, 50, 10);
}

TEST_F(BehavioursTest, TurnsBeforeWalkingAway) {
  auto oste = npc("Oste", 200);
  ASSERT_GT(oste->xScale, 0);
  auto goal = marker("goal", 50);
  bh.moveTo(oste, goal, 2);
  frames(1);
  EXPECT_EQ(vg::character(oste.get())->currSeq(), "turn");
  EXPECT_FLOAT_EQ(oste->x, 200);
  frames(15);
  EXPECT_FLOAT_EQ(oste->x, 200);  // still turning
  frames(10);
  EXPECT_LT(oste->xScale, 0);
  EXPECT_LT(oste->x, 200);
}

TEST_F(BehavioursTest, EdgeGuardStopsAFollowerAtAnExit) {
  const float rx = limit("limitR");
  auto target = marker("target", rx - 20);
  // Backing off from its target towards the exit: stopped within a quarter margin of it.
  redoz->x = rx - 8;
  int arrived = 0;
  vg::FollowOptions o;
  o.margin = 40;
  o.moveToCallBack = [&] { ++arrived; };
  bh.follow(redoz, target, o);
  frames(1);
  EXPECT_FLOAT_EQ(redoz->x, rx - 8);
  EXPECT_EQ(arrived, 1);
  redoz->x = rx - 15;
  frames(1);
  EXPECT_FLOAT_EQ(redoz->x, rx - 13);  // backs off, still 13 px from the exit
  // A walk-out whose goal lies beyond the exit is not stopped there.
  bh.moveTo(redoz, room->obj("limitR"), 2, {}, 100);
  frames(30);
  EXPECT_GT(redoz->x, rx + 20);
}

TEST_F(BehavioursTest, MoveToUnpausesAPausedFollower) {
  auto goal = marker("goal", 300);
  bh.moveTo(redoz, goal, 1);
  c->pauseFollower();
  frames(3);
  EXPECT_FLOAT_EQ(redoz->x, 100);
  bh.moveTo(redoz, goal, 1);
  frames(3);
  EXPECT_FLOAT_EQ(redoz->x, 103);
}

TEST_F(BehavioursTest, PatrolTurnsAtEachEndWithoutResting) {
  auto oste = npc("Oste", 100);
  auto a = marker("a", 60), b = marker("b", 160);
  bh.giraInTondo(oste, a, b, 2);
  float maxX = 0, minAfter = 1000;
  for (int i = 0; i < 200; ++i) {
    frames(1);
    maxX = std::max(maxX, oste->x);
    if (maxX > 145) minAfter = std::min(minAfter, oste->x);
  }
  EXPECT_GT(maxX, 145);
  EXPECT_LT(minAfter, 75);  // came back towards a
  EXPECT_TRUE(bh.isActive(oste.get()));
  bh.resetFollow(oste);
  const float x = oste->x;
  frames(10);
  EXPECT_FLOAT_EQ(oste->x, x);
}

TEST_F(BehavioursTest, CallbacksMayChangeFollowersOrEndTheRoomMidStep) {
  auto a = npc("a", 100), b = npc("b", 100), late = npc("c", 100);
  auto goal = marker("goal", 104);
  auto far = marker("far", 400);
  int lateSteps = 0;
  // a arrives first (keys in order) and stops b, starts c, then re-arms itself.
  bh.moveTo(a, goal, 1, [&] {
    bh.resetFollow(b);
    bh.moveTo(late, far, 1, {}, std::nullopt, [&] { ++lateSteps; });
    bh.moveTo(a, far, 1);
  });
  bh.moveTo(b, far, 1);
  frames(1);
  EXPECT_EQ(lateSteps, 0);  // registered during the pass: it steps from the next one
  const float bx = b->x;
  frames(1);
  EXPECT_EQ(lateSteps, 1);
  EXPECT_FLOAT_EQ(b->x, bx);
  EXPECT_TRUE(bh.isActive(a.get()));
  // A callback that ends the room stops the pass; the rest never steps in a dead room.
  auto d = npc("d", 100), e = npc("e", 100);
  bool ended = false;
  bh.moveTo(d, goal, 1, [&] {
    ended = true;
    t.engine.scenes.removeScene(vg::kGameSceneName);
  });
  bh.moveTo(e, far, 1);
  const float ex = e->x;
  frames(1);
  EXPECT_TRUE(ended);
  EXPECT_FLOAT_EQ(e->x, ex);
  EXPECT_FALSE(t.game.baseSceneHelper.room());
  EXPECT_TRUE(errors.empty());
  frames(3);
}

TEST_F(BehavioursTest, GhostSpotAlphaFollowsTheMirror) {
  auto mirror = marker("specchio", 100);
  room->specialItem = mirror;
  auto ghost = marker("ghost", 300);
  int shown = 0, hidden = 0;
  vg::setHook(*ghost, "onFantasmaVisible", [&] { ++shown; });
  vg::setHook(*ghost, "onFantasmaHiding", [&] { ++hidden; });
  redoz->x = -100;  // far from the spot
  bh.fantasmaSpot(ghost);
  struct Case {
    float distance;
    float alpha;
  } cases[] = {{0, 100.0f / 150}, {32.5f, 0.45f}, {85, 0.1f}, {100, 0}, {140, 0}};
  for (const auto& k : cases) {
    mirror->x = ghost->x - k.distance;
    frames(1);
    EXPECT_NEAR(ghost->alpha, k.alpha, 1e-4) << k.distance;
  }
  EXPECT_GE(shown, 1);
  EXPECT_TRUE(hidden >= 1);
  mirror->x = ghost->x;
  mirror->isVisible = false;
  frames(1);
  EXPECT_FLOAT_EQ(ghost->alpha, 0);
}

TEST_F(BehavioursTest, GhostSpotHoldsRedozCloseByUntilItsSlideEnds) {
  auto mirror = marker("specchio", 300);
  room->specialItem = mirror;
  auto ghost = marker("ghost", 300);
  int shown = 0;
  eng::ObjWeak gw = ghost;
  vg::setHook(*ghost, "onFantasmaVisible", [&shown, gw] {
    ++shown;
    if (auto g = gw.lock()) g->methods.erase("onFantasmaVisible");  // rooms reveal once
  });
  redoz->x = 310;
  bh.fantasmaSpot(ghost);
  const auto particles = vg::objExt(ghost)->effect.lock();  // where a room that moves the spot finds them
  ASSERT_TRUE(particles);
  EXPECT_FLOAT_EQ(particles->x, 300);
  frames(1);
  EXPECT_TRUE(bh.isFantasmaVisible);
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(t.game.joystick.paused);
  EXPECT_TRUE(t.game.walker.paused);
  t.engine.runFor(700);
  EXPECT_EQ(shown, 1);
  EXPECT_FLOAT_EQ(ghost->x, 330);
  EXPECT_FLOAT_EQ(particles->x, 330);
  EXPECT_FALSE(t.game.joystick.paused);
  EXPECT_FALSE(t.game.walker.paused);
  frames(5);
  EXPECT_EQ(shown, 1);
}

// The reveal is decided by the distance: at 32.5 px the opacity is a hair under 0.45 in floats,
// which once left the rim of the rule unrevealed.
TEST_F(BehavioursTest, GhostSpotRevealsWithin32AndAHalfPixels) {
  struct Case {
    float distance;
    bool revealed;
  } cases[] = {{32.5f, true}, {33, false}, {25, true}, {-32.5f, true}, {-33, false}};
  for (const auto& k : cases) {
    auto mirror = marker("specchio", 100);
    room->specialItem = mirror;
    auto ghost = marker("ghost", 300);
    int shown = 0;
    vg::setHook(*ghost, "onFantasmaVisible", [&] { ++shown; });
    redoz->x = -100;
    bh.isFantasmaVisible = false;
    bh.fantasmaSpot(ghost);
    mirror->x = ghost->x - k.distance;
    frames(1);
    EXPECT_EQ(shown > 0, k.revealed) << k.distance;
    ghost->call("fadeOut");
    mirror->removeSelf();
  }
}

// A reveal hook that starts a cinematic keeps the player still after the ghost's slide.
TEST_F(BehavioursTest, GhostSpotSlideLeavesTheHooksCinematicStanding) {
  auto mirror = marker("specchio", 300);
  room->specialItem = mirror;
  auto ghost = marker("ghost", 300);
  eng::ObjWeak gw = ghost;
  vg::setHook(*ghost, "onFantasmaVisible", [this, gw] {
    if (auto g = gw.lock()) g->methods.erase("onFantasmaVisible");
    room->startCinematicAndPause();
  });
  redoz->x = 310;
  bh.fantasmaSpot(ghost);
  frames(1);
  t.engine.runFor(700);
  EXPECT_TRUE(room->isInCinematic());
  EXPECT_TRUE(t.game.joystick.paused);
  key(eng::KeyPhase::Down, "d");
  const float x = redoz->x;
  frames(30);
  EXPECT_FLOAT_EQ(redoz->x, x);
  key(eng::KeyPhase::Up, "d");
  room->endCinematicAndResume();
  EXPECT_FALSE(t.game.joystick.paused);
}

TEST_F(BehavioursTest, StairsSinkTowardsTheEdges) {
  bh.setScala(true, true, true);
  const float lx = limit("limitL"), rx = limit("limitR");
  struct Case {
    float x;
    float y;
  } cases[] = {{lx, 230}, {lx + 75, 205}, {lx + 150, 180}, {(lx + rx) / 2, 180}, {rx - 75, 205}, {rx, 230}};
  for (const auto& k : cases) {
    redoz->x = k.x;
    frames(1);
    EXPECT_FLOAT_EQ(redoz->y, k.y) << k.x - lx;
  }
}

TEST_F(BehavioursTest, WalkInStartsOutsideTheSpan) {
  bool arrived = false;
  bh.walkIn(
      redoz, "L", 3, [&] { arrived = true; }, 200);
  EXPECT_FLOAT_EQ(redoz->x, layer().minX - 50);
  frames(1);
  EXPECT_EQ(c->currSeq(), "run");
  frames(200);
  EXPECT_TRUE(arrived);
  EXPECT_NEAR(redoz->x, 200, 10);
}

}  // namespace
