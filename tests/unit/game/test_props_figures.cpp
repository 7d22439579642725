// Animated figures: the golem's parts and poses (and that poses never stack), the captain, the sea
// monster's attack.
#include <gtest/gtest.h>

#include <cmath>

#include "game/runtime/props/figures.hpp"
#include "support/prop_room.hpp"

namespace {

using namespace vg::rows;
using vgtest::PropRoom;

struct GolemRoom : PropRoom {
  std::shared_ptr<vg::Golem> golem =
      std::dynamic_pointer_cast<vg::Golem>(build(prop("golem").at(50, 100).grp(1)));
  std::size_t tweensOn(const eng::ObjPtr& o) const { return t.engine.transitions.liveFor(o.get()); }
};

TEST(FigureProps, GolemIsBuiltFromItsPartsInOrder) {
  GolemRoom r;
  auto& g = *r.golem;
  ASSERT_EQ(g.numChildren(), 6u);
  EXPECT_EQ(g.child(0), g.braccioD);
  EXPECT_EQ(g.child(2), g.busto);
  EXPECT_EQ(g.child(5), g.braccioS);
  EXPECT_FLOAT_EQ(g.braccioDownD->y, 33);
  EXPECT_FLOAT_EQ(g.braccioDownD->anchorY, 0);
  EXPECT_FLOAT_EQ(g.braccioD->anchorY, 0.2f);
  EXPECT_FLOAT_EQ(g.braccioS->anchorY, 0);
  EXPECT_EQ(g.gambaUpS->vars["fileName"], "lib/img/scenes/tessmora/golem/gambaUpD.png");
  EXPECT_EQ(g.testa->currSeq(), "sveglio");
  for (const char* op : {"ferma", "stay", "lay", "alzati", "svegliati", "walk", "run", "attacca", "attacca2"})
    EXPECT_TRUE(g.hasMethod(op)) << op;
}

TEST(FigureProps, GolemPoseStartsAfterItsPartsCameBackToRest) {
  GolemRoom r;
  auto& g = *r.golem;
  g.walk();
  r.runFor(1500);
  EXPECT_NE(g.gambaD->rotation, 0);
  g.stay();
  r.runFor(220);  // back at rest, the new pose not yet begun
  EXPECT_NEAR(g.gambaD->rotation, 0, 1e-4);
  EXPECT_NEAR(g.gambaD->x, -10, 1e-4);
  EXPECT_NEAR(g.x, 50, 1e-4);
  r.runFor(1300);
  EXPECT_GT(g.testa->rotation, 0);  // stay swings the head towards 5
  bool called = false;
  g.call("ferma", eng::Json::array(), [&] { called = true; });
  r.runFor(200);
  EXPECT_FALSE(called);
  r.runFor(70);
  EXPECT_TRUE(called);
}

// A second pose asked for within 250 ms replaces the first instead of running on top of it.
TEST(FigureProps, GolemSecondPoseWithinAQuarterSecondCancelsThePending) {
  GolemRoom r;
  auto& g = *r.golem;
  g.walk();
  r.runFor(100);
  g.run();
  r.runFor(400);
  // run's head swing (rotation and y): two tweens; walk's would make four.
  EXPECT_EQ(r.tweensOn(g.testa), 2u);
  EXPECT_EQ(r.tweensOn(r.golem), 2u);
}

TEST(FigureProps, GolemPoseCancelsAWakingStillUnderWay) {
  GolemRoom r;
  auto& g = *r.golem;
  g.lay();
  r.runFor(300);
  EXPECT_FLOAT_EQ(g.rotation, 90);
  EXPECT_EQ(g.testa->currSeq(), "dormi");
  g.svegliati();
  r.runFor(600);
  EXPECT_NEAR(g.braccioS->rotation, -90, 1e-3);
  g.stay();
  r.runFor(9000);  // the waking's head, torso and getting up would all have come by now
  EXPECT_EQ(g.testa->currSeq(), "dormi");
  EXPECT_LE(std::abs(g.rotation), 1.01f);  // only stay's sway, not the 60 degrees of getting up
}

TEST(FigureProps, GolemWakesUpAndGetsUp) {
  GolemRoom r;
  auto& g = *r.golem;
  g.svegliati();
  r.runFor(3100);
  EXPECT_EQ(g.testa->currSeq(), "svegliati");
  r.runFor(1000);  // the waking sequence ended: awake again
  EXPECT_EQ(g.testa->currSeq(), "sveglio");
  r.runFor(8000);
  EXPECT_NEAR(g.rotation, 60, 1e-3);
  EXPECT_NEAR(g.braccioD->rotation, 60, 1e-3);
}

TEST(FigureProps, GolemKeepsTheRaisedArmAnchorAfterTheSecondAttack) {
  GolemRoom r;
  auto& g = *r.golem;
  g.attacca2();
  r.runFor(2000);
  EXPECT_FLOAT_EQ(g.braccioD->anchorY, 0);
  g.stay();
  r.runFor(1000);
  EXPECT_FLOAT_EQ(g.braccioD->anchorY, 0);
  g.attacca();
  r.runFor(1700);  // the arm's 1500 ms raise is over: it comes down to 0
  r.runFor(300);
  EXPECT_NEAR(g.braccioD->rotation, 0, 1e-3);
}

TEST(FigureProps, CaptainStandsAroundTheScreenCentreAndBreathes) {
  PropRoom r;
  auto cap = std::dynamic_pointer_cast<vg::Capitano>(r.build(prop("capitano").at(10, 0).grp(1)));
  ASSERT_TRUE(cap);
  const auto& m = r.t.engine.display.metrics;
  EXPECT_FLOAT_EQ(cap->x, 10);
  EXPECT_FLOAT_EQ(cap->gambaS->x, m.centerX() + 100);
  EXPECT_FLOAT_EQ(cap->gambaS->xScale, -1);
  EXPECT_FLOAT_EQ(cap->testa->y, m.centerY() + 30);
  EXPECT_EQ(cap->child(0), cap->mantello);
  r.runFor(1500);
  EXPECT_NEAR(cap->testa->rotation, 1, 0.05);
  EXPECT_GT(cap->busto->xScale, 1.02f);
}

TEST(FigureProps, SeaMonsterAttacksWithAndWithoutAVictim) {
  for (bool withVictim : {false, true}) {
    PropRoom r;
    const float cy = r.t.engine.display.metrics.centerY();
    auto sc = std::dynamic_pointer_cast<vg::Scilla>(r.build(prop("scilla").at(70, 999).grp(1)));
    ASSERT_TRUE(sc);
    EXPECT_FLOAT_EQ(sc->y, cy - 250);
    EXPECT_FLOAT_EQ(sc->part1->rotation, -45);  // built open
    EXPECT_EQ(sc->bloodFx->state(), "stopped");
    std::shared_ptr<vg::SmartSprite> victim;
    if (withVictim) {
      victim = r.t.game.imgLoader.newSmartSprite("monsterRagno.png", "stay", r.layer.get());
      sc->victim = victim;
    }
    sc->attack();
    if (withVictim) {
      EXPECT_EQ(victim->currSeq(), "fear");
    }
    r.runFor(300);  // down and closed
    EXPECT_FLOAT_EQ(sc->y, cy - 50);
    EXPECT_NEAR(sc->part1->rotation, 0, 1e-3);
    if (withVictim) {
      EXPECT_EQ(victim->parent(), sc.get());
      EXPECT_EQ(victim->currSeq(), "die");
      EXPECT_EQ(sc->bloodFx->state(), "playing");
    }
    r.runFor(720);  // just past 1000 ms after the attack
    if (withVictim) {
      EXPECT_GT(sc->y, cy - 250 + 1);  // still on the way up
      r.runFor(550);
    }
    EXPECT_FLOAT_EQ(sc->y, cy - 250);
    EXPECT_FALSE(sc->victim);
    if (withVictim) {
      EXPECT_FLOAT_EQ(victim->alpha, 0);
    }
  }
}

}  // namespace
