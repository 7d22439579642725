// The woods played headless from saved games: the goat's quiz lost, then won for the beads; the
// goat's lines before the outhouse story is over; the first visit's dropping.
// Room file: bosco.cpp, on woods_scenery.cpp and the sky of night_sky.cpp.
#include <gtest/gtest.h>

#include "support/room_run.hpp"

namespace {

constexpr const char* kWoods = "1_tarnholm.citta.bosco";

vgtest::Save woods() { return vgtest::Save(11, 12).status(11, 1); }

void answer(vgtest::RoomRun& r, std::initializer_list<int> choices) {
  r.actOn("capra");
  for (int id : choices) r.choose(id);
}

TEST(Bosco, AWrongSetEndsTheQuizThenFourRightAnswersGiveTheBeads) {
  vgtest::RoomRun r(woods().flag("wcAperto", 3));
  r.untilInput();
  ASSERT_EQ(r.state()["room"], kWoods);
  // The reward is not scenery before it is won.
  EXPECT_EQ(r.state()["objects"]["palline"], false);

  answer(r, {10179, 10180, 10196, 10182});  // the third one wrong
  r.skipLine(10200);
  r.untilInput();
  EXPECT_FALSE(r.holds("palline"));
  EXPECT_FALSE(r.progress().contains("perlePrese"));
  EXPECT_EQ(r.state()["objects"]["palline"], false);

  answer(r, {10179, 10180, 10181, 10182});
  r.skipLines(10201, 10202);
  r.untilInput();
  EXPECT_TRUE(r.holds("palline"));
  EXPECT_EQ(r.progress()["perlePrese"], 1);
  EXPECT_EQ(r.progress()["sceneVars"]["11#capra"], 1);
  EXPECT_EQ(r.progress()["takenItems"]["11#palline"], true);
  EXPECT_TRUE(vg::objExt(r.obj("capra"))->onView->done);  // inert from now on
}

TEST(Bosco, AWonQuizLeavesTheGoatInertOnTheNextVisit) {
  vgtest::RoomRun r(
      woods().flag("wcAperto", 3).sceneVar(11, "capra", 1).taken(11, "palline").item("palline"));
  r.untilInput();
  EXPECT_TRUE(vg::objExt(r.obj("capra"))->onView->done);
  EXPECT_EQ(r.state()["objects"]["palline"], false);
  EXPECT_EQ(r.progress()["allItems"]["palline"], 1);
}

TEST(Bosco, BeforeTheOuthouseStoryIsOverTheGoatOnlyAnswers) {
  for (eng::Json wc : {eng::Json(), eng::Json(2)}) {
    SCOPED_TRACE(wc.dump());
    auto saved = woods();
    if (!wc.is_null()) saved.flag("wcAperto", wc);
    vgtest::RoomRun r(saved);
    r.untilInput();
    r.actOn("capra");
    r.skipLine(10122);
    auto s = r.skipLine(10123);
    EXPECT_EQ(s["choices"], nullptr);
    r.untilInput();
  }
}

TEST(Bosco, AWrongItemOnTheGoatIsAnsweredAndCounted) {
  vgtest::RoomRun r(woods().item("formaggio"));
  r.untilInput();
  r.useOn("formaggio", "capra");
  r.skipLine(10124);
  r.untilInput();
  EXPECT_TRUE(r.holds("formaggio"));
  EXPECT_EQ(r.progress()["wrongItemsCount"], 1);
}

TEST(Bosco, TheFirstVisitEndsWithADroppingOnRedoz) {
  vgtest::RoomRun r(vgtest::Save(11, 12));
  r.skipLines(10049, 10053);
  auto s = r.run({"wait-until line.id 10054 5000"});
  EXPECT_EQ(s["cinematic"], true);
  EXPECT_FLOAT_EQ(r.obj("cacca")->alpha, 1);
  EXPECT_NEAR(r.obj("cacca")->x, r.room().currentCharacter->x, 4);
  r.skipLines(10054, 10055);
  EXPECT_EQ(r.state()["cinematic"], true);  // the dropping is still fading
  r.untilInput(8000);
  EXPECT_FLOAT_EQ(r.obj("cacca")->alpha, 0);
  EXPECT_EQ(r.progress()["sceneVars"]["11#st"], 1);
}

}  // namespace
