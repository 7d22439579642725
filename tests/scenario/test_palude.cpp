// The swamp played headless from saved games: the signpost drops the bottle once, the net fishes
// it out on a later visit, other items leave it floating, and the ghosts show once.
// Room file: palude.cpp, with the net close-up of net_closeup.cpp and the scenery of swamp_scenery.cpp.
#include <gtest/gtest.h>

#include "support/room_run.hpp"

namespace {

using vgtest::RoomRun;

constexpr int kSwamp = 3, kWreckInside = 2, kLanding = 4;

TEST(Palude, TheSignpostDropsTheBottleOnceAndItFloatsFromTheNextVisit) {
  RoomRun g(vgtest::Save(kSwamp, kWreckInside), vgtest::atNoon());
  auto s = g.untilInput();
  ASSERT_EQ(s["room"], "1_tarnholm.citta.palude");
  EXPECT_EQ(s["music"], "bosco");
  EXPECT_TRUE(g.game->soundMng.effect("palude")->isPlaying());

  s = g.actOn("cartello");
  EXPECT_EQ(s["cinematic"], true);
  EXPECT_EQ(g.sceneVar(kSwamp, "st"), 2);
  s = g.skipLine(102423);
  s = g.run({"wait 700"});
  EXPECT_EQ(g.obj("bottigliaCade")->y, *g.room().decl.squadY);
  g.untilInput();
  // The bottle is in the water, but it takes the net only from the next visit.
  g.standAt("bottigliaProclama");
  EXPECT_NE(g.state()["hotspot"], "bottigliaProclama");

  // Read again: the line alone, no second fall.
  g.actOn("cartello");
  g.skipLine(102423);
  g.untilInput();
  EXPECT_EQ(g.sceneVar(kSwamp, "st"), 2);
  EXPECT_TRUE(g.errors.empty());
}

struct NetCase {
  const char* item;
  bool netted;
};

class PaludeBottle : public ::testing::TestWithParam<NetCase> {};

TEST_P(PaludeBottle, TakesTheNetOnlyAndKeepsIt) {
  const auto c = GetParam();
  RoomRun g(
      vgtest::Save(kSwamp, kLanding).with({{"sceneVars", {{"3#st", 2}}}, {"allItems", {{"retino", 1}}}}),
      vgtest::atNoon());
  g.untilInput();
  EXPECT_EQ(g.obj("bottigliaProclama")->alpha, 1);
  g.standAt("bottigliaProclama");
  EXPECT_EQ(g.state()["hotspot"], "bottigliaProclama");

  if (!g.holds(c.item)) g.give(c.item);
  g.useOn(c.item, "bottigliaProclama");
  if (!c.netted) {
    g.skipLine(102425);
    g.untilInput();
    EXPECT_FALSE(g.holds("bottigliaProclama"));
    EXPECT_EQ(g.objectState(kSwamp, "bottigliaProclama"), 0);
    g.standAt("bottigliaProclama");
    EXPECT_EQ(g.state()["hotspot"], "bottigliaProclama");
    return;
  }
  auto s = g.run({"wait 500"});
  EXPECT_EQ(s["cinematic"], true);
  EXPECT_TRUE(g.room().getGrp(14)->isVisible);
  g.skipLines(102433, 102434);
  s = g.untilInput();
  EXPECT_FALSE(g.room().getGrp(14)->isVisible);
  EXPECT_TRUE(g.holds("bottigliaProclama"));
  EXPECT_TRUE(g.holds("retino"));
  EXPECT_EQ(g.sceneVar(kSwamp, "st"), 3);
  EXPECT_EQ(g.flag("bottigliaProclamaPresa"), 1);
  EXPECT_EQ(g.objectState(kSwamp, "bottigliaProclama"), 1);
  EXPECT_EQ(s["objects"]["bottigliaProclama"], false);
  EXPECT_TRUE(g.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Items, PaludeBottle,
                         ::testing::Values(NetCase{"retino", true}, NetCase{"conchiglia", false}),
                         [](const auto& info) { return std::string(info.param.item); });

TEST(Palude, ANettedBottleNeverFloatsAgain) {
  RoomRun g(vgtest::Save(kSwamp, kLanding)
                .with({{"sceneVars", {{"3#st", 3}}},
                       {"interactiveObjects", {{"3#bottigliaProclama", 1}}},
                       {"takenItems", {{"3#bottigliaProclama", true}}}}),
            vgtest::atNoon());
  g.untilInput();
  EXPECT_EQ(g.obj("bottigliaProclama")->alpha, 0);
  g.standAt("bottigliaProclama");
  EXPECT_EQ(g.state()["hotspot"], nullptr);
}

TEST(Palude, TheGhostsShowOnceAndLeaveNoHotspotBehind) {
  RoomRun g(vgtest::Save(kSwamp, kWreckInside), vgtest::atNoon());
  g.untilInput();
  auto ghosts = g.obj("fantasmi");
  EXPECT_EQ(ghosts->alpha, 0);
  g.standAt("fantasmi");
  EXPECT_EQ(g.flag("fantasmiPalude"), 1);
  g.run({"wait 900"});
  EXPECT_GT(ghosts->alpha, 0.5f);
  // Once passed, nothing of them stays a hotspot to win the search over the exits.
  EXPECT_EQ(g.state()["hotspot"], nullptr);
  EXPECT_FALSE(g.ext("fantasmi").onView);
  g.run({"wait 2500"});
  EXPECT_EQ(ghosts->alpha, 0);
}

TEST(Palude, GhostsAlreadySeenStayHidden) {
  RoomRun g(vgtest::Save(kSwamp, kWreckInside).with({{"fantasmiPalude", 1}}), vgtest::atNoon());
  g.untilInput();
  g.standAt("fantasmi");
  g.run({"wait 1000"});
  EXPECT_EQ(g.obj("fantasmi")->alpha, 0);
  EXPECT_FALSE(g.ext("fantasmi").onPassingBy);
}

}  // namespace
