// The boat maze played headless from saved games: the three routes out, a wrong turn back to the
// start, the shortcut once the cave mouth was visited, cancelling, and leaving by the boat.
#include <gtest/gtest.h>

#include <string>

#include "game/foundation/smart_sprite.hpp"
#include "game/runtime/behaviours.hpp"
#include "support/room_run.hpp"

namespace {

using vgtest::RoomRun;

constexpr int kLanding = 4, kMaze = 5, kCaveMouth = 6, kChest = 8, kSpring = 9;
constexpr int kAsk = 102523, kShortcut = 102528, kCancel = 232;

// The place the picture shows.
std::string place(RoomRun& g) {
  auto* s = dynamic_cast<vg::SmartSprite*>(g.obj("dir").get());
  return s ? s->currSeq() : "";
}

// Until the boat has glided in and the player may act.
eng::Json arrived(RoomRun& g) { return g.run({"wait-until joystick.isPaused false 6000"}); }

// Asks at the rock and picks the row at `row` (from 1) of the list.
eng::Json pick(RoomRun& g, int row) {
  g.actOn("scoglio");
  g.skipLine(kAsk);
  g.run({"wait-until choices.ids.0 102524 2000"});
  for (int k = 0; k < row; ++k) g.run({"press s 50", "wait 300"});
  return g.run({"press e 50", "frames 2"});
}

// One move of the boat in direction d ("N", "S", "O", "E"): until it arrives, or the next room opens.
eng::Json row(RoomRun& g, char d) {
  const std::string order = "NSOE";
  pick(g, static_cast<int>(order.find(d)) + 1);
  g.run({"wait 1100"});
  if (g.state()["sceneIdx"] != kMaze) return g.run({"wait 1000"});
  return arrived(g);
}

struct RouteCase {
  const char* name;
  const char* moves;
  int room;
};

class MazeRoute : public ::testing::TestWithParam<RouteCase> {};

TEST_P(MazeRoute, LeadsOutToItsRoom) {
  const auto c = GetParam();
  RoomRun g(vgtest::Save(kMaze, kLanding), vgtest::atNoon());
  arrived(g);
  EXPECT_EQ(place(g), "ogg1");
  eng::Json s;
  for (const char* m = c.moves; *m; ++m) s = row(g, *m);
  EXPECT_EQ(s["sceneIdx"], c.room);
  EXPECT_TRUE(g.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Routes, MazeRoute,
                         ::testing::Values(RouteCase{"CaveMouth", "NEOSN", kCaveMouth},
                                           RouteCase{"Spring", "SON", kSpring},
                                           RouteCase{"Chest", "EESO", kChest}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Palude3, AWrongTurnRowsBackToTheStart) {
  RoomRun g(vgtest::Save(kMaze, kLanding), vgtest::atNoon());
  arrived(g);
  row(g, 'N');
  EXPECT_EQ(place(g), "ogg2");
  // "N" at place 2 leads nowhere: back at place 1, and Redoz says so after the fade-in.
  pick(g, 1);
  g.run({"wait 1100"});
  EXPECT_EQ(place(g), "ogg1");
  g.skipLines(102529, 102530);
  arrived(g);
  // A right route from there starts again at place 1.
  for (char m : std::string("SON")) row(g, m);
  EXPECT_EQ(g.state()["sceneIdx"], kSpring);
}

// At the black point of a move the boat and Redoz start their glide from their places together.
TEST(Palude3, AfterAMoveRedozGlidesInFromHisPlaceWithTheBoat) {
  RoomRun g(vgtest::Save(kMaze, kLanding), vgtest::atNoon());
  arrived(g);
  const float cx = g.engine->display.metrics.centerX();
  pick(g, 1);  // north
  auto& fader = *g.game->animations.fader();
  for (int i = 0; i < 200 && fader.alpha < 1; ++i) g.run({"frames 1"});
  g.run({"frames 3"});  // the fade-in has begun: the glide is under way
  const float boat = g.obj("scialuppa")->x, redoz = g.room().currentCharacter->x;
  EXPECT_LT(boat, cx - 145);
  EXPECT_LT(redoz, cx - 105) << "he starts at centre x - 110";
  EXPECT_NEAR(redoz - boat, 40, 1) << "in step with the boat";
  arrived(g);
  EXPECT_NEAR(g.room().currentCharacter->x, cx - 10, 1);
}

TEST(Palude3, TheShortcutIsOfferedOnlyAfterTheCaveMouth) {
  {
    RoomRun g(vgtest::Save(kMaze, kLanding), vgtest::atNoon());
    arrived(g);
    g.actOn("scoglio");
    g.skipLine(kAsk);
    auto s = g.run({"wait-until choices.ids.0 102524 2000"});
    EXPECT_EQ(s["choices"]["ids"], eng::Json::array({102524, 102525, 102526, 102527, kCancel}));
  }
  RoomRun g(vgtest::Save(kMaze, kLanding).with({{"grottaVisited", 1}}), vgtest::atNoon());
  arrived(g);
  g.actOn("scoglio");
  g.skipLine(kAsk);
  auto s = g.run({"wait-until choices.ids.0 102524 2000"});
  EXPECT_EQ(s["choices"]["ids"], eng::Json::array({102524, 102525, 102526, 102527, kShortcut, kCancel}));
  for (int k = 0; k < 5; ++k) g.run({"press s 50", "wait 300"});
  g.run({"press e 50", "wait 1500"});
  EXPECT_EQ(g.state()["sceneIdx"], kCaveMouth);
}

TEST(Palude3, CancelKeepsThePlaceAndTheBoatTakesThePlayerBack) {
  RoomRun g(vgtest::Save(kMaze, kLanding), vgtest::atNoon());
  auto s = g.run({"wait 2500"});
  EXPECT_EQ(s["joystick"]["isPaused"], true);  // no control while the boat glides in
  s = g.run({"wait 600"});
  EXPECT_EQ(s["joystick"]["isPaused"], false);
  row(g, 'S');
  pick(g, 5);  // 232, the last of five rows
  s = arrived(g);
  EXPECT_EQ(place(g), "ogg5");
  EXPECT_EQ(s["sceneIdx"], kMaze);
  // The frog patrols from edge to edge without a rest.
  auto frog = g.obj("rana");
  const float frogX = frog->x;
  g.run({"wait 1000"});
  EXPECT_NE(frog->x, frogX);
  EXPECT_EQ(dynamic_cast<vg::SmartSprite*>(frog.get())->currSeq(), "walk");
  EXPECT_TRUE(g.game->behaviours.hasFollowTarget(frog.get()));
  // Walking stays inside the boat.
  const float cx = g.engine->display.metrics.centerX();
  s = g.run({"key down a", "wait 3000", "key up a", "wait 300"});
  EXPECT_GE(s["player"]["x"].get<double>(), cx - 136 - 1);
  g.actOn("exit");
  s = g.run({"wait 500"});
  EXPECT_EQ(s["sceneIdx"], kLanding);
  s = g.untilInput();
  EXPECT_NEAR(s["player"]["x"].get<double>(), g.obj("scialuppaPorta")->x, 1);
}

}  // namespace
