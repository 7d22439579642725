// The beach below the lighthouse played headless: the lighthouse looked at again and again with its
// rimshot, an item on it, the after-dinner music and signpost, and the walk along the shore rooms.
#include <gtest/gtest.h>

#include "support/room_run.hpp"

namespace {

using eng::Json;
using Lines = std::vector<long long>;
constexpr int kSpiaggia = 13, kSpiaggia2 = 14, kFaro = 15, kMappaCitta = 106;

struct Spiaggia2 : ::testing::Test {
  std::unique_ptr<vgtest::RoomRun> g;
  void start(Json saved, int from = kSpiaggia) {
    saved["marinaioFaro"] = 1;  // walks through the lighthouse shore are not stopped by the ghost
    g.reset();
    g = std::make_unique<vgtest::RoomRun>(vgtest::Save(saved).at(kSpiaggia2, from));
    g->run({"wait-until input true 10000"});
    ASSERT_EQ(g->sceneIdx(), kSpiaggia2);
  }
};

TEST_F(Spiaggia2, TheLighthouseCanBeLookedAtAgainAndItKeepsNoSavedState) {
  start({{"allItems", {{"seppia", 1}}}});
  g->walkTo("faroHS");
  for (int i = 1; i <= 2; ++i) {
    g->act();
    EXPECT_EQ(g->sayAll(), (Lines{10077, 10078, 10079}));
    EXPECT_EQ(g->plays("badumts"), i);
    EXPECT_FALSE(g->ext("faroHS").onView->done);
  }
  g->select("seppia");
  g->act();
  // The lighthouse's answer or, on the coin's other side, the cuttlefish's own.
  const auto said = g->sayAll();
  EXPECT_TRUE(said == Lines{10080} || said == Lines{10082}) << testing::PrintToString(said);
  EXPECT_TRUE(g->holds("seppia"));
  g->leaveBy("limitR", kFaro);
  EXPECT_FALSE(g->saved()["interactiveObjects"].contains("14#faroHS"));
}

TEST_F(Spiaggia2, MusicAndSignpostFollowDinner) {
  struct Case {
    Json saved;
    const char* song;
    double volume;
    bool signpost;
  };
  for (const Case& c :
       {Case{Json::object(), "tribale", 0.2, false}, Case{{{"cenato", 1}}, "casualAllegra2", 0.8, true}}) {
    start(c.saved);
    EXPECT_EQ(g->state()["music"], c.song);
    EXPECT_EQ(g->progress()["canzone"], c.song);
    EXPECT_DOUBLE_EQ(g->room().decl.songVolume.value_or(0.2), c.volume);
    EXPECT_EQ(g->state()["objects"]["mappaCitta"], c.signpost);
  }
}

TEST_F(Spiaggia2, WalksOnBothWaysAndEntersFromTheRightSide) {
  struct Case {
    int from;
    bool fromLeft;
  };
  // No edge leads to the town map: from it the party walks in from the left.
  for (const Case& c : {Case{kSpiaggia, true}, Case{kFaro, false}, Case{kMappaCitta, true}}) {
    SCOPED_TRACE(c.from);
    start({}, c.from);
    g->expectEdges(c.fromLeft, kSpiaggia, kFaro);
  }
  // On to the lighthouse shore, in from the beach side; back through here to the beach, in from
  // its right. Every change is saved at once.
  struct Leg {
    const char* edge;
    int to;
    bool inFromLeft;
  };
  for (const Leg& l : {Leg{"limitR", kFaro, true}, Leg{"limitL", kSpiaggia2, false},
                       Leg{"limitL", kSpiaggia, false}, Leg{"limitR", kSpiaggia2, true}}) {
    SCOPED_TRACE(l.to);
    const int from = g->sceneIdx();
    g->leaveBy(l.edge, l.to);
    auto s = g->saved();
    EXPECT_EQ(s["currentSceneIdx"], l.to);
    EXPECT_EQ(s["prevSceneIdx"], from);
    EXPECT_EQ(g->playerX() < g->cx(), l.inFromLeft);
  }
}

}  // namespace
