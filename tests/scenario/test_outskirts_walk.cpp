// The outskirts walked on foot from the harbour to the inside of the wreck and back, through every
// room between: each change is saved at once and the party comes in by the way back.
#include <gtest/gtest.h>

#include "support/room_run.hpp"

namespace {

using eng::Json;
constexpr int kInside = 2, kWreck = 10, kWoods = 11, kCliff = 12, kSpiaggia = 13, kSpiaggia2 = 14, kFaro = 15,
              kPorto = 16;

TEST(OutskirtsWalk, FromTheHarbourToTheWreckInsideAndBack) {
  // Every room seen before, so no first visit holds the party up; the ghost lets it by the lighthouse.
  Json saved = {{"marinaioFaro", 1}, {"sceneVars", Json::object()}};
  for (int idx : {kPorto, kFaro, kSpiaggia2, kSpiaggia, kCliff, kWoods, kWreck, kInside})
    saved["sceneVars"][std::to_string(idx) + "#st"] = 1;
  vgtest::RoomRun g(vgtest::Save(saved).at(kPorto, kPorto + 1));
  g.run({"wait-until input true 10000"});
  ASSERT_EQ(g.sceneIdx(), kPorto);

  // by: the edge walked through, or the object acted on where the way on is not an edge.
  // back: what leads back in the new room; the party comes in on its side.
  struct Leg {
    const char* by;
    int to;
    const char* back;
  };
  const Leg legs[] = {
      {"limitL", kFaro, "limitR"},    {"limitL", kSpiaggia2, "limitR"}, {"limitL", kSpiaggia, "limitR"},
      {"limitL", kCliff, "limitR"},   {"limitL", kWoods, "limitL"},     {"relitto", kWreck, "limitR"},
      {"relitto", kInside, "limitL"}, {"limitL", kWreck, "relitto"},    {"limitR", kWoods, "relitto"},
      {"limitL", kCliff, "limitL"},   {"limitR", kSpiaggia, "limitL"},  {"limitR", kSpiaggia2, "limitL"},
      {"limitR", kFaro, "limitL"},    {"limitR", kPorto, "limitL"},
  };
  for (const Leg& l : legs) {
    const int from = g.sceneIdx();
    SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(l.to));
    const std::string by = l.by;
    if (by == "limitL" || by == "limitR") {
      ASSERT_EQ(g.ext(by).onView->changeSceneToIdx, l.to) << by;
      ASSERT_FALSE(g.ext(by).onView->done) << by;
      // The harbour is too wide to cross within one walk's timeout: a head start first.
      if (from == kPorto) g.run({std::string("key down ") + (by == "limitL" ? "a" : "d"), "wait 10000"});
      g.leaveBy(by, l.to);
    } else {
      g.walkTo(by);
      g.act();
      g.run({"wait-until sceneIdx " + std::to_string(l.to) + " 10000", "wait-until input true 10000"});
    }
    ASSERT_EQ(g.sceneIdx(), l.to);
    const Json s = g.saved();
    EXPECT_EQ(s["currentSceneIdx"], l.to);
    EXPECT_EQ(s["prevSceneIdx"], from);
    ASSERT_TRUE(g.obj(l.back)) << l.back;
    EXPECT_EQ(g.ext(l.back).onView->changeSceneToIdx, from) << l.back;
    EXPECT_EQ(g.playerX() < g.cx(), g.obj(l.back)->x < g.cx()) << l.back;
  }
}

}  // namespace
