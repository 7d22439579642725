// The end-of-the-world gag played headless: the blast, the white fade and the way back to the
// houses street, twice in a row; the settings pause holds it where it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "game/foundation/smart_sprite.hpp"
#include "support/room_run.hpp"

namespace {

constexpr const char* kGag = "1_tarnholm.citta.fineMondo";
constexpr const char* kHouses = "1_tarnholm.citta.viaCase";

long blasts(vgtest::RoomRun& r) {
  const auto& calls = r.audio().calls;
  return std::count_if(calls.begin(), calls.end(), [](const std::string& c) {
    return c.rfind("play ", 0) == 0 && c.find("atomica") != std::string::npos;
  });
}

std::string blastSeq(vgtest::RoomRun& r) {
  auto s = std::dynamic_pointer_cast<vg::SmartSprite>(r.obj("esplosione"));
  return s ? s->currSeq() : std::string();
}

// From the room's opening (the constructor's wait included) to the return.
void playGag(vgtest::RoomRun& r, long blastsBefore) {
  ASSERT_EQ(r.state()["room"], kGag);
  EXPECT_EQ(blasts(r), blastsBefore);
  EXPECT_EQ(blastSeq(r), "stay");
  EXPECT_FLOAT_EQ(r.obj("luceFaro")->alpha, 0);
  r.run({"wait 1000"});
  EXPECT_EQ(blasts(r), blastsBefore + 1);
  r.run({"wait 1000"});
  EXPECT_EQ(blastSeq(r), "go");
  r.run({"wait 1000"});
  EXPECT_GT(r.obj("luce")->alpha, 0.1f);
  EXPECT_EQ(r.state()["room"], kGag);
  r.run({"wait-until room " + std::string(kHouses) + " 3000"});
  EXPECT_EQ(r.progress()["prevSceneIdx"], 105);
  EXPECT_EQ(r.progress()["currentSceneIdx"], 26);
}

TEST(FineMondo, PlaysTheWholeGagOnEveryEntryAndReturnsToTheHousesStreet) {
  vgtest::RoomRun r(vgtest::Save(105, 26), vgtest::RunOptions().stub(kHouses));
  playGag(r, 0);
  r.run({"wait 1000"});
  r.game->roomChange.goToNextScene(105);
  r.run({"wait-until room " + std::string(kGag) + " 3000", "wait 200"});
  playGag(r, 1);
}

TEST(FineMondo, TheSettingsPauseHoldsTheGag) {
  vgtest::RoomRun r(vgtest::Save(105, 26), vgtest::RunOptions().stub(kHouses));
  auto s = r.run({"press escape 50", "wait 3000"});
  ASSERT_EQ(s["paused"], true);
  EXPECT_EQ(blasts(r), 0);
  EXPECT_EQ(s["room"], kGag);
  r.run({"press escape 50", "wait 1500"});
  EXPECT_EQ(blasts(r), 1);
  r.run({"wait-until room " + std::string(kHouses) + " 5000"});
}

// In a build without the houses street the way back is refused: the white fade goes and the
// controls come back on the clifftop.
TEST(FineMondo, WithoutTheHousesStreetTheControlsComeBack) {
  vgtest::RoomRun r(vgtest::Save(105, 26), vgtest::RunOptions().without(kHouses));
  r.run({"wait 5000"});
  auto s = r.state();
  EXPECT_EQ(s["room"], kGag);
  EXPECT_TRUE(r.game->console.saw("scene index 26 has no room in this build"));
  EXPECT_FLOAT_EQ(r.game->animations.fader()->alpha, 0);
  EXPECT_EQ(s["input"], true);
  EXPECT_EQ(s["cinematic"], false);
  EXPECT_EQ(s["joystick"]["isPaused"], false);
}

}  // namespace
