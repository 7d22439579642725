// Redoz walked across testLeak1 and back through the scripted driver, with the keys and with the
// touch stick, as `vesperglass --headless --room citta.testLeak1` plays it.
#include <gtest/gtest.h>

#include "support/room_run.hpp"

namespace {

struct WalkTestLeak1 : ::testing::Test {
  vgtest::RoomRun r{vgtest::RunOptions().inRoom("1_tarnholm.citta.testLeak1")};
  eng::Json run(std::initializer_list<std::string> lines) { return r.run(lines); }
};

TEST_F(WalkTestLeak1, WalksInThenAcrossWithTheKeysAndBack) {
  // The party walks in from the left; input comes when the walk-in ends.
  auto s = run({"wait 250"});  // the developer start-up opened the room a second after the start
  ASSERT_EQ(s["room"], "1_tarnholm.citta.testLeak1");
  EXPECT_EQ(s["input"], false);
  EXPECT_EQ(s["player"]["seq"], "walk");
  EXPECT_EQ(s["joystick"]["isPaused"], true);
  s = run({"wait 2500"});
  ASSERT_EQ(s["input"], true);
  EXPECT_EQ(s["player"]["seq"], "stay");
  EXPECT_EQ(s["joystick"]["isPaused"], false);
  const double x0 = s["player"]["x"], cam0 = s["camera"];
  EXPECT_EQ(s["player"]["facing"], 1);

  // Hold d: he walks right and the camera follows once he is past the middle.
  s = run({"key down d", "wait 4000"});
  EXPECT_EQ(s["joystick"]["xDir"], 1);
  EXPECT_EQ(s["joystick"]["xSpeed"], 1);
  EXPECT_EQ(s["player"]["seq"], "walk");
  const double x1 = s["player"]["x"];
  EXPECT_GT(x1, x0 + 200);
  EXPECT_LT(s["camera"].get<double>(), cam0 - 20);
  // Release: the walk ends with stay after the last step.
  s = run({"key up d", "wait 500"});
  EXPECT_EQ(s["player"]["seq"], "stay");
  EXPECT_EQ(s["joystick"]["isMoving"], false);
  const double x2 = s["player"]["x"];

  // Back with a and the run key: he turns, then runs left.
  s = run({"key down leftShift", "key down a", "wait 2000"});
  EXPECT_EQ(s["player"]["facing"], -1);
  EXPECT_EQ(s["player"]["seq"], "run");
  EXPECT_LT(s["player"]["x"].get<double>(), x2 - 150);
  s = run({"key up a", "key up leftShift", "wait 500"});
  EXPECT_EQ(s["player"]["seq"], "stay");
}

TEST_F(WalkTestLeak1, WalksWithTheTouchStick) {
  auto s = run({"wait 4000"});
  ASSERT_EQ(s["input"], true);
  const double x0 = s["player"]["x"];
  // A drag of more than 5 px walks, more than 20 px runs.
  s = run({"touch down 1 100 100", "touch move 1 102 100", "touch move 1 112 100", "wait 1000"});
  EXPECT_EQ(s["joystick"]["xSpeed"], 1);
  EXPECT_EQ(s["player"]["seq"], "walk");
  const double x1 = s["player"]["x"];
  EXPECT_GT(x1, x0 + 40);
  s = run({"touch move 1 140 100", "wait 500"});
  EXPECT_EQ(s["joystick"]["xSpeed"], 2);
  EXPECT_EQ(s["player"]["seq"], "run");
  s = run({"touch up 1 140 100", "wait 500"});
  EXPECT_EQ(s["joystick"]["isMoving"], false);
  EXPECT_EQ(s["player"]["seq"], "stay");
  EXPECT_GT(s["player"]["x"].get<double>(), x1 + 50);
}

}  // namespace
