// The inn's dark corner played headless: in from the right, the stranger met within reach, the
// close-up, either answer, and the run off into the night under the bridge.
#include <gtest/gtest.h>

#include "game/foundation/game_progress.hpp"
#include "game/foundation/txt_mng.hpp"
#include "support/room_run.hpp"

namespace {

constexpr int kAfterDinner = 37, kCorner = 38, kBridge = 20;

TEST(LocandaAngolo, TheStrangerSpeaksOnceAndRedozRunsUnderTheBridge) {
  for (int answer : {10450, 10451}) {
    SCOPED_TRACE(answer);
    vgtest::RoomRun r(vgtest::Save(kCorner, kAfterDinner).flag("cenato", 1),
                      vgtest::RunOptions().stub("1_tarnholm.citta.locandaDopo"));
    r.skipLines(10442, 10444);
    r.untilInput();
    EXPECT_GT(r.playerX(), r.cx());  // in at the right, the way back to the inn
    EXPECT_EQ(r.exitTo("limitL"), std::nullopt);
    EXPECT_EQ(r.exitTo("limitR"), std::nullopt);
    EXPECT_EQ(r.room().getGrp(7)->alpha, 0);
    EXPECT_EQ(r.room().getGrp(8)->alpha, 0);
    // Walking up to him: within 100 px the scene starts.
    r.run({"key down a"});
    r.run({"wait-until line.id 10445 15000", "key up a"});
    EXPECT_LT(std::abs(r.playerX() - r.obj("ramingo")->x), 100);
    r.skipLine(10445);
    r.run({"frames 2"});
    EXPECT_EQ(r.room().getGrp(7)->alpha, 1);
    r.skipLines(10446, 10449);
    r.choose(answer);
    r.skipLines(10452, 10454);
    r.run({"frames 2"});
    EXPECT_EQ(r.room().getGrp(7)->alpha, 0);
    EXPECT_EQ(r.room().getGrp(8)->alpha, 0);
    r.skipLine(10455);
    // 10456 goes straight into the history, 10457 stays on the board while he runs.
    auto s = r.run({"frames 3"});
    EXPECT_EQ(s["line"]["id"], 10457);
    const auto& log = r.game->gameProgress.conversations;
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2]["text"], r.game->txtMng.getStory(10456));
    EXPECT_EQ(log[log.size() - 1]["text"], r.game->txtMng.getStory(10457));
    EXPECT_EQ(r.plays("cane"), 1);
    const float x = r.playerX();
    r.run({"wait 500"});
    EXPECT_LT(r.playerX(), x - 20);
    r.skipLine(10457);
    for (int i = 0; i < 600 && r.sceneIdx() != kBridge; ++i) r.run({"frames 1"});
    EXPECT_EQ(r.sceneIdx(), kBridge);
    EXPECT_EQ(r.saved()["prevSceneIdx"], kCorner);
  }
}

}  // namespace
