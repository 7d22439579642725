// The running mini-game, started with the video game from the inventory in the harbour test room
// of a saved game: steering, quitting, a win, a crash, a close forced by a line, and later runs.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/episodes/ep1/outskirts/run_game.hpp"
#include "game/foundation/achievements.hpp"
#include "game/foundation/sound_mng.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/line_driver.hpp"
#include "support/item_rooms.hpp"
#include "support/room_run.hpp"

namespace {

using Kind = vg::ep1::RunGame::Kind;

constexpr const char* kRoomSong = "locanda";
constexpr int kClosingLine = 102547;

struct RunGameScenario : ::testing::Test {
  std::shared_ptr<vgtest::AdventureLog> log = std::make_shared<vgtest::AdventureLog>();
  vgtest::RoomRun run{
      vgtest::Save({{"currentSceneIdx", 16}, {"canzone", kRoomSong}, {"allItems", {{"videogames", 1}}}})
          .onNewGame(),
      vgtest::RunOptions().withRooms([this](vg::Game& g) { vgtest::addAdventureRooms(g, log); })};
  float cy = 0;

  void SetUp() override {
    auto s = run.run({"wait 1500"});
    ASSERT_EQ(s["room"], vgtest::kAdventureRoomA);
    ASSERT_EQ(s["input"], true);
    cy = run.engine->display.metrics.centerY();
  }
  vg::Game& game() { return *run.game; }
  std::shared_ptr<vg::ep1::RunGame> mini() { return vg::ep1::runGameOf(run.room()); }
  eng::Json playVideoGame() { return run.use("videogames"); }
  // Clears the street but for the things of these kinds.
  void keepOnly(std::initializer_list<Kind> kinds) {
    for (const auto& t : mini()->things())
      if (std::find(kinds.begin(), kinds.end(), t.kind) == kinds.end()) t.obj->x = -1000;
  }
  const vg::ep1::RunGame::Thing* first(Kind k) {
    for (const auto& t : mini()->things())
      if (t.kind == k) return &t;
    return nullptr;
  }
  float cx() const { return run.engine->display.metrics.centerX(); }
  // The ramp right ahead with the rider in its band, the pothole wall behind it on every lane.
  void jumpNow() {
    keepOnly({Kind::ramp, Kind::obstacle});
    const float shift = first(Kind::ramp)->obj->x - cx() - 20;
    for (const auto& t : mini()->things())
      if (t.obj->x > 0) t.obj->x -= shift;
    mini()->rider()->y = cy + 45;
    run.run({"frames 10"});
  }
  // A pothole right under the rider.
  void crashNow() {
    auto& hole = *first(Kind::obstacle)->obj;
    hole.x = cx() + 5;
    hole.y = mini()->rider()->y + 1;
    run.run({"frames 2"});
  }
  bool unlocked(int id) {
    const auto& l = game().achievements.unlockedList;
    return std::find(l.begin(), l.end(), id) != l.end();
  }
};

TEST_F(RunGameScenario, TheKeysSteerWithinTheStreetAndTheExitQuits) {
  auto s = playVideoGame();
  ASSERT_TRUE(mini()->isShown()) << "the action key that started the game must not also quit it";
  EXPECT_EQ(s["music"], "dd");
  EXPECT_EQ(s["cinematic"], true);
  EXPECT_TRUE(run.room().decl.hideFeedBack);
  EXPECT_EQ(s["keySlot"], true);
  EXPECT_EQ(s["inventory"].back(), (eng::Json{{"key", "videogames"}, {"count", 1}}));  // not used up
  keepOnly({});
  // 2 px a frame; the lanes +0 and +90 themselves are never taken.
  run.run({"key down w", "wait 1000", "key up w"});
  EXPECT_FLOAT_EQ(mini()->rider()->y, cy + 2);
  run.run({"key down s", "wait 2000", "key up s"});
  EXPECT_FLOAT_EQ(mini()->rider()->y, cy + 88);

  s = run.run({"press e", "frames 2"});
  EXPECT_FALSE(mini()->isShown());
  EXPECT_EQ(s["line"]["id"], kClosingLine);
  EXPECT_EQ(s["music"], kRoomSong);  // at once, not after the line
  EXPECT_EQ(s["keySlot"], false);    // the exit left the key slot
  EXPECT_TRUE(run.room().decl.hideFeedBack);
  s = run.skipLine();
  s = run.run({"wait 300"});
  EXPECT_EQ(s["line"], nullptr);
  EXPECT_EQ(s["cinematic"], false);
  EXPECT_FALSE(run.room().decl.hideFeedBack);
  // A later action key reaches no stale exit: no second closing line.
  s = run.run({"press e", "frames 2"});
  EXPECT_NE(s["line"]["id"], kClosingLine);
}

TEST_F(RunGameScenario, TheRampWinsAndClosesThreeSecondsLater) {
  playVideoGame();
  jumpNow();
  EXPECT_TRUE(mini()->jumped());
  EXPECT_TRUE(unlocked(424));
  EXPECT_FLOAT_EQ(mini()->shadow()->alpha, 0.3f);
  run.run({"wait 1000"});
  EXPECT_FALSE(mini()->stopped()) << "nothing collides after the jump, the wall included";
  EXPECT_FLOAT_EQ(mini()->shadow()->alpha, 0);
  auto s = run.run({"wait 2100"});
  EXPECT_FALSE(mini()->isShown());
  EXPECT_EQ(s["line"]["id"], kClosingLine);
  EXPECT_EQ(s["music"], kRoomSong);
  run.skipLine();
  run.run({"wait 300"});
  // A new run after a win collides again: at +20 the first pothole of lane +30 reaches the rider
  // after about five seconds.
  playVideoGame();
  ASSERT_TRUE(mini()->isShown());
  EXPECT_FALSE(mini()->jumped());
  run.run({"wait 6000"});
  EXPECT_TRUE(mini()->stopped());
  EXPECT_TRUE(game().soundMng.effect("cadutaBici")->isPlayed);
}

TEST_F(RunGameScenario, AQuitAfterTheJumpLeavesTheNextGameAlone) {
  playVideoGame();
  jumpNow();
  ASSERT_TRUE(mini()->jumped());
  auto s = run.run({"press e", "frames 2"});
  run.skipLine();
  EXPECT_FALSE(mini()->isShown());
  playVideoGame();
  keepOnly({});
  // The first game's win closure falls due here; the second game stays.
  s = run.run({"wait 3000"});
  EXPECT_TRUE(mini()->isShown());
  EXPECT_EQ(s["line"], nullptr);
  EXPECT_EQ(s["music"], "dd");
}

TEST_F(RunGameScenario, ACrashRestartsTheStreetAndQuittingInTheSpinEndsIt) {
  playVideoGame();
  const std::size_t fresh = mini()->things().size();
  auto& bike = *game().soundMng.effect("cadutaBici");
  // At +20 the first pothole of lane +30 reaches the rider after about five seconds.
  run.run({"wait 6000"});
  ASSERT_TRUE(bike.isPlayed);
  EXPECT_TRUE(mini()->stopped());
  const float xBefore = mini()->things().back().obj->x;
  run.run({"frames 10"});
  EXPECT_FLOAT_EQ(mini()->things().back().obj->x, xBefore);  // the street stands still
  run.run({"wait 2100"});
  EXPECT_FALSE(mini()->stopped());
  EXPECT_EQ(mini()->things().size(), fresh);
  EXPECT_FLOAT_EQ(mini()->rider()->y, cy + 20);
  EXPECT_FLOAT_EQ(mini()->rider()->rotation, 0);

  // Quitting during the spin: the pending restart does not rebuild the next game.
  crashNow();
  ASSERT_TRUE(mini()->stopped());
  run.run({"press e", "frames 2"});
  run.skipLine();
  EXPECT_FALSE(mini()->isShown());
  playVideoGame();
  keepOnly({});
  run.run({"wait 2500"});
  EXPECT_TRUE(mini()->isShown());
  EXPECT_FALSE(mini()->stopped());
  EXPECT_EQ(std::count_if(mini()->things().begin(), mini()->things().end(),
                          [](const auto& t) { return t.obj->x > 0; }),
            0)
      << "the old crash rebuilt the new game";
}

TEST_F(RunGameScenario, ALineClosesTheGameAndBringsTheRoomBack) {
  playVideoGame();
  keepOnly({});
  game().lineDriver.updateConversation(8000);
  auto s = run.run({"frames 2"});
  EXPECT_FALSE(mini()->isShown());
  EXPECT_EQ(s["music"], kRoomSong);
  EXPECT_FALSE(run.room().decl.hideFeedBack);
  EXPECT_EQ(s["keySlot"], false);
  EXPECT_EQ(s["line"]["id"], 8000);
  run.skipLine();
  s = run.run({"wait 300"});
  EXPECT_EQ(s["cinematic"], false);
  EXPECT_EQ(s["line"], nullptr) << "a forced close says no closing line";
}

TEST_F(RunGameScenario, ASecondRoomGetsAWorkingGame) {
  playVideoGame();
  run.run({"press e", "frames 2"});
  run.skipLine();
  ASSERT_TRUE(
      game().roomChange.goToNextScene(game().navigator.scenes->indexOfScene(vgtest::kAdventureRoomB)));
  auto s = run.run({"wait 3000"});
  ASSERT_EQ(s["room"], vgtest::kAdventureRoomB);
  playVideoGame();
  ASSERT_TRUE(mini()->isShown());
  const float x0 = mini()->things().front().obj->x;
  run.run({"frames 10"});
  EXPECT_LT(mini()->things().front().obj->x, x0);
}

}  // namespace
