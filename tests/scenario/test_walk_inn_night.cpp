// From the inn's door into the night headless: the purse pays for dinner, the tip at the left table
// leads to the dark corner, the stranger sends Redoz under the bridge; then the inn's rooms to the
// card table and back. Every change saves where the party stands, where it came from and what the
// night has changed.
#include <gtest/gtest.h>

#include "game/episodes/ep1/village/gioco_carte.hpp"
#include "support/room_run.hpp"

namespace {

constexpr int kBridge = 20, kOutside = 22, kBackWindow = 23, kInn = 34, kMusicians = 35, kCards = 36,
              kAfterDinner = 37, kCorner = 38;

TEST(WalkInnNight, FromTheInnsDoorToUnderTheBridge) {
  vgtest::RoomRun r(vgtest::Save(kOutside, kBridge)
                        .status(kOutside)
                        .status(kBridge)
                        .item("sacchettoMonete")
                        .goal({{"id", 8500}})
                        .onNewGame());
  r.untilInput();
  r.useOn("sacchettoMonete", "entrata");
  EXPECT_EQ(r.sayAll(7), vgtest::lineRange(10344, 10350));
  r.untilNextRoom(kAfterDinner, 10000);
  auto save = r.savedAt(kAfterDinner, kOutside);
  EXPECT_EQ(save["interactiveObjects"]["22#entrata"], 1);
  EXPECT_EQ(r.savedCount("sacchettoMonete"), 0);

  r.skipLines(10415, 10417);
  r.choose(10422);
  r.sayAll();
  r.untilInput();
  r.walkTo("bottigliaBad2");
  EXPECT_EQ(r.sayAll(), vgtest::lineRange(10431, 10441));
  r.untilInput();
  r.leaveBy("limitR", kCorner);
  save = r.savedAt(kCorner, kAfterDinner);
  EXPECT_EQ(save["cenato"], 1);
  EXPECT_EQ(save["goals"][0]["done"], 1);

  r.skipLines(10442, 10444);
  r.untilInput();
  r.walkTo("ramingo");
  r.skipLines(10445, 10449);
  r.choose(10450);
  r.skipLines(10452, 10455);
  r.skipLine(10457);
  r.untilNextRoom(kBridge, 15000);
  save = r.savedAt(kBridge, kCorner);
  EXPECT_EQ(save["cenato"], 1);
}

// The card table is no edge: a game accepted at it leads in, and every game ends back at it.
TEST(WalkInnNight, FromTheInnToTheCardTableAndBack) {
  vgtest::RoomRun r(vgtest::Save(kInn, kBackWindow).status(kInn).status(kMusicians, 3),
                    vgtest::RunOptions().withSeed(1).stub("1_tarnholm.citta.locandaRetroFinestra"));
  r.untilInput();
  r.leaveBy("limitR", kMusicians);
  r.savedAt(kMusicians, kInn);
  r.untilInput();
  r.expectEdges(true, kInn, std::nullopt);

  r.actOn("carteHs");
  r.skipLines(102456, 102457);
  r.choose(102491);
  r.untilNextRoom(kCards, 10000);
  r.savedAt(kCards, kMusicians);
  // A call before the deal is done loses at once, which ends the game soonest.
  r.run({"wait 500"});
  const auto table = vg::ep1::gioco_carte::tableView(r.room());
  ASSERT_TRUE(table.call);
  r.tap(table.call);
  const auto said = r.sayAll(7);
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.back(), 102508);
  r.untilScene(kMusicians);
  const auto save = r.savedAt(kMusicians, kCards);
  EXPECT_EQ(save["giocatoCarte"], 1);
  EXPECT_EQ(save["sceneVars"]["35#st"], 3);
  r.untilInput();
  EXPECT_NEAR(r.playerX(), r.obj("carteHs")->x, 5);
  EXPECT_EQ(r.exitTo("limitL"), kInn);

  r.leaveBy("limitL", kInn);
  r.savedAt(kInn, kMusicians);
  r.untilInput();
  r.expectEdges(false, kBackWindow, kMusicians);
}

}  // namespace
