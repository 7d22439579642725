// The swamp landing played headless from saved games: the midnight scene at the edges of its
// window and only once, the boat with and without a map, the arrivals at the boat, the duck and
// the fruit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/room_run.hpp"

namespace {

using vgtest::RoomRun;

// Each test loads a vgtest::Save that names the room to open and the room the player came from,
// with the clock set by atNoon(). The test then plays through RoomRun: it waits for input, acts on
// objects, uses items and skips the expected lines. What it checks comes from the state returned
// by those calls and from the game objects themselves. The midnight cases start one room earlier,
// in the swamp, so that the clock can be moved before the landing opens.
constexpr int kWreckInside = 2, kSwamp = 3, kLanding = 4, kMaze = 5, kCaveMouth = 6;
constexpr const char* kLandingRoom = "1_tarnholm.citta.palude2";
constexpr std::int64_t kNewYear = 1767225600;  // 2026-01-01 00:00:00 UTC

// Counts the entries instead of looking for one, so an achievement unlocked twice would show as 2.
int unlocked(RoomRun& g, int id) {
  const auto& l = g.game->achievements.unlockedList;
  return static_cast<int>(std::count(l.begin(), l.end(), id));
}

// From the swamp into the landing with the wall clock at `at`.
void walkOnAt(RoomRun& g, std::int64_t at) {
  // The swamp still opens under the noon clock. The time moves only once the player has control
  // and before the exit fires, so the landing opens at `at`.
  g.untilInput();
  g.engine->wall.fixAt(at);
  // At once: a walk to the edge would take seconds of the window.
  g.ext("limitR").performOnView();
  g.run({"wait 500"});
  ASSERT_EQ(g.state()["room"], kLandingRoom);
}

struct MidnightCase {
  const char* name;
  std::int64_t at;
  bool newspaper;
  bool plays;
};

class LandingMidnight : public ::testing::TestWithParam<MidnightCase> {};

// One body serves both outcomes. If the scene must not play, the test checks that nothing of it
// shows and returns; otherwise it follows the scene to its end and then tries to start it again.
TEST_P(LandingMidnight, PlaysOnlyInsideTheWindowOnceTheNewspaperWasRead) {
  const auto c = GetParam();
  eng::Json fields = eng::Json::object();
  if (c.newspaper) fields["giornaleVisto"] = 1;
  RoomRun g(vgtest::Save(kSwamp, kWreckInside).with(fields), vgtest::atNoon());
  walkOnAt(g, c.at);
  if (!c.plays) {
    auto s = g.untilInput();
    EXPECT_EQ(g.obj("setta")->alpha, 0);
    EXPECT_EQ(s["music"], "bosco");
    EXPECT_EQ(g.flag("mostriBosco"), 0);
    EXPECT_EQ(unlocked(g, 405), 0);
    return;
  }
  // Read before any line is skipped: the figures must be visible and the flag set as the scene
  // begins, not when it ends.
  EXPECT_EQ(g.obj("setta")->alpha, 1);
  EXPECT_EQ(g.flag("mostriBosco"), 1);
  auto s = g.run({"wait 4000"});  // the walk-in is over, the stare goes on
  EXPECT_EQ(s["music"], "dd");
  EXPECT_EQ(s["joystick"]["isPaused"], true);
  EXPECT_EQ(s["cinematic"], true);
  EXPECT_EQ(unlocked(g, 405), 1);
  EXPECT_EQ(s["line"], nullptr);
  g.skipLines(10465, 10467);
  // The test uses no exit here, so the scene itself has to carry the player back to the swamp
  // within 6 seconds.
  s = g.run({"wait-until room 1_tarnholm.citta.palude 6000", "wait 3000"});
  EXPECT_GT(s["player"]["x"].get<double>(), g.engine->display.metrics.centerX());  // in from the right
  EXPECT_EQ(s["music"], "bosco");
  EXPECT_EQ(g.saved()["mostriBosco"], 1);

  // Once played, never again, even inside the window.
  g.untilInput();
  // The same second as before, so only the flag can hold the scene back, not the hour.
  g.engine->wall.fixAt(c.at);
  g.leaveBy("limitR");
  s = g.untilInput();
  EXPECT_EQ(g.obj("setta")->alpha, 0);
  EXPECT_EQ(unlocked(g, 405), 1);
  EXPECT_TRUE(g.errors.empty());
}

// The cases sit on both sides of each edge. In UTC, 540 seconds before midnight is 23:51:00 and
// plays, while 23:50:59 does not; 599 seconds after is 00:09:59 and plays, while 00:10:00 does
// not. NoNewspaper stands at midnight exactly, so only the unread newspaper can stop it.
INSTANTIATE_TEST_SUITE_P(Times, LandingMidnight,
                         ::testing::Values(MidnightCase{"OneSecondBefore", kNewYear - 541, true, false},
                                           MidnightCase{"FirstSecond", kNewYear - 540, true, true},
                                           MidnightCase{"LastSecond", kNewYear + 599, true, true},
                                           MidnightCase{"OneSecondAfter", kNewYear + 600, true, false},
                                           MidnightCase{"NoNewspaper", kNewYear, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Palude2, WithoutAMapTheBoatStaysAndWithOneItSailsToTheMaze) {
  {
    // The inner block ends this game before the second one opens.
    RoomRun g(vgtest::Save(kLanding, kSwamp), vgtest::atNoon());
    g.untilInput();
    g.actOn("scialuppa");
    g.skipLine(102531);
    auto s = g.untilInput();
    EXPECT_EQ(s["room"], kLandingRoom);
  }
  // The map flag is the only difference from the save above, so it alone decides between the
  // spoken refusal and the trip.
  RoomRun g(vgtest::Save(kLanding, kSwamp).with({{"mappaPresa", 1}}), vgtest::atNoon());
  g.untilInput();
  auto s = g.actOn("scialuppa");
  EXPECT_EQ(s["cinematic"], true);
  s = g.run({"wait-until room 1_tarnholm.citta.palude3 3000"});
  EXPECT_EQ(s["sceneIdx"], kMaze);
}

struct ArrivalCase {
  int from;
  bool caveVisited;
  bool atBoat;
};

class LandingArrival : public ::testing::TestWithParam<ArrivalCase> {};

TEST_P(LandingArrival, ByBoatThePlayerStandsAtTheBoat) {
  const auto c = GetParam();
  eng::Json fields = eng::Json::object();
  if (c.caveVisited) fields["grottaVisited"] = 1;
  RoomRun g(vgtest::Save(kLanding, c.from).with(fields), vgtest::atNoon());
  auto s = g.untilInput();
  const double boatX = g.obj("scialuppaPorta")->x;
  // By boat he must stand within 1 px of it; on foot from the swamp he must stop more than 50 px
  // to its left.
  if (c.atBoat)
    EXPECT_NEAR(s["player"]["x"].get<double>(), boatX, 1);
  else
    EXPECT_LT(s["player"]["x"].get<double>(), boatX - 50);
}

INSTANTIATE_TEST_SUITE_P(From, LandingArrival,
                         ::testing::Values(ArrivalCase{kMaze, false, true}, ArrivalCase{kMaze, true, true},
                                           ArrivalCase{kCaveMouth, true, true},
                                           ArrivalCase{kSwamp, true, false}),
                         [](const auto& info) {
                           // The maze appears twice, so the number alone would give two tests the
                           // same name: the suffix makes them From5 and From5CaveSeen.
                           return "From" + std::to_string(info.param.from) +
                                  (info.param.caveVisited ? "CaveSeen" : "");
                         });

TEST(Palude2, TheRightEdgeLeadsNowhereAndTheRocksBarTheWay) {
  RoomRun g(vgtest::Save(kLanding, kSwamp), vgtest::atNoon());
  g.untilInput();
  EXPECT_FALSE(g.ext("limitR").onView->changeSceneToIdx);
  auto s = g.run({"key down d", "wait 6000", "key up d", "wait 500"});
  EXPECT_EQ(s["room"], kLandingRoom);
  // The rocks stop him 190 px right of the centre; the extra 1 is tolerance.
  EXPECT_LE(s["player"]["x"].get<double>(), g.engine->display.metrics.centerX() + 190 + 1);
}

TEST(Palude2, TheNetFishesTheDuckOutForGood) {
  RoomRun g(vgtest::Save(kLanding, kSwamp).with({{"allItems", {{"retino", 1}}}}), vgtest::atNoon());
  g.untilInput();
  g.actOn("papera");
  g.skipLine(102424);
  g.untilInput();
  g.give("conchiglia");
  g.useOn("conchiglia", "papera");
  g.skipLine(102425);
  g.untilInput();
  EXPECT_FALSE(g.holds("papera"));

  g.useOn("retino", "papera");
  // Group 15 shows only during the catch: visible as soon as the net is used, hidden again once
  // the lines are over.
  EXPECT_TRUE(g.room().getGrp(15)->isVisible);
  g.skipLines(10382, 10386);
  auto s = g.untilInput();
  EXPECT_FALSE(g.room().getGrp(15)->isVisible);
  EXPECT_TRUE(g.holds("papera"));
  EXPECT_TRUE(g.holds("retino"));
  EXPECT_EQ(g.objectState(kLanding, "papera"), 1);

  // Going out and back in makes the room set itself up again from the stored state, where the duck
  // must be neither drawn nor offered as a hotspot.
  g.leaveBy("limitL");
  g.untilInput();
  g.leaveBy("limitR");
  g.untilInput();
  EXPECT_EQ(g.obj("papera")->alpha, 0);
  g.standAt("papera");
  EXPECT_NE(g.state()["hotspot"], "papera");
  EXPECT_TRUE(g.errors.empty());
}

TEST(Palude2, TheFruitRefusesEveryItemTheNetAfterItsCast) {
  RoomRun g(vgtest::Save(kLanding, kSwamp).with({{"allItems", {{"retino", 1}}}}), vgtest::atNoon());
  g.untilInput();
  g.actOn("frutti");
  g.skipLine(103412);
  g.untilInput();
  g.give("conchiglia");
  g.useOn("conchiglia", "frutti");
  g.skipLine(103413);
  g.untilInput();
  auto s = g.useOn("retino", "frutti");
  EXPECT_EQ(s["line"], nullptr);  // the cast first
  EXPECT_EQ(s["cinematic"], true);
  // The net ends in the same refusal as the shell, but only after the cast. The fruit's state
  // stays 0, where the duck's went to 1.
  g.skipLine(103413);
  g.untilInput();
  EXPECT_TRUE(g.holds("retino"));
  EXPECT_EQ(g.objectState(kLanding, "frutti"), 0);
}

}  // namespace
