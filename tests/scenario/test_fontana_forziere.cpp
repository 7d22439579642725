// The spring and the chest played headless from saved games: looking unlocks the spot's
// achievement when the last line closes, once; items are refused; left goes back to the maze.
// Room files: fontana.cpp and forziere.cpp, built on bonus_spot.cpp and swamp_scenery.cpp.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/room_run.hpp"

namespace {

using vgtest::RoomRun;

constexpr int kMaze = 5;

struct SpotCase {
  const char* name;
  int room;
  int from, to;            // the lines of looking
  int wrongFrom, wrongTo;  // the lines for any item
  int achievement;
};

class BonusSpot : public ::testing::TestWithParam<SpotCase> {};

TEST_P(BonusSpot, LookingUnlocksItsAchievementOnceAtTheLastLine) {
  const auto c = GetParam();
  RoomRun g(vgtest::Save(c.room, kMaze), vgtest::atNoon());
  g.untilInput();
  auto count = [&] {
    const auto& l = g.game->achievements.unlockedList;
    return std::count(l.begin(), l.end(), c.achievement);
  };
  for (int round = 0; round < 2; ++round) {
    g.actOn("fonte");
    g.skipLines(c.from, c.to - 1);
    g.run({"wait-until line.id " + std::to_string(c.to) + " 3000"});
    EXPECT_EQ(count(), round);  // not before the last line closes
    g.skipLine(c.to);
    g.untilInput();
    EXPECT_EQ(count(), 1);
  }
  g.give("conchiglia");
  g.useOn("conchiglia", "fonte");
  g.skipLines(c.wrongFrom, c.wrongTo);
  g.untilInput();
  EXPECT_TRUE(g.holds("conchiglia"));
  EXPECT_EQ(g.objectState(c.room, "fonte"), 0);
  EXPECT_TRUE(g.errors.empty());
}

TEST_P(BonusSpot, TheRocksBarTheWayAndLeftGoesBackToTheMaze) {
  const auto c = GetParam();
  RoomRun g(vgtest::Save(c.room, kMaze), vgtest::atNoon());
  g.untilInput();
  const float cx = g.engine->display.metrics.centerX();
  auto s = g.run({"key down d", "wait 5000", "key up d", "wait 300"});
  EXPECT_LE(s["player"]["x"].get<double>(), cx + 140 + 1);
  EXPECT_EQ(s["sceneIdx"], c.room);
  g.leaveBy("limitL");
  EXPECT_EQ(g.state()["sceneIdx"], kMaze);
}

INSTANTIATE_TEST_SUITE_P(Spots, BonusSpot,
                         ::testing::Values(SpotCase{"Spring", 9, 102537, 102538, 102539, 102540, 410},
                                           SpotCase{"Chest", 8, 102532, 102535, 102536, 102536, 411}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
