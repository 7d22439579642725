// The lighthouse shore played headless from saved games: the net on the hanging shell, the pick-up
// after the cast, the crab's swap, the crab's beat, the ghost's one apparition and the edges.
#include <gtest/gtest.h>

#include "game/foundation/smart_sprite.hpp"
#include "support/shore_game.hpp"

namespace {

using eng::Json;
constexpr int kSpiaggia2 = 14, kFaro = 15, kPorto = 16;

struct Faro : ::testing::Test {
  std::unique_ptr<vgtest::ShoreGame> g;
  void start(const Json& saved, int from = kSpiaggia2) {
    g = std::make_unique<vgtest::ShoreGame>(saved, kFaro, from);
    g->runMs(4000);  // the walk-in
    ASSERT_EQ(g->t.game.gameProgress.currentSceneIdx(), kFaro);
  }
  bool shellPickable() { return g->ext("conchigliaGialla").onView->pickable; }
  vg::SmartSprite* crab() { return dynamic_cast<vg::SmartSprite*>(g->obj("paguro").get()); }
};

TEST_F(Faro, FirstVisitLeavesTheShellHangingUntilTheNetHitsIt) {
  start({{"allItems", {{"retino", 1}}}});
  // Setting the room up never knocks the shell down by itself.
  EXPECT_TRUE(g->progress()["conchigliaGiu"].is_null());
  auto& shell = g->ext("conchigliaGialla");
  EXPECT_FALSE(shellPickable());
  EXPECT_EQ(shell.onView->descr, 1006000);
  EXPECT_TRUE(shell.onWrongItemNoDescr);
  EXPECT_LT(g->obj("conchigliaGialla")->y, g->ground() - 100);

  // The net: it is no error, the shell is knocked down at once and falls after the cast.
  EXPECT_FALSE(g->use("retino", "conchigliaGialla"));
  EXPECT_EQ(g->progress()["conchigliaGiu"], 1);
  EXPECT_TRUE(g->room()->decl.skipErrorCount);
  g->runMs(5000);
  EXPECT_EQ(g->progress()["conchigliaGiu"], 2);
  EXPECT_TRUE(shellPickable());
  EXPECT_FLOAT_EQ(g->obj("conchigliaGialla")->y, g->ground());
  EXPECT_TRUE(g->t.game.inventory.item("retino")->held());

  // Picked up on this visit; the save after the next room change holds it and the net.
  g->ext("conchigliaGialla").addToInventory(false);
  g->leaveBy("limitL");
  auto s = g->saved();
  EXPECT_EQ(s["currentSceneIdx"], kSpiaggia2);
  EXPECT_EQ(s["conchigliaGiu"], 2);
  EXPECT_EQ(g->heldCount("conchigliaGialla"), 1);
  EXPECT_EQ(g->heldCount("retino"), 1);
  EXPECT_EQ(s["takenItems"]["15#conchigliaGialla"], true);

  // Back again: the shell is neither in the net nor on the ground.
  g->leaveBy("limitR");
  ASSERT_EQ(g->t.game.gameProgress.currentSceneIdx(), kFaro);
  EXPECT_FALSE(g->obj("conchigliaGialla")->isVisible);
}

TEST_F(Faro, AWrongItemOnTheHangingShellChangesNothing) {
  start({{"allItems", {{"seppia", 1}}}});
  EXPECT_FALSE(g->use("seppia", "conchigliaGialla"));
  g->runMs(3000);
  EXPECT_TRUE(g->progress()["conchigliaGiu"].is_null());
  EXPECT_FALSE(g->room()->decl.skipErrorCount);
  EXPECT_FALSE(shellPickable());
  EXPECT_TRUE(g->t.game.inventory.item("seppia")->held());
}

TEST_F(Faro, TheShellCastDownEarlierLiesOnTheGroundOnTheNextVisit) {
  start({{"allItems", {{"retino", 1}}}});
  g->use("retino", "conchigliaGialla");
  g->runMs(5000);
  g->leaveBy("limitL");
  EXPECT_EQ(g->saved()["conchigliaGiu"], 2);
  g->leaveBy("limitR");
  ASSERT_EQ(g->t.game.gameProgress.currentSceneIdx(), kFaro);
  // At once on the ground, no second fall.
  EXPECT_FLOAT_EQ(g->obj("conchigliaGialla")->y, g->ground());
  EXPECT_TRUE(shellPickable());
  g->ext("conchigliaGialla").addToInventory(false);
  EXPECT_TRUE(g->t.game.inventory.item("conchigliaGialla")->held());
}

TEST_F(Faro, TheCrabSwapsItsShellForTheYellowOne) {
  start({{"conchigliaGiu", 2},
         {"allItems", {{"conchigliaGialla", 1}}},
         {"takenItems", {{"15#conchigliaGialla", true}}}});
  ASSERT_TRUE(g->use("conchigliaGialla", "paguro"));
  EXPECT_EQ(g->progress()["paguroDone"], 1);
  EXPECT_FALSE(g->t.game.inventory.item("conchigliaGialla")->held());
  g->runMs(20000);
  EXPECT_TRUE(g->t.game.inventory.item("conchiglia")->held());
  EXPECT_EQ(crab()->seqFor("walk"), "walk2");
  EXPECT_FALSE(g->obj("conchigliaGialla")->isVisible);

  g->leaveBy("limitL");
  auto s = g->saved();
  EXPECT_EQ(s["paguroDone"], 1);
  EXPECT_EQ(s["interactiveObjects"]["15#paguro"], 1);
  EXPECT_EQ(g->heldCount("conchiglia"), 1);
  EXPECT_EQ(g->heldCount("conchigliaGialla"), 0);

  // Every later visit: the crab wears the yellow shell and is no hotspot.
  g->leaveBy("limitR");
  ASSERT_EQ(g->t.game.gameProgress.currentSceneIdx(), kFaro);
  g->runMs(2000);
  EXPECT_TRUE(g->ext("paguro").onView->done);
  EXPECT_EQ(crab()->currSeq().back(), '2');
  EXPECT_FALSE(g->obj("conchigliaGialla")->isVisible);
}

TEST_F(Faro, TheCrabsBeatRestartsWithoutAddingToTheFrameList) {
  start({});
  auto& room = *g->room();
  const std::size_t frameSteps = room.onFrameT.size();
  for (int i = 0; i < 3; ++i) {
    room.decl.conversationCallback(10134, "");  // the crab stops
    room.decl.conversationCallback(10133, "");  // and walks on
  }
  EXPECT_EQ(room.onFrameT.size(), frameSteps);
  // It keeps patrolling between its markers, both ways.
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 60; ++i) {
    g->runMs(500);
    lo = std::min(lo, g->obj("paguro")->x);
    hi = std::max(hi, g->obj("paguro")->x);
  }
  EXPECT_GT(hi - lo, 150);
  EXPECT_GE(lo, g->cx() - 110);
  EXPECT_LE(hi, g->cx() + 110);
}

TEST_F(Faro, TheGhostIsArmedOnlyOnTheFirstVisit) {
  start({});
  EXPECT_EQ(g->progress()["marinaioFaro"], 1);
  auto& ghost = g->ext("fantasmaMarinaio");
  ASSERT_TRUE(ghost.onPassingBy);
  ghost.onPassingBy();
  EXPECT_FALSE(ghost.onPassingBy);
  EXPECT_FALSE(ghost.onView);
  g->leaveBy("limitL");
  g->leaveBy("limitR");
  EXPECT_FALSE(g->ext("fantasmaMarinaio").onPassingBy);
  EXPECT_FALSE(g->ext("fantasmaMarinaio").onView);
}

TEST_F(Faro, TheEdgesLeadToTheBeachAndTheHarbourAndEntriesComeFromTheirSide) {
  struct Case {
    int from;
    bool fromLeft;
  };
  for (const Case& c : {Case{kSpiaggia2, true}, Case{kPorto, false}}) {
    SCOPED_TRACE(c.from);
    start({}, c.from);
    EXPECT_EQ(g->room()->currentCharacter->x < g->cx(), c.fromLeft);
    EXPECT_EQ(g->ext("limitL").onView->changeSceneToIdx, kSpiaggia2);
    EXPECT_EQ(g->ext("limitR").onView->changeSceneToIdx, kPorto);
    EXPECT_FALSE(g->ext("limitL").onView->done);
    EXPECT_FALSE(g->ext("limitR").onView->done);
  }
}

}  // namespace
