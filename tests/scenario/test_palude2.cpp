// The swamp landing played headless from saved games: the midnight scene at the edges of its
// window and only once, the boat with and without a map, the arrivals at the boat, the duck and
// the fruit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/swamp_game.hpp"

namespace {

using vgtest::SwampGame;
using vgtest::swampSave;

constexpr int kWreckInside = 2, kSwamp = 3, kLanding = 4, kMaze = 5, kCaveMouth = 6;
constexpr const char* kLandingRoom = "1_tarnholm.citta.palude2";
constexpr std::int64_t kNewYear = 1767225600;  // 2026-01-01 00:00:00 UTC

int unlocked(SwampGame& g, int id) {
  const auto& l = g.game->achievements.unlockedList;
  return static_cast<int>(std::count(l.begin(), l.end(), id));
}

// From the swamp into the landing with the wall clock at `at`.
void walkOnAt(SwampGame& g, std::int64_t at) {
  g.untilInput();
  g.engine->wall.fixAt(at);
  g.leaveBy("limitR");
  ASSERT_EQ(g.state()["room"], kLandingRoom);
}

struct MidnightCase {
  const char* name;
  std::int64_t at;
  bool newspaper;
  bool plays;
};

class LandingMidnight : public ::testing::TestWithParam<MidnightCase> {};

TEST_P(LandingMidnight, PlaysOnlyInsideTheWindowOnceTheNewspaperWasRead) {
  const auto c = GetParam();
  eng::Json fields = eng::Json::object();
  if (c.newspaper) fields["giornaleVisto"] = 1;
  SwampGame g(swampSave(kSwamp, kWreckInside, fields));
  walkOnAt(g, c.at);
  if (!c.plays) {
    auto s = g.untilInput();
    EXPECT_EQ(g.obj("setta")->alpha, 0);
    EXPECT_EQ(s["music"], "bosco");
    EXPECT_EQ(g.flag("mostriBosco"), 0);
    EXPECT_EQ(unlocked(g, 405), 0);
    return;
  }
  EXPECT_EQ(g.obj("setta")->alpha, 1);
  EXPECT_EQ(g.flag("mostriBosco"), 1);
  auto s = g.run({"wait 4000"});  // the walk-in is over, the stare goes on
  EXPECT_EQ(s["music"], "dd");
  EXPECT_EQ(s["joystick"]["isPaused"], true);
  EXPECT_EQ(s["cinematic"], true);
  EXPECT_EQ(unlocked(g, 405), 1);
  EXPECT_EQ(s["line"], nullptr);
  g.skipLines(10465, 10467);
  s = g.run({"wait-until room 1_tarnholm.citta.palude 6000", "wait 3000"});
  EXPECT_GT(s["player"]["x"].get<double>(), g.engine->display.metrics.centerX());  // in from the right
  EXPECT_EQ(s["music"], "bosco");
  EXPECT_EQ(g.saved()["mostriBosco"], 1);

  // Once played, never again, even inside the window.
  g.untilInput();
  g.engine->wall.fixAt(c.at);
  g.leaveBy("limitR");
  s = g.untilInput();
  EXPECT_EQ(g.obj("setta")->alpha, 0);
  EXPECT_EQ(unlocked(g, 405), 1);
  EXPECT_TRUE(g.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Times, LandingMidnight,
                         ::testing::Values(MidnightCase{"OneSecondBefore", kNewYear - 541, true, false},
                                           MidnightCase{"FirstSecond", kNewYear - 540, true, true},
                                           MidnightCase{"LastSecond", kNewYear + 599, true, true},
                                           MidnightCase{"OneSecondAfter", kNewYear + 600, true, false},
                                           MidnightCase{"NoNewspaper", kNewYear, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Palude2, WithoutAMapTheBoatStaysAndWithOneItSailsToTheMaze) {
  {
    SwampGame g(swampSave(kLanding, kSwamp));
    g.untilInput();
    g.act("scialuppa");
    g.skipLine(102531);
    auto s = g.untilInput();
    EXPECT_EQ(s["room"], kLandingRoom);
  }
  SwampGame g(swampSave(kLanding, kSwamp, {{"mappaPresa", 1}}));
  g.untilInput();
  auto s = g.act("scialuppa");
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
  SwampGame g(swampSave(kLanding, c.from, fields));
  auto s = g.untilInput();
  const double boatX = g.obj("scialuppaPorta")->x;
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
                           return "From" + std::to_string(info.param.from) +
                                  (info.param.caveVisited ? "CaveSeen" : "");
                         });

TEST(Palude2, TheRightEdgeLeadsNowhereAndTheRocksBarTheWay) {
  SwampGame g(swampSave(kLanding, kSwamp));
  g.untilInput();
  EXPECT_FALSE(g.ext("limitR").onView->changeSceneToIdx);
  auto s = g.run({"key down d", "wait 6000", "key up d", "wait 500"});
  EXPECT_EQ(s["room"], kLandingRoom);
  EXPECT_LE(s["player"]["x"].get<double>(), g.engine->display.metrics.centerX() + 190 + 1);
}

TEST(Palude2, TheNetFishesTheDuckOutForGood) {
  SwampGame g(swampSave(kLanding, kSwamp, {{"allItems", {{"retino", 1}}}}));
  g.untilInput();
  g.act("papera");
  g.skipLine(102424);
  g.untilInput();
  g.use("conchiglia", "papera");
  g.skipLine(102425);
  g.untilInput();
  EXPECT_FALSE(g.holds("papera"));

  g.use("retino", "papera");
  EXPECT_TRUE(g.room().getGrp(15)->isVisible);
  g.skipLines(10382, 10386);
  auto s = g.untilInput();
  EXPECT_FALSE(g.room().getGrp(15)->isVisible);
  EXPECT_TRUE(g.holds("papera"));
  EXPECT_TRUE(g.holds("retino"));
  EXPECT_EQ(g.objectState(kLanding, "papera"), 1);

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
  SwampGame g(swampSave(kLanding, kSwamp, {{"allItems", {{"retino", 1}}}}));
  g.untilInput();
  g.act("frutti");
  g.skipLine(103412);
  g.untilInput();
  g.use("conchiglia", "frutti");
  g.skipLine(103413);
  g.untilInput();
  auto s = g.use("retino", "frutti");
  EXPECT_EQ(s["line"], nullptr);  // the cast first
  EXPECT_EQ(s["cinematic"], true);
  g.skipLine(103413);
  g.untilInput();
  EXPECT_TRUE(g.holds("retino"));
  EXPECT_EQ(g.objectState(kLanding, "frutti"), 0);
}

}  // namespace
