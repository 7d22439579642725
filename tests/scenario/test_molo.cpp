// The pier's two rooms played headless: goal 8502 done on the pier, the stranger who bars the
// way, and the departure that ends in the outro with the episode completed; a save left at the
// departure, or standing in the ship act this build lacks, always continues.
#include <gtest/gtest.h>

#include "game/foundation/game_progress.hpp"
#include "support/room_run.hpp"

namespace {

const eng::Json kGoalOpen = {{"id", 8502}, {"done", 0}};

TEST(Molo, OnThePierTheGoalIsDone) {
  vgtest::RoomRun r(vgtest::Save(45, 43).status(45).goal(kGoalOpen));
  EXPECT_EQ(r.state()["room"], "1_tarnholm.citta.molo1");
  r.skipLines(10544, 10545);
  r.untilInput();
  EXPECT_EQ(r.state()["goals"], (eng::Json::array({{{"id", 8502}, {"done", true}}})));
  EXPECT_EQ(r.exitTo("limitL"), std::nullopt);  // no way back
  r.leaveBy("limitR", 46);
  EXPECT_EQ(r.saved()["goals"][0]["done"], 1);
}

TEST(Molo, TheDepartureEndsInTheOutro) {
  vgtest::RoomRun r(vgtest::Save(46, 45).status(46).goal({{"id", 8502}, {"done", 1}}));
  EXPECT_EQ(r.state()["room"], "1_tarnholm.citta.molo2");
  r.skipLines(10546, 10548);
  // Redoz cannot walk past the stranger.
  r.run({"key down d", "wait 3000", "key up d"});
  EXPECT_LT(r.playerX(), r.room().characters.at("SenzaVolto")->x);
  const auto pier = r.game->baseSceneHelper.room();
  r.skipLines(10549, 10550);
  r.untilNextRoom(104, 10000, pier);
  EXPECT_EQ(r.state()["room"], "1_tarnholm.outro");
  EXPECT_EQ(r.saved()["currentSceneIdx"], 104);
  EXPECT_EQ(r.saved()["prevSceneIdx"], 46);
  r.run({"frames 5"});
  EXPECT_EQ(vgtest::decodeFile(r.data.path / vg::kSettingsFile)["completedEpisodes"]["ep1"], 1);

  // Continue from that save, as a player does: the outro again.
  vgtest::RoomRun again(vgtest::Save(r.saved()), vgtest::RunOptions().fromMenu());
  EXPECT_EQ(again.state()["room"], "1_tarnholm.outro");
}

// A save standing in the ship act (no room in this build) is read as the outro: Continue plays it
// instead of refusing the save.
TEST(Molo, ASaveInTheShipActContinuesAtTheOutro) {
  for (int idx : {47, 75, 103}) {
    SCOPED_TRACE(idx);
    vgtest::RoomRun r(vgtest::Save(idx, idx - 1).flag("tempo", 500), vgtest::RunOptions().fromMenu());
    EXPECT_EQ(r.state()["room"], "1_tarnholm.outro");
    EXPECT_EQ(r.sceneIdx(), 104);
    EXPECT_TRUE(r.saw("has no room in this build: the game continues at the outro"));
  }
}

// The scenery moves for as long as its room lasts: on the pier the ropes sway and the glows, the
// lamps' light and the net breathe; at its end the sails, the ferryman and the rowing boat bob.
TEST(Molo, TheSceneryMovesUntilTheRoomGoes) {
  struct Case {
    const char* name;
    vgtest::Save saved;
    std::vector<std::pair<std::string, std::string>> loops;
    int next;
  };
  const Case cases[] = {
      {"the pier",
       vgtest::Save(45, 43).status(45).goal(kGoalOpen),
       {{"corda1", "y"},
        {"corda1", "xScale"},
        {"corda2", "rotation"},
        {"luce1", "alpha"},
        {"luce2", "alpha"},
        {"lucilampioniBig", "alpha"},
        {"rete", "effect.intensity"}},
       46},
      {"the end of the pier",
       vgtest::Save(46, 45).status(46).goal({{"id", 8502}, {"done", 1}}),
       {{"vela1", "y"},
        {"vela2", "y"},
        {"vela3", "y"},
        {"caronte", "y"},
        {"scialuppa", "y"},
        {"luce", "alpha"}},
       45},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    vgtest::RoomRun r(k.saved);
    r.expectSceneryLoops(k.loops, k.next);
  }
}

}  // namespace
