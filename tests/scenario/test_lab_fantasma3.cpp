// The yarn trick played headless: tied to the bottles and pulled at the crates within 13 s it
// leads to the pier with the yarn gone; waiting out the 13 s tangles Redoz and starts the street
// over with the yarn still held; a second tying and a countdown running out during the pull can
// no longer spoil the success; walking up to the guards restarts the street.
#include <gtest/gtest.h>

#include "support/room_run.hpp"

namespace {

struct YarnStreet {
  vgtest::RoomRun r;
  explicit YarnStreet(vgtest::Save save = vgtest::Save(43, 42).item("gomitolo")) : r(save) {
    r.untilInput();
    EXPECT_EQ(r.state()["room"], "1_tarnholm.citta.labFantasma3");
    r.standAt("bottiglieGuardie");  // passing by the bottles the first time: a line
    r.skipLine(10539);
    r.untilInput();
  }
  void tie() {
    r.useOn("gomitolo", "bottiglieGuardie");
    r.skipLines(10520, 10521);
    r.untilInput();
  }
  // The pull at the crates and the success's lines, each read a second.
  void pull() {
    r.actOn("casseFilo");
    r.skipLines(10540, 10542);
  }
  int wrongUses() { return r.game->gameProgress.intVar("wrongItemsCount", 0); }
};

TEST(LabFantasma3, TiedAndPulledInTimeTheWayToThePierOpens) {
  YarnStreet t;
  auto& r = t.r;
  t.tie();
  EXPECT_EQ(r.obj("gomitolone")->alpha, 1);
  EXPECT_EQ(t.wrongUses(), 0);  // the tying that starts a thread is no wrong use
  t.pull();
  r.skipLine(10543);
  r.untilNextRoom(45, 15000);
  EXPECT_FALSE(r.holds("gomitolo"));
  EXPECT_EQ(r.savedCount("gomitolo"), 0);
  EXPECT_EQ(r.saved()["interactiveObjects"]["43#bottiglieGuardie"], 1);
  EXPECT_EQ(r.saved()["currentSceneIdx"], 45);
}

TEST(LabFantasma3, ThirteenSecondsLateTheTangleRestartsWithTheYarnKept) {
  YarnStreet t;
  auto& r = t.r;
  t.tie();
  r.run({"wait 12500"});
  EXPECT_TRUE(r.state()["line"].is_null());
  const auto street = r.game->baseSceneHelper.room();
  r.skipLines(10522, 10527);
  r.untilNextRoom(43, 10000, street);
  EXPECT_TRUE(r.holds("gomitolo"));
  EXPECT_EQ(r.savedCount("gomitolo"), 1);
  r.untilInput();
  EXPECT_EQ(r.obj("gomitolo")->alpha, 0);  // held: none on the ground
}

// A second tying used to start a second countdown that fired during the success and sent the
// street back with the yarn gone for good.
TEST(LabFantasma3, TyingTwiceStartsNoSecondCountdown) {
  YarnStreet t;
  auto& r = t.r;
  t.tie();
  t.tie();  // refused: the thread is out already, and this use counts as a wrong one
  EXPECT_EQ(t.wrongUses(), 1);
  r.actOn("casseFilo");
  r.run({"wait 12000"});  // past the end of a countdown the second tying would have started
  r.skipLines(10540, 10542);
  r.skipLine(10543);
  r.untilNextRoom(45, 15000);
  EXPECT_FALSE(r.holds("gomitolo"));
}

TEST(LabFantasma3, TheCountdownRunningOutDuringThePullDoesNothing) {
  YarnStreet t;
  auto& r = t.r;
  t.tie();
  r.run({"wait 11500"});
  t.pull();  // the 13 s run out while its lines show
  r.skipLine(10543);
  r.untilNextRoom(45, 15000);  // not the tangle's restart
}

TEST(LabFantasma3, WalkingUpToTheGuardsStartsOver) {
  YarnStreet t;
  auto& r = t.r;
  r.room().currentCharacter->x = r.obj("guardia4HS")->x - 100;
  r.run({"key down d"});
  r.run({"wait-until line.id 10528 10000", "key up d"});
  r.skipLine(10528);
  r.untilNextRoom(43, 10000);
  EXPECT_TRUE(r.holds("gomitolo"));
}

TEST(LabFantasma3, TheCratesWithoutAThreadAsk) {
  YarnStreet t;
  auto& r = t.r;
  r.actOn("casseFilo");
  r.skipLine(10529);
  r.choose(10534);
  r.skipLines(10535, 10536);
  r.untilInput();
  EXPECT_EQ(r.sceneIdx(), 43);
}

// Without the yarn it lies on the ground, even where a save marks it taken and not held: the
// street can always be won.
TEST(LabFantasma3, WithoutTheYarnItLiesOnTheGround) {
  YarnStreet t(vgtest::Save(43, 42).taken(43, "gomitolo"));
  auto& r = t.r;
  EXPECT_EQ(r.obj("gomitolo")->alpha, 1);
  r.actOn("gomitolo");
  r.skipLine(10373);
  r.untilInput();
  EXPECT_TRUE(r.holds("gomitolo"));
}

}  // namespace
