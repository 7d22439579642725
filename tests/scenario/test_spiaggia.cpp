// The beach played headless from saved games: the seagull's trade for the crab's old shell, the
// bottle's pick-up on this visit and a later one, the feather, the long look given once, the music
// and the edges.
#include <gtest/gtest.h>

#include "support/room_run.hpp"

namespace {

using eng::Json;
using Lines = std::vector<long long>;
constexpr int kScogliera = 12, kSpiaggia = 13, kSpiaggia2 = 14;

struct Spiaggia : ::testing::Test {
  std::unique_ptr<vgtest::RoomRun> g;
  void start(const Json& saved, int from = kSpiaggia2) {
    g.reset();
    g = std::make_unique<vgtest::RoomRun>(vgtest::Save(saved).at(kSpiaggia, from));
    g->run({"wait-until input true 10000"});
    ASSERT_EQ(g->sceneIdx(), kSpiaggia);
  }
  void pickUpBottle() { g->pickUp("bottigliaVuota", 10121); }
};

TEST_F(Spiaggia, TheShellDrivesTheSeagullOffTheBottle) {
  start({{"allItems", {{"conchiglia", 1}, {"retino", 1}}}});
  EXPECT_FALSE(g->ext("bottigliaVuota").onView);  // no hotspot while the seagull sits on it
  // A wrong item is answered and kept.
  g->walkTo("gabbiano");
  g->select("retino");
  g->act();
  // The seagull's own answer or, on the coin's other side, the net's.
  const auto said = g->sayAll();
  EXPECT_TRUE(said == (Lines{10067, 10068, 10069}) || said == Lines{102427}) << testing::PrintToString(said);
  EXPECT_TRUE(g->holds("retino"));
  EXPECT_FALSE(g->progress().contains("bottigliaGabbianoDone"));

  // The shell: the throw, the seagull flies off, the bottle is free.
  g->select("conchiglia");
  g->act();
  EXPECT_EQ(g->progress()["bottigliaGabbianoDone"], 1);
  EXPECT_EQ(g->progress()["sceneVars"]["13#gabbiano"], 1);
  EXPECT_EQ(g->sayAll(), (Lines{10070, 10071}));
  EXPECT_FALSE(g->holds("conchiglia"));
  EXPECT_EQ(g->plays("lancia"), 1);
  EXPECT_EQ(g->plays("vola"), 1);
  EXPECT_FALSE(g->obj("gabbiano")->isVisible);
  ASSERT_TRUE(g->ext("bottigliaVuota").onView);
  EXPECT_TRUE(g->ext("bottigliaVuota").onView->pickable);
  EXPECT_TRUE(g->ext("bottigliaVuota").isLowPty);

  pickUpBottle();
  g->leaveBy("limitR", kSpiaggia2);
  auto s = g->saved();
  EXPECT_EQ(s["bottigliaGabbianoDone"], 1);
  EXPECT_EQ(s["interactiveObjects"]["13#gabbiano"], 1);
  g->expectSavedTaken(kSpiaggia, "bottigliaVuota");
  EXPECT_EQ(g->savedCount("conchiglia"), 0);
  EXPECT_EQ(g->savedCount("retino"), 1);

  // Back again: the seagull is gone and the bottle taken.
  g->leaveBy("limitL", kSpiaggia);
  EXPECT_FALSE(g->obj("gabbiano")->isVisible);
  EXPECT_FALSE(g->obj("bottigliaVuota")->isVisible);
}

TEST_F(Spiaggia, TheSeagullGoneEarlierLeavesTheBottleFree) {
  start({{"bottigliaGabbianoDone", 1},
         {"sceneVars", {{"13#gabbiano", 1}}},
         {"interactiveObjects", {{"13#gabbiano", 1}}}});
  EXPECT_FALSE(g->obj("gabbiano")->isVisible);
  EXPECT_TRUE(g->ext("gabbiano").onView->done);
  EXPECT_TRUE(g->ext("bottigliaVuota").onView->pickable);
  pickUpBottle();
  g->leaveBy("limitR", kSpiaggia2);
  g->expectSavedTaken(kSpiaggia, "bottigliaVuota");
}

TEST_F(Spiaggia, TheLongLookIsGivenOncePerGame) {
  start({});
  g->walkTo("gabbiano");
  g->act();
  EXPECT_EQ(g->sayAll(), (Lines{10061, 10062, 10063, 10064, 10065, 10066}));
  EXPECT_EQ(g->progress()["gabbianoOcchiWatched"], 1);
  g->act();
  EXPECT_EQ(g->sayAll(), Lines{10061});
  g->leaveBy("limitR", kSpiaggia2);
  EXPECT_EQ(g->saved()["gabbianoOcchiWatched"], 1);
  // A later visit too.
  g->leaveBy("limitL", kSpiaggia);
  g->walkTo("gabbiano");
  g->act();
  EXPECT_EQ(g->sayAll(), Lines{10061});
}

TEST_F(Spiaggia, TheFeatherIsPickedUp) {
  start({});
  g->pickUp("penna", 103441);
  g->leaveBy("limitR", kSpiaggia2);
  g->expectSavedTaken(kSpiaggia, "penna");
}

TEST_F(Spiaggia, MusicOnlyChangesAfterDinner) {
  struct Case {
    Json saved;
    const char* song;
  };
  for (const Case& c : {Case{{{"canzone", "tribale"}}, "tribale"}, Case{{{"cenato", 1}}, "casualAllegra2"}}) {
    start(c.saved);
    EXPECT_EQ(g->state()["music"], c.song);
  }
  EXPECT_DOUBLE_EQ(*g->room().decl.songVolume, 0.8);
}

TEST_F(Spiaggia, TheEdgesLeadToTheCliffAndTheBeachBelowTheLighthouse) {
  struct Case {
    int from;
    bool fromLeft;
  };
  for (const Case& c : {Case{kScogliera, true}, Case{kSpiaggia2, false}}) {
    SCOPED_TRACE(c.from);
    start({}, c.from);
    g->expectEdges(c.fromLeft, kScogliera, kSpiaggia2);
  }
  // Through the right edge into the beach below the lighthouse, entering on its left.
  g->leaveBy("limitR", kSpiaggia2);
  EXPECT_EQ(g->saved()["currentSceneIdx"], kSpiaggia2);
  EXPECT_LT(g->playerX(), g->cx());
}

}  // namespace
