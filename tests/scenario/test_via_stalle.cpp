// The stables street played headless from saved games: the net on the hanging fish (the episode's
// net close-up), the fish bone on this visit and on the next, a wrong item on the fish, the first
// visit's line and the fountain.
#include <gtest/gtest.h>

#include "support/room_run.hpp"

namespace {

using eng::Json;
using Lines = std::vector<long long>;
constexpr int kFinestrone = 28, kStalle = 29, kFiume = 30;

vgtest::Save stables() { return vgtest::Save(kStalle, kFinestrone).status(kStalle).item("retino"); }

// Needs a room that already takes input and a fish still hanging. It returns once input is back,
// so callers can act or leave at once.
void castTheNet(vgtest::RoomRun& r) {
  r.useOn("retino", "pesciAppesi1");
  // Checked before any line is read: the catch counts from the use itself, not from the end of the
  // talk.
  EXPECT_EQ(r.obj("pesciAppesi1")->vars["preso"], 1);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(r.sayAll(), (Lines{10140, 10141, 10142}));
  r.untilInput();
}

TEST(ViaStalle, TheNetKnocksAFishDownAndItsBoneIsTaken) {
  vgtest::RoomRun r(stables());
  r.untilInput();
  EXPECT_EQ(r.state()["room"], "1_tarnholm.citta.viaStalle");
  EXPECT_FALSE(r.obj("pesciAppesi2")->isVisible);
  // The bone is hidden through its alpha, the second fish through isVisible, so each needs its own
  // check.
  EXPECT_EQ(r.obj("lisca")->alpha, 0);
  castTheNet(r);
  EXPECT_EQ(r.objectState(kStalle, "pesciAppesi1"), 1);
  EXPECT_EQ(r.sceneVar(kStalle, "pesciAppesi1"), 1);
  EXPECT_FALSE(r.obj("pesciAppesi1")->isVisible);
  EXPECT_TRUE(r.obj("pesciAppesi2")->isVisible);
  EXPECT_EQ(r.obj("lisca")->alpha, 1);
  EXPECT_FALSE(r.progress().contains("wrongItemsCount"));  // the net's use is the story's
  EXPECT_TRUE(r.holds("retino"));
  EXPECT_FALSE(r.standAt("pesciAppesi1"));  // no second cast

  r.actOn("lisca");
  EXPECT_EQ(r.sayAll(), Lines{10143});
  r.untilInput();
  EXPECT_TRUE(r.holds("lisca"));
  r.leaveBy("limitR", kFiume);
  r.expectSavedTaken(kStalle, "lisca");

  // Starts from what the first run saved, entering from the river side he left by, so only
  // persisted state can keep the bone away.
  vgtest::RoomRun next(vgtest::Save(r.saved()).at(kStalle, kFiume));
  next.untilInput();
  EXPECT_EQ(next.obj("lisca")->alpha, 0);
  EXPECT_FALSE(next.standAt("lisca"));
}

TEST(ViaStalle, TheBoneLeftOnTheGroundWaitsForTheNextVisit) {
  vgtest::RoomRun r(stables());
  r.untilInput();
  castTheNet(r);
  // Leaves with the bone still on the ground, so the fallen fish and the bone must both come back
  // from the save.
  r.leaveBy("limitL", kFinestrone);

  vgtest::RoomRun next(vgtest::Save(r.saved()).at(kStalle, kFinestrone));
  next.untilInput();
  EXPECT_TRUE(next.obj("pesciAppesi2")->isVisible);
  EXPECT_EQ(next.obj("lisca")->alpha, 1);
  EXPECT_FALSE(next.standAt("pesciAppesi1"));
  next.actOn("lisca");
  EXPECT_EQ(next.sayAll(), Lines{10143});
  next.untilInput();
  EXPECT_TRUE(next.holds("lisca"));
}

TEST(ViaStalle, AnyOtherItemOnTheFishIsAWrongUse) {
  vgtest::RoomRun r(stables().item("formaggio"));
  r.untilInput();
  r.useOn("formaggio", "pesciAppesi1");
  EXPECT_EQ(r.sayAll(), Lines{103413});
  EXPECT_EQ(r.progress()["wrongItemsCount"], 1);
  // State 0 means the fish still hangs; the net would have made it 1.
  EXPECT_EQ(r.objectState(kStalle, "pesciAppesi1"), 0);
  EXPECT_TRUE(r.holds("formaggio"));
}

TEST(ViaStalle, TheFirstVisitSaysItsLineAndTheFountainItsTwo) {
  vgtest::RoomRun r(vgtest::Save(kStalle, kFinestrone));
  EXPECT_EQ(r.sayAll(), Lines{10253});
  r.untilInput();
  // The third try repeats 10264, which shows that the talk stays on its last line instead of
  // starting over at 10262.
  for (long long line : {10262, 10264, 10264}) {
    r.actOn("abbeveratorio");
    EXPECT_EQ(r.sayAll(), Lines{line});
    r.untilInput();
  }
}

}  // namespace
