// The episode outro opened headless at scene index 104: the episode marked completed, and the
// credits with the play time.
#include <gtest/gtest.h>

#include "game/episodes/ep1/frame_rooms.hpp"
#include "game/foundation/game_progress.hpp"
#include "support/room_game.hpp"
#include "support/test_game.hpp"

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
  vgtest::TestGame t;
  std::vector<std::string> errors;
  vgtest::startEp1AtHarbour(t, errors);
  vgtest::loadEp1Tables(t);
  t.game.gameProgress.loadSettings();
  t.game.gameProgress.progress["currentSceneIdx"] = 104;
  t.game.gameProgress.progress["tempo"] = 125;
  t.game.baseScene.pendingRoom = "1_tarnholm.outro";
  t.engine.scenes.gotoScene(vg::kGameSceneName);
  auto room = t.game.baseSceneHelper.room();
  ASSERT_TRUE(room);
  EXPECT_EQ(t.game.util.currentSceneName, "1_tarnholm.outro");
  EXPECT_EQ(t.game.gameProgress.settings["completedEpisodes"]["ep1"], 1);
  auto credits = room->obj("crediti");
  ASSERT_TRUE(credits);
  EXPECT_FLOAT_EQ(room->getGrp(11)->alpha, 0);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
