// From the inn's door into the night headless: the purse pays for dinner, the tip at the left table
// leads to the dark corner, the stranger sends Redoz under the bridge; every change saves where the
// party stands, where it came from and what the night has changed.
#include <gtest/gtest.h>

#include "support/room_run.hpp"

namespace {

constexpr int kBridge = 20, kOutside = 22, kAfterDinner = 37, kCorner = 38;

TEST(WalkInnNight, FromTheInnsDoorToUnderTheBridge) {
  vgtest::RoomRun r(vgtest::Save(kOutside, kBridge)
                        .status(kOutside)
                        .status(kBridge)
                        .item("sacchettoMonete")
                        .goal({{"id", 8500}})
                        .onNewGame());
  auto savedAt = [&r](int idx, int prev) {
    const auto save = r.saved();
    EXPECT_EQ(save["currentSceneIdx"], idx);
    EXPECT_EQ(save["prevSceneIdx"], prev);
    return save;
  };
  r.untilInput();
  r.useOn("sacchettoMonete", "entrata");
  EXPECT_EQ(r.sayAll(7), vgtest::lineRange(10344, 10350));
  r.untilNextRoom(kAfterDinner, 10000);
  auto save = savedAt(kAfterDinner, kOutside);
  EXPECT_EQ(save["interactiveObjects"]["22#entrata"], 1);
  EXPECT_EQ(r.savedCount("sacchettoMonete"), 0);

  r.skipLines(10415, 10417);
  r.choose(10422);
  r.sayAll();
  r.untilInput();
  r.walkTo("bottigliaBad2");
  EXPECT_EQ(r.sayAll(), vgtest::lineRange(10431, 10441));
  r.untilInput();
  r.leaveBy("limitR", kCorner);
  save = savedAt(kCorner, kAfterDinner);
  EXPECT_EQ(save["cenato"], 1);
  EXPECT_EQ(save["goals"][0]["done"], 1);

  r.skipLines(10442, 10444);
  r.untilInput();
  r.walkTo("ramingo");
  r.skipLines(10445, 10449);
  r.choose(10450);
  r.skipLines(10452, 10455);
  r.skipLine(10457);
  r.untilNextRoom(kBridge, 15000);
  save = savedAt(kBridge, kCorner);
  EXPECT_EQ(save["cenato"], 1);
}

}  // namespace
