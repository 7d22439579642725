// The old woman's street played headless from saved games: the watering can taken while she is
// away, her dry flowers and her pacing, the can given back after dinner, the seagull's flight and
// the jam on the next visit, the newspaper and the first walk to the right edge.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/runtime/behaviours.hpp"
#include "game/runtime/personaggi.hpp"
#include "support/room_run.hpp"

namespace {

using eng::Json;
using Lines = std::vector<long long>;
constexpr int kCase = 26, kVecchia = 27, kFinestrone = 28;

using vgtest::lineRange;

// The right edge's scene seen, so a walk there only leaves.
vgtest::Save street(int st = 1) {
  return vgtest::Save(kVecchia, kCase).status(kVecchia, st).flag("scenaHot");
}
// The can taken on an earlier visit (and still held unless given back).
vgtest::Save canTaken(int st = 1, bool held = true) {
  auto s = street(st).taken(kVecchia, "annaffiatoio");
  if (held) s.item("annaffiatoio");
  return s;
}

const eng::ObjPtr& oldWoman(vgtest::RoomRun& r) { return r.room().characters.at("Vecchia"); }

// Walks right, the key held, until the line shows.
void walkRightUntil(vgtest::RoomRun& r, long long line) {
  r.run({"key down d", "wait-until line.id " + std::to_string(line) + " 20000", "key up d"});
}

// Redoz's own `discorso` takes the can, not the sprite sequence of that name.
TEST(ViaVecchia, TheCanIsTakenWhileSheIsAway) {
  vgtest::RoomRun r(street());
  r.untilInput();
  EXPECT_FALSE(oldWoman(r)->isVisible);
  EXPECT_FALSE(r.obj("fioriSecchi")->isVisible);
  EXPECT_TRUE(r.obj("fioriFreschi")->isVisible);
  ASSERT_TRUE(r.walkTo("annaffiatoio"));
  r.act();
  EXPECT_EQ(r.sayAll(), lineRange(10394, 10398));
  r.untilInput();
  EXPECT_TRUE(r.holds("annaffiatoio"));
  r.leaveBy("limitL", kCase);
  r.expectSavedTaken(kVecchia, "annaffiatoio");
}

// Before dinner she paces at her window behind dry flowers, and nothing else happens; she only
// walks (the behaviours' patrol), she is no monster that catches.
TEST(ViaVecchia, WithoutHerCanSheWalksUpAndDownHerWindow) {
  vgtest::RoomRun r(canTaken());
  r.untilInput();
  const auto& her = oldWoman(r);
  EXPECT_TRUE(her->isVisible);
  EXPECT_TRUE(r.obj("fioriSecchi")->isVisible);
  EXPECT_FALSE(r.obj("marmellate")->isVisible);
  EXPECT_FALSE(r.obj("gabbiano")->isVisible);
  EXPECT_TRUE(r.room().behaviours().hasFollowTarget(her.get()));
  EXPECT_EQ(vg::character(her)->collisionMargin, 0);
  float lo = her->x, hi = her->x;
  for (int i = 0; i < 40; ++i) {
    r.run({"wait 250"});
    lo = std::min(lo, her->x);
    hi = std::max(hi, her->x);
  }
  EXPECT_LT(lo, r.obj("vecchiaLimitL")->x + 15);
  EXPECT_GT(hi, r.obj("vecchiaLimitR")->x - 15);
  r.standAt("gabbiano");
  EXPECT_EQ(r.run({"wait 1500"})["line"], nullptr);
}

// The can still on the sill after dinner: she stays hidden and no scene plays.
TEST(ViaVecchia, TheCanStillThereAfterDinnerPlaysNothing) {
  vgtest::RoomRun r(street().flag("cenato"));
  r.untilInput();
  EXPECT_FALSE(oldWoman(r)->isVisible);
  r.standAt("annaffiatoio");  // where she would stand
  EXPECT_EQ(r.run({"wait 1500"})["line"], nullptr);
}

TEST(ViaVecchia, AfterDinnerTheCanGoesBackWhateverTheAnswer) {
  for (int answer : {10405, 10406, 10407}) {
    SCOPED_TRACE(answer);
    vgtest::RoomRun r(canTaken().flag("cenato"));
    r.untilInput();
    walkRightUntil(r, 10404);
    EXPECT_EQ(r.sceneVar(kVecchia, "st"), 2);
    r.skipLine(10404);
    r.choose(answer);
    EXPECT_EQ(r.sayAll(), lineRange(10408, 10414));
    r.run({"wait-until sceneIdx 26 20000"});
    const Json s = r.saved();
    EXPECT_EQ(s["prevSceneIdx"], kVecchia);
    EXPECT_EQ(s["sceneVars"]["27#st"], 2);
    EXPECT_FALSE(s["allItems"].contains("annaffiatoio"));
    EXPECT_EQ(s["takenItems"]["27#annaffiatoio"], true);
  }
}

TEST(ViaVecchia, TheSeagullFliesOffAndHerJamCanBeTaken) {
  vgtest::RoomRun r(canTaken(2, false).flag("cenato"));
  r.untilInput();
  EXPECT_TRUE(r.obj("marmellate")->isVisible);
  const float gullY = r.obj("gabbiano")->y;
  walkRightUntil(r, 10203);
  EXPECT_EQ(r.sceneVar(kVecchia, "st"), 3);
  EXPECT_EQ(r.sayAll(), lineRange(10203, 10208));
  r.untilInput();
  EXPECT_LT(r.obj("gabbiano")->y, gullY - 150);
  r.run({"wait 3000"});
  EXPECT_EQ(oldWoman(r)->alpha, 0);
  ASSERT_TRUE(r.walkTo("marmellata"));
  r.act();
  // 10212-10213 are the pair the barrel's look says too.
  EXPECT_EQ(r.sayAll(), lineRange(10209, 10213));
  r.untilInput();
  EXPECT_TRUE(r.holds("marmellata"));
  EXPECT_EQ(r.flag("marmellataPresa"), 1);
  r.leaveBy("limitL", kCase);
  r.expectSavedTaken(kVecchia, "marmellata");
}

// Every later visit she leaves at once, and the jam waits until it is taken.
TEST(ViaVecchia, LaterVisitsSeeHerLeaveAtOnce) {
  vgtest::RoomRun r(canTaken(3, false).flag("cenato"));
  r.untilInput();
  EXPECT_FALSE(r.obj("gabbiano")->isVisible);
  r.run({"wait 3000"});
  EXPECT_EQ(oldWoman(r)->alpha, 0);
  EXPECT_TRUE(r.ext("marmellata").onView->pickable);
}

TEST(ViaVecchia, TheNewspaperIsReadAnyTime) {
  vgtest::RoomRun r(street());
  r.untilInput();
  for (int n = 0; n < 2; ++n) {
    r.actOn("giornale");
    EXPECT_EQ(r.sayAll(), lineRange(10379, 10380));
    r.untilInput();
  }
  EXPECT_EQ(r.flag("giornaleVisto"), 1);
  r.leaveBy("limitL", kCase);
  EXPECT_EQ(r.saved()["giornaleVisto"], 1);
}

// The first walk to the right edge: no indicator there before, the lines, then the way on.
TEST(ViaVecchia, TheFirstWalkToTheRightEdgePlaysItsSceneOnce) {
  vgtest::RoomRun r(vgtest::Save(kVecchia, kCase).status(kVecchia));
  r.untilInput();
  EXPECT_TRUE(r.ext("limitR").hideFeedBack);
  walkRightUntil(r, 100445);
  EXPECT_EQ(r.sayAll(), lineRange(100445, 100449));
  EXPECT_EQ(r.flag("scenaHot"), 1);
  EXPECT_FALSE(r.ext("limitR").hideFeedBack);
  r.leaveBy("limitR", kFinestrone);
  EXPECT_EQ(r.saved()["scenaHot"], 1);

  vgtest::RoomRun next(vgtest::Save(r.saved()).at(kVecchia, kCase));
  next.untilInput();
  EXPECT_FALSE(next.ext("limitR").hideFeedBack);
  EXPECT_FALSE(next.ext("limitR").onPassingBy);
}

}  // namespace
