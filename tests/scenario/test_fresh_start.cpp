// A new game from a fresh data folder, by keyboard alone: the title sequence, the main menu, the
// intro's lines skipped one a second, the fade, the harbour's opening to its end, the first move, the
// exits 3 s later and a walk into the right edge.
#include <gtest/gtest.h>

#include "game/foundation/game_progress.hpp"
#include "game/foundation/sound_mng.hpp"
#include "support/room_run.hpp"

namespace {

using vgtest::RoomRun;

constexpr const char* kPorto = "1_tarnholm.citta.porto";
constexpr int kPortoIdx = 16, kRightIdx = 17;

bool exitsOpen(RoomRun& t) { return t.exitOpen("limitL") && t.exitOpen("limitR"); }

TEST(FreshStart, TitleToTheHarboursOpenExitsByKeyboard) {
  RoomRun t(vgtest::menuOnly());
  t.toMainMenu();
  t.press("e");  // Play
  t.press("e");  // New game
  ASSERT_EQ(t.state()["room"], "1_tarnholm.intro");

  t.skipLines(10011, 10026);
  // The fade to black, then the harbour.
  t.run(std::string("wait-until room ") + kPorto + " 6000");
  ASSERT_EQ(t.state()["room"], kPorto);
  auto save = vgtest::decodeFile(t.data.path / "ep1.txt");
  EXPECT_EQ(save["currentSceneIdx"], kPortoIdx);
  EXPECT_EQ(save["prevSceneIdx"], 1);
  EXPECT_FALSE(exitsOpen(t));
  auto* rain = t.game->soundMng.effect("pioggia");
  EXPECT_TRUE(rain && !rain->isPlaying());  // the study's rain stays behind

  t.skipLines(10027, 10042);
  EXPECT_EQ(t.state()["goals"], (eng::Json::array({{{"id", 8500}, {"done", false}}})));
  t.run("wait-until joystick.isPaused false 3000");
  EXPECT_FALSE(exitsOpen(t));
  // Redoz stands in view, the camera still at the room's left end.
  auto s = t.state();
  const double onScreen = s["player"]["x"].get<double>() + s["camera"].get<double>();
  EXPECT_GT(onScreen, 0);
  EXPECT_LT(onScreen, t.engine->display.metrics.contentWidth);
  // Nothing opens while the player stands still.
  t.runFor(5000);
  EXPECT_FALSE(exitsOpen(t));

  t.run("key down d");
  t.runFor(300);
  t.run("key up d");
  t.runFor(2500);
  EXPECT_FALSE(exitsOpen(t));
  t.runFor(600);
  s = t.state();
  EXPECT_TRUE(exitsOpen(t)) << s["exits"].dump();
  EXPECT_EQ(s["buttons"][0]["blinking"], true);  // the interact overlay's action button

  // The right edge leads on to a room this build may not have yet.
  const bool nextBuilt = t.game->roomChange.hasRoomAt(kRightIdx);
  if (nextBuilt)
    t.leaveBy("limitR", kRightIdx);
  else
    t.run({"key down d", "wait 60000", "key up d"});
  save = vgtest::decodeFile(t.data.path / "ep1.txt");
  if (nextBuilt) {
    t.runFor(2000);
    EXPECT_NE(t.state()["room"], kPorto);
    EXPECT_EQ(save["currentSceneIdx"], kRightIdx);
    EXPECT_EQ(save["prevSceneIdx"], kPortoIdx);
  } else {
    EXPECT_EQ(t.state()["room"], kPorto);
    EXPECT_TRUE(t.saw("scene index 17 has no room in this build"));
    EXPECT_EQ(save["currentSceneIdx"], kPortoIdx);
  }
}

}  // namespace
