// The beach played headless from saved games: the seagull's trade for the crab's old shell, the
// bottle and the feather, the long look given once, and the edges.
#include <gtest/gtest.h>

#include "support/shore_game.hpp"

namespace {

using eng::Json;
constexpr int kScogliera = 12, kSpiaggia = 13, kSpiaggia2 = 14;

struct Spiaggia : ::testing::Test {
  std::unique_ptr<vgtest::ShoreGame> g;
  void start(const Json& saved, int from = kSpiaggia2) {
    g = std::make_unique<vgtest::ShoreGame>(saved, kSpiaggia, from);
    g->runMs(4000);
    ASSERT_EQ(g->t.game.gameProgress.currentSceneIdx(), kSpiaggia);
  }
};

TEST_F(Spiaggia, TheShellDrivesTheSeagullOffTheBottle) {
  start({{"allItems", {{"conchiglia", 1}, {"retino", 1}}}});
  EXPECT_FALSE(g->ext("bottigliaVuota").onView);  // no hotspot while the seagull sits on it
  // A wrong item is answered and kept.
  EXPECT_FALSE(g->use("retino", "gabbiano"));
  EXPECT_TRUE(g->t.game.inventory.item("retino")->held());

  ASSERT_TRUE(g->use("conchiglia", "gabbiano"));
  EXPECT_EQ(g->progress()["bottigliaGabbianoDone"], 1);
  EXPECT_EQ(g->progress()["sceneVars"]["13#gabbiano"], 1);
  EXPECT_FALSE(g->t.game.inventory.item("conchiglia")->held());
  g->runMs(6000);
  EXPECT_FALSE(g->obj("gabbiano")->isVisible);
  ASSERT_TRUE(g->ext("bottigliaVuota").onView);
  EXPECT_TRUE(g->ext("bottigliaVuota").onView->pickable);
  EXPECT_TRUE(g->ext("bottigliaVuota").isLowPty);
  g->ext("bottigliaVuota").addToInventory(false);

  g->leaveBy("limitR");
  auto s = g->saved();
  EXPECT_EQ(s["bottigliaGabbianoDone"], 1);
  EXPECT_EQ(s["interactiveObjects"]["13#gabbiano"], 1);
  EXPECT_EQ(g->heldCount("bottigliaVuota"), 1);
  EXPECT_EQ(g->heldCount("conchiglia"), 0);

  // Back again: the seagull is gone and the bottle taken.
  g->leaveBy("limitL");
  ASSERT_EQ(g->t.game.gameProgress.currentSceneIdx(), kSpiaggia);
  EXPECT_FALSE(g->obj("gabbiano")->isVisible);
  EXPECT_FALSE(g->obj("bottigliaVuota")->isVisible);
}

TEST_F(Spiaggia, TheSeagullGoneEarlierLeavesTheBottleFree) {
  start({{"sceneVars", {{"13#gabbiano", 1}}}, {"interactiveObjects", {{"13#gabbiano", 1}}}});
  EXPECT_FALSE(g->obj("gabbiano")->isVisible);
  EXPECT_TRUE(g->ext("gabbiano").onView->done);
  EXPECT_TRUE(g->ext("bottigliaVuota").onView->pickable);
}

TEST_F(Spiaggia, TheLongLookIsGivenOncePerGame) {
  start({});
  g->ext("gabbiano").onView->action();
  EXPECT_EQ(g->progress()["gabbianoOcchiWatched"], 1);
  g->leaveBy("limitR");
  EXPECT_EQ(g->saved()["gabbianoOcchiWatched"], 1);
}

TEST_F(Spiaggia, TheFeatherIsPickedUp) {
  start({});
  g->ext("penna").addToInventory(false);
  g->leaveBy("limitR");
  EXPECT_EQ(g->heldCount("penna"), 1);
  EXPECT_EQ(g->saved()["takenItems"]["13#penna"], true);
}

TEST_F(Spiaggia, TheEdgesLeadToTheCliffAndTheBeachBelowTheLighthouse) {
  struct Case {
    int from;
    bool fromLeft;
  };
  for (const Case& c : {Case{kScogliera, true}, Case{kSpiaggia2, false}}) {
    SCOPED_TRACE(c.from);
    start({}, c.from);
    EXPECT_EQ(g->room()->currentCharacter->x < g->cx(), c.fromLeft);
    EXPECT_EQ(g->ext("limitL").onView->changeSceneToIdx, kScogliera);
    EXPECT_EQ(g->ext("limitR").onView->changeSceneToIdx, kSpiaggia2);
  }
  // Through the right edge into the beach below the lighthouse, entering on its left.
  g->leaveBy("limitR");
  EXPECT_EQ(g->saved()["currentSceneIdx"], kSpiaggia2);
  g->runMs(4000);
  EXPECT_LT(g->room()->currentCharacter->x, g->cx());
}

}  // namespace
