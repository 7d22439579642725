// The beach below the lighthouse played headless: the lighthouse looked at again and again, the
// after-dinner music, and the walk between the beach and the lighthouse shore.
#include <gtest/gtest.h>

#include "support/shore_game.hpp"

namespace {

using eng::Json;
constexpr int kSpiaggia = 13, kSpiaggia2 = 14, kFaro = 15;

struct Spiaggia2 : ::testing::Test {
  std::unique_ptr<vgtest::ShoreGame> g;
  void start(const Json& saved, int from = kSpiaggia) {
    g = std::make_unique<vgtest::ShoreGame>(saved, kSpiaggia2, from);
    g->runMs(4000);
    ASSERT_EQ(g->t.game.gameProgress.currentSceneIdx(), kSpiaggia2);
  }
};

TEST_F(Spiaggia2, TheLighthouseCanBeLookedAtAgainAndItKeepsNoSavedState) {
  start({});
  auto& hs = g->ext("faroHS");
  ASSERT_TRUE(hs.onView);
  for (int i = 0; i < 2; ++i) {
    hs.onView->action();
    g->runMs(500);
    EXPECT_FALSE(hs.onView->done);
  }
  EXPECT_EQ(hs.onView->animatedAction, "osservaDiSpalle");
  g->leaveBy("limitR");
  EXPECT_FALSE(g->saved()["interactiveObjects"].contains("14#faroHS"));
}

TEST_F(Spiaggia2, MusicFollowsDinner) {
  struct Case {
    Json saved;
    const char* song;
    double volume;
  };
  for (const Case& c : {Case{Json::object(), "tribale", 0.2}, Case{{{"cenato", 1}}, "casualAllegra2", 0.8}}) {
    start(c.saved);
    EXPECT_EQ(g->progress()["canzone"], c.song);
    EXPECT_DOUBLE_EQ(*g->room()->decl.songVolume, c.volume);
  }
}

TEST_F(Spiaggia2, WalksOnBothWaysAndEntersFromTheRightSide) {
  struct Case {
    int from;
    bool fromLeft;
  };
  for (const Case& c : {Case{kSpiaggia, true}, Case{kFaro, false}}) {
    SCOPED_TRACE(c.from);
    start({}, c.from);
    EXPECT_EQ(g->room()->currentCharacter->x < g->cx(), c.fromLeft);
  }
  g->leaveBy("limitR");
  EXPECT_EQ(g->saved()["currentSceneIdx"], kFaro);
  EXPECT_EQ(g->t.game.gameProgress.currentSceneIdx(), kFaro);
  g->runMs(4000);
  EXPECT_LT(g->room()->currentCharacter->x, g->cx());  // in from the beach side
  g->leaveBy("limitL");
  g->leaveBy("limitL");
  EXPECT_EQ(g->saved()["currentSceneIdx"], kSpiaggia);
  g->runMs(4000);
  EXPECT_GT(g->room()->currentCharacter->x, g->cx());
}

}  // namespace
