// Patrolling monsters: the catch zone as it stands, its silencing flags, and one check per call.
#include <gtest/gtest.h>

#include "support/walk_room.hpp"

namespace {

TEST(MonstersCatchZone, Table) {
  struct Case {
    float facing;
    double offset;  // player x minus monster x
    bool caught;
  } cases[] = {
      {1, -29, true},   {1, -30, false},  {1, -31, false},  {1, 0, true},    {1, 59, true},
      {1, 60, false},   {-1, -29, false}, {-1, -30, false}, {-1, -31, true}, {-1, -59, true},
      {-1, -60, false}, {-1, 0, false},   {-1, 10, false},  {-1, 59, false},
  };
  for (const auto& k : cases)
    EXPECT_EQ(vg::Mostri::inCatchZone(500, 500 + k.offset, k.facing), k.caught)
        << k.facing << " " << k.offset;
}

struct MonstersRoom : ::testing::Test, vgtest::WalkRoom {
  std::shared_ptr<vg::SmartSprite> guard;
  vg::Character* g = nullptr;
  int attacks = 0;
  void SetUp() override {
    ASSERT_TRUE(room && c);
    guard = t.game.personaggi.createNPC("Guardia", "chrGuardia.png", layer(), 300, 180);
    g = vg::character(guard.get());
    g->afterAttack = [this] { ++attacks; };
  }
};

TEST_F(MonstersRoom, CatchesOnEveryFrameUnlessSilenced) {
  auto a = marker("a", 280), b = marker("b", 320);
  t.game.mostri.giraInTondo(*room, guard, a, b, 1);
  EXPECT_FLOAT_EQ(g->collisionMargin, 60);
  redoz->x = 100;  // far away
  frames(3);
  EXPECT_EQ(attacks, 0);
  redoz->x = guard->x + 20;  // in front of a right-facing guard
  frames(3);
  EXPECT_EQ(attacks, 3);
  c->isSafe = true;
  frames(3);
  EXPECT_EQ(attacks, 3);
  c->isSafe = false;
  g->stopped = true;
  frames(2);
  EXPECT_EQ(attacks, 3);
  g->stopped = false;
  room->decl.isGameOver = true;
  frames(2);
  EXPECT_EQ(attacks, 3);
  room->decl.isGameOver = false;
  g->isBeccatore = true;
  redoz->x = guard->x + 20;
  frames(1);
  EXPECT_EQ(attacks, 4);
  EXPECT_TRUE(c->beccato);
}

TEST_F(MonstersRoom, TwoCallsAddTwoChecks) {
  auto a = marker("a", 100), b = marker("b", 500);
  t.game.mostri.giraInTondo(*room, guard, a, b, 1);
  t.game.mostri.giraInTondo(*room, guard, a, b, 1);
  frames(1);
  redoz->x = guard->x + 10;
  frames(1);
  EXPECT_EQ(attacks, 2);
}

TEST_F(MonstersRoom, TheZoneTurnsWithThePatrol) {
  auto a = marker("a", 200), b = marker("b", 330);
  t.game.mostri.giraInTondo(*room, guard, a, b, 2);
  // Walk to b, turn there, head back to a: the zone flips when xScale does.
  bool sawLeft = false;
  for (int i = 0; i < 120 && !sawLeft; ++i) {
    frames(1);
    sawLeft = guard->xScale < 0;
  }
  ASSERT_TRUE(sawLeft);
  attacks = 0;
  redoz->x = guard->x + 10;  // behind a left-facing guard: safe
  frames(1);
  EXPECT_EQ(attacks, 0);
  redoz->x = guard->x - 45;  // in its band ahead
  frames(1);
  EXPECT_EQ(attacks, 1);
}

}  // namespace
