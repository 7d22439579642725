// The recap of a continued save: the count of recaps, the small cat, and the way back to the
// saved room keeping the count.
#include <gtest/gtest.h>

#include "game/foundation/game_progress.hpp"
#include "support/room_game.hpp"
#include "support/test_game.hpp"

namespace {

struct Recap : ::testing::Test {
  vgtest::TestGame t;
  std::vector<std::string> errors;

  void SetUp() override {
    vgtest::startEp1AtHarbour(t, errors);
    vgtest::loadEp1Tables(t);
  }
  // A save at the harbour holding `recap` (or none), continued after a long pause.
  void continueSave(std::optional<int> recap, int hoursAway) {
    auto& gp = t.game.gameProgress;
    if (recap) gp.progress["recap"] = *recap;
    gp.progress["tempo"] = 500;
    ASSERT_TRUE(gp.save());
    t.game.util.showRecap = true;
    t.game.util.scenaDopoPassatoTroppoDiff = hoursAway;
    t.engine.scenes.gotoScene(vg::kGameSceneName);
    ASSERT_TRUE(room());
    ASSERT_EQ(t.game.util.currentSceneName, "recap");
  }
  std::shared_ptr<vg::Room> room() const { return t.game.baseSceneHelper.room(); }
};

TEST_F(Recap, FirstRecapHidesTheSmallCat) {
  continueSave(std::nullopt, 5);
  EXPECT_EQ(t.game.gameProgress.progress["recap"], 1);
  EXPECT_FLOAT_EQ(room()->obj("gatto")->alpha, 0);
  EXPECT_FALSE(t.game.util.showRecap);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Recap, SecondRecapKeepsTheSmallCat) {
  continueSave(1, 2);
  EXPECT_EQ(t.game.gameProgress.progress["recap"], 2);
  EXPECT_GT(room()->obj("gatto")->alpha, 0);
}

// Leaving reloads the save, which holds the old count: the new one must survive, or every recap
// of this save would show the same variant.
TEST_F(Recap, LeavingOpensTheSavedRoomAndKeepsTheCount) {
  continueSave(1, -1);
  room()->leaveRecap();
  ASSERT_TRUE(room());
  EXPECT_EQ(t.game.util.currentSceneName, "1_tarnholm.citta.porto");
  EXPECT_EQ(t.game.gameProgress.progress["recap"], 2);
  EXPECT_EQ(t.game.gameProgress.progress["tempo"], 500);
}

}  // namespace
