// The recap of a continued save: the count of recaps, the small cat, and the way back to the
// saved room keeping the count.
#include <gtest/gtest.h>

#include "game/foundation/game_progress.hpp"
#include "support/room_game.hpp"
#include "support/room_run.hpp"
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

namespace {

using vgtest::RoomRun;
constexpr std::int64_t kNow = 1767225600;  // the test clock

// A harbour save continued from the play page a while after the last play: the recap's lines, each
// skipped a second after it shows, then the saved room. The recap itself writes nothing.
TEST(RecapScenario, ContinuingAfterALongPausePlaysTheRecapThenTheSavedRoom) {
  struct Case {
    const char* name;
    std::int64_t away;          // seconds since the last play
    std::optional<int> recaps;  // recaps already in the save
    std::vector<int> lines;
    int count;  // the count after this recap
  };
  const Case cases[] = {
      {"first recap, five hours away: the cat gag",
       5 * 3600 + 10,
       std::nullopt,
       {8400, 8401, 8402, 8403, 8404},
       1},
      {"first recap, two hours away", 2 * 3600, std::nullopt, {8402}, 1},
      {"second recap: no gag", 5 * 3600 + 10, 1, {8400, 8401, 8402}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RoomRun t(vgtest::menuOnly());
    vg::Json save{
        {"currentSceneIdx", 16}, {"prevSceneIdx", 15}, {"tempo", 500}, {"sceneVars", {{"16#st", 1}}}};
    if (c.recaps) save["recap"] = *c.recaps;
    t.writeSave(vgtest::Save(save));
    vgtest::writeRaw(t.data.path / vg::kSettingsFile, vg::Json{{"lastPlayed", kNow - c.away}}.dump());
    t.toMainMenu();
    const std::string saved = vgtest::readRaw(t.data.path / "ep1.txt");
    t.continueSave();
    ASSERT_EQ(t.state()["room"], "recap");
    EXPECT_EQ(t.obj("gatto")->alpha == 0, c.count % 2 == 1);
    for (int id : c.lines) {
      if (id == 8401) {
        t.run("wait-until line.id 8401");
        EXPECT_EQ(t.state()["line"]["text"], "5 hours have gone by since your last visit.");
      }
      t.skipLine(id);
    }
    t.run("wait-until room 1_tarnholm.citta.porto 5000");
    auto s = t.state();
    EXPECT_EQ(s["room"], "1_tarnholm.citta.porto");
    EXPECT_EQ(s["music"], "villaggio");
    EXPECT_TRUE(t.exitOpen("limitL") && t.exitOpen("limitR"));  // no opening again
    EXPECT_EQ(t.game->gameProgress.progress["recap"], c.count);
    EXPECT_EQ(t.game->gameProgress.progress["tempo"], 500);
    EXPECT_EQ(vgtest::readRaw(t.data.path / "ep1.txt"), saved);
  }
}

}  // namespace
