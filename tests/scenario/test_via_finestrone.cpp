// The street under the big window played headless from saved games: the escort sailor's scene on
// the first pass only, then his talk and his answers to items, and the town-map signpost.
#include <gtest/gtest.h>

#include "game/runtime/personaggi.hpp"
#include "support/room_run.hpp"

namespace {

using eng::Json;
using Lines = std::vector<long long>;
constexpr int kVecchia = 27, kFinestrone = 28;

vgtest::Save window() { return vgtest::Save(kFinestrone, kVecchia).status(kFinestrone); }

vg::Character& sailor(vgtest::RoomRun& r) { return r.room().npc("MarinaioEscort"); }

TEST(ViaFinestrone, WalkingPastHimTheFirstTimeStartsHisScene) {
  vgtest::RoomRun r(window());
  r.untilInput();
  EXPECT_EQ(r.state()["room"], "1_tarnholm.citta.viaFinestrone");
  EXPECT_TRUE(r.ext("marinaioEscortHS").hideFeedBack);
  r.run({"key down d", "wait-until line.id 10254 20000", "key up d"});
  EXPECT_EQ(r.flag("marinaioEscortVisited"), 1);
  r.skipLines(10254, 10258);
  r.run({"wait-until line.id 10259 3000", "frames 2"});
  EXPECT_EQ(sailor(r).currSeq(), "culoOn");
  r.skipLines(10259, 10261);
  r.untilInput();
  // Back in his own stand once he stops talking.
  EXPECT_EQ(sailor(r).poses.count("stay"), 0u);
  EXPECT_TRUE(r.ext("marinaioEscortHS").hideFeedBack);  // for the rest of this visit
  r.leaveBy("limitR", 29);
  EXPECT_EQ(r.saved()["marinaioEscortVisited"], 1);

  // The next visit: walking past is only walking past; acting talks.
  vgtest::RoomRun next(vgtest::Save(r.saved()).at(kFinestrone, kVecchia));
  next.untilInput();
  EXPECT_FALSE(next.ext("marinaioEscortHS").hideFeedBack);
  ASSERT_TRUE(next.walkTo("marinaioEscortHS"));
  EXPECT_EQ(next.run({"wait 1500"})["line"], nullptr);
  next.act();
  EXPECT_EQ(next.sayAll(), (Lines{10353, 10354, 10355}));
  next.untilInput();
}

TEST(ViaFinestrone, ThePurseGetsItsOwnAnswer) {
  vgtest::RoomRun r(window().flag("marinaioEscortVisited").item("sacchettoMonete"));
  r.untilInput();
  for (int n = 0; n < 2; ++n) {
    r.useOn("sacchettoMonete", "marinaioEscortHS");
    EXPECT_EQ(r.sayAll(), (Lines{10359, 10360}));
    r.untilInput();
  }
  EXPECT_TRUE(r.holds("sacchettoMonete"));
  EXPECT_EQ(r.progress()["wrongItemsCount"], 2);
}

TEST(ViaFinestrone, TheSignpostLeadsToTheTownMapAfterDinnerOnly) {
  {
    vgtest::RoomRun r(window().flag("marinaioEscortVisited"));
    r.untilInput();
    EXPECT_FALSE(r.obj("mappaCitta")->isVisible && r.obj("mappaCitta")->alpha > 0);
    EXPECT_FALSE(r.ext("mappaCitta").onView.has_value());
  }
  vgtest::RoomRun r(window().flag("marinaioEscortVisited").flag("cenato").flag("mappaUsed"));
  r.untilInput();
  r.actOn("mappaCitta");
  r.run({"wait-until room 1_tarnholm.citta.mappaCitta 10000"});
  EXPECT_EQ(r.saved()["prevSceneIdx"], kFinestrone);
}

}  // namespace
