// The episode outro opened headless at scene index 104: the episode marked completed, and the
// credits with the play time.
#include <gtest/gtest.h>

#include "game/episodes/ep1/frame_rooms.hpp"
#include "game/foundation/game_progress.hpp"
#include "game/foundation/ui_kit.hpp"
#include "support/room_run.hpp"

namespace {

TEST(OutroCredits, EndWithThePlayTimeWithoutLeadingZeros) {
  const auto story = [](int id) { return "#" + std::to_string(id); };
  for (const auto& [tempo, end] :
       {std::pair{125.0, "\n0:2:5"}, std::pair{0.0, "\n0:0:0"}, std::pair{3725.0, "\n1:2:5"}}) {
    const std::string s = vg::ep1::outroCreditsText(story, tempo);
    EXPECT_TRUE(s.ends_with(end)) << s;
  }
  const std::string s = vg::ep1::outroCreditsText(story, 0);
  EXPECT_TRUE(s.starts_with("#590\n\n#591\n#592\n\n#593\n"));
  EXPECT_NE(s.find("#612\nCode, art and stand-ins"), std::string::npos);
  EXPECT_NE(s.find("#622\n\n\n\n0:0:0"), std::string::npos);
}

TEST(Outro, MarksTheEpisodeCompletedAndHidesTheCredits) {
  vgtest::RoomRun r(vgtest::Save(104, 103).flag("tempo", 125).onNewGame());
  EXPECT_EQ(r.game->util.currentSceneName, "1_tarnholm.outro");
  EXPECT_EQ(r.game->gameProgress.settings["completedEpisodes"]["ep1"], 1);
  ASSERT_TRUE(r.obj("crediti"));
  EXPECT_FLOAT_EQ(r.room().getGrp(11)->alpha, 0);
}

}  // namespace

namespace {

using vgtest::RoomRun;

// The trophy of episode 1 on the study's shelf shows in colour once the episode is completed.
bool trophyLit(RoomRun& t) {
  auto trophy = t.obj("ep1");
  return trophy && trophy->fill.color.r == 1 && trophy->fill.color.g == 1 && trophy->fill.color.b == 1;
}

// The console's SUPERHACK puts the save at the outro; continuing plays it (never the recap), the
// credits roll and the main menu comes back with the episode completed.
TEST(OutroScenario, ReachedThroughTheConsoleEndsWithTheEpisodeCompleted) {
  RoomRun t(vgtest::menuOnly());
  t.toMainMenu();
  EXPECT_FALSE(trophyLit(t));
  t.tapCat();
  ASSERT_EQ(t.state()["popup"]["title"], "Cheats menu");
  ASSERT_EQ(t.command("SUPERHACK=104=ep1"), "DONE!\nSUPERHACK=104=ep1");
  EXPECT_EQ(vgtest::decodeFile(t.data.path / "ep1.txt")["currentSceneIdx"], 104);
  vg::runAction(*t.game->popUp.buttons->buttons.back(), vg::Json::object());  // close
  t.runFor(1200);
  ASSERT_TRUE(t.state()["popup"].is_null());

  t.continueSave();
  ASSERT_EQ(t.state()["room"], "1_tarnholm.outro");
  EXPECT_FALSE(trophyLit(t));  // the shelf was lit before the mark was set
  t.skipLines(11162, 11170);
  EXPECT_EQ(vgtest::decodeFile(t.data.path / vg::kSettingsFile)["completedEpisodes"]["ep1"], 1);
  // The credits rise for 75 s after the last line, then the main menu.
  t.runFor(70000);
  EXPECT_EQ(t.state()["room"], "1_tarnholm.outro");
  t.run("wait-until menu.room menu.menu 15000");
  auto s = t.state();
  EXPECT_EQ(s["menu"]["room"], "menu.menu");
  EXPECT_EQ(s["music"], "menu");
  EXPECT_TRUE(trophyLit(t));
  EXPECT_EQ(vgtest::decodeFile(t.data.path / "ep1.txt")["currentSceneIdx"], 104);
}

}  // namespace
