// The cave mouth played headless from saved games: the first arrival's look at the cave, the way
// back out of the cave, the walk to the landing and the way in.
#include <gtest/gtest.h>

#include <vector>

#include "support/room_run.hpp"

namespace {

using vgtest::RoomRun;

constexpr int kLanding = 4, kMaze = 5, kCaveMouth = 6, kCave = 7;
constexpr int kLook = 102541;

// The objects whose exit leads to that index.
std::vector<std::string> leadingTo(RoomRun& g, int idx) {
  std::vector<std::string> ids;
  for (const auto& [id, o] : g.room().oi)
    if (auto* e = vg::objExt(o); e && e->onView && e->onView->changeSceneToIdx == idx) ids.push_back(id);
  return ids;
}

TEST(Grotta, TheFirstArrivalLooksAtTheCaveOnce) {
  RoomRun g(vgtest::Save(kCaveMouth, kMaze), vgtest::atNoon());
  EXPECT_EQ(g.flag("grottaVisited"), 1);
  auto s = g.run({"wait-until line.id " + std::to_string(kLook) + " 8000"});
  EXPECT_EQ(s["music"], "grotta");
  EXPECT_EQ(s["cinematic"], true);
  g.skipLine(kLook);
  s = g.untilInput();
  EXPECT_EQ(s["cinematic"], false);
  EXPECT_EQ(g.sceneVar(kCaveMouth, "st"), 1);
}

TEST(Grotta, OutOfTheCaveThePlayerStandsAtItsEntranceWithNoLine) {
  RoomRun g(vgtest::Save(kCaveMouth, kCave).with({{"sceneVars", {{"6#st", 1}}}, {"grottaVisited", 1}}),
            vgtest::atNoon());
  auto s = g.untilInput();
  // Only the entrance leads back into the cave: the closed right edge no longer does.
  EXPECT_EQ(leadingTo(g, kCave), std::vector<std::string>{"grotta"});
  EXPECT_NEAR(s["player"]["x"].get<double>(), g.obj("grotta")->x, 1);
  s = g.run({"wait 2000"});
  EXPECT_EQ(s["line"], nullptr);
  // The rocks bar the way right.
  s = g.run({"key down d", "wait 5000", "key up d", "wait 500"});
  EXPECT_LE(s["player"]["x"].get<double>(), g.engine->display.metrics.centerX() + 140 + 1);
  EXPECT_EQ(s["sceneIdx"], kCaveMouth);
}

TEST(Grotta, LeftLeadsToTheLandingsBoatAndTheEntranceIntoTheCave) {
  {
    RoomRun g(vgtest::Save(kCaveMouth, kCave).with({{"sceneVars", {{"6#st", 1}}}}), vgtest::atNoon());
    g.untilInput();
    g.leaveBy("limitL");
    auto s = g.untilInput();
    EXPECT_EQ(s["sceneIdx"], kLanding);
    EXPECT_NEAR(s["player"]["x"].get<double>(), g.obj("scialuppaPorta")->x, 1);
    EXPECT_EQ(g.saved()["grottaVisited"], 1);
  }
  RoomRun g(vgtest::Save(kCaveMouth, kCave).with({{"sceneVars", {{"6#st", 1}}}}), vgtest::atNoon());
  g.untilInput();
  auto s = g.actOn("grotta");
  // He turns to the cave, the camera closes in, and the room changes half a second later.
  EXPECT_EQ(s["input"], false);
  EXPECT_EQ(s["sceneIdx"], kCaveMouth);
  s = g.run({"wait 600"});
  EXPECT_EQ(s["sceneIdx"], kCave);
  EXPECT_TRUE(g.errors.empty());
}

}  // namespace
