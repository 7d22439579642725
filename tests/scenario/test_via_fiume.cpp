// The river street played headless from saved games: the duck in the trough and the narrator's
// bath on the next visit, the ghosts under the moon, the net and the green shell, the trough's
// lines, the first visit and the post that closes the right.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/foundation/achievements.hpp"
#include "support/room_run.hpp"

namespace {

using eng::Json;
using Lines = std::vector<long long>;
constexpr int kStalle = 29, kFiume = 30;

vgtest::Save river() { return vgtest::Save(kFiume, kStalle).status(kFiume).flag("fantasmaLuna"); }

const eng::ObjPtr& zefa(vgtest::RoomRun& r) { return r.room().characters.at("Zefa"); }

TEST(ViaFiume, TheDuckInTheTroughBringsTheBathOnTheNextVisit) {
  vgtest::RoomRun r(river().item("papera"));
  r.untilInput();
  EXPECT_EQ(r.state()["room"], "1_tarnholm.citta.viaFiume");
  r.useOn("papera", "abbeveratorio");
  EXPECT_EQ(r.sayAll(), (Lines{10387, 10388}));
  r.untilInput();
  EXPECT_FALSE(r.holds("papera"));
  EXPECT_EQ(r.objectState(kFiume, "abbeveratorio"), 1);
  EXPECT_EQ(r.sceneVar(kFiume, "abbeveratorio"), 1);
  EXPECT_EQ(r.obj("papera")->alpha, 1);
  EXPECT_NEAR(r.obj("papera")->x, r.playerX(), 1);
  EXPECT_FALSE(zefa(r)->isVisible);  // not on this visit
  EXPECT_FALSE(r.standAt("abbeveratorio"));
  r.leaveBy("limitL", kStalle);

  // The next entry: splashing, the narrator in the trough, her lines, and out to the left.
  vgtest::RoomRun bath(vgtest::Save(r.saved()).at(kFiume, kStalle));
  bath.run({"wait-until line.id 10389 20000"});
  EXPECT_TRUE(zefa(bath)->isVisible);
  EXPECT_EQ(bath.plays("schizzi"), 1);
  const auto& l = bath.game->achievements.unlockedList;
  EXPECT_EQ(std::count(l.begin(), l.end(), 404), 1);
  EXPECT_EQ(bath.sayAll(5), (Lines{10389, 10390, 10391, 10392, 10393}));
  bath.run({"wait-until sceneIdx 29 20000"});
  EXPECT_EQ(bath.saved()["zefaNudo"], 1);

  // And never again.
  vgtest::RoomRun after(vgtest::Save(bath.saved()).at(kFiume, kStalle));
  after.untilInput();
  EXPECT_FALSE(zefa(after)->isVisible);
  EXPECT_EQ(after.sceneIdx(), kFiume);
}

// A quit during the bath: its flag was never saved, so it plays again on continuing.
TEST(ViaFiume, TheBathIsSavedOnlyByTheChangeThatEndsIt) {
  auto save = river().object(kFiume, "abbeveratorio", 1).sceneVar(kFiume, "abbeveratorio", 1);
  vgtest::RoomRun r(save);
  r.run({"wait-until line.id 10389 20000"});
  EXPECT_FALSE(r.saved().contains("zefaNudo"));
}

// The duck's bob is endless: its count of -2 runs for ever, as -1 does.
TEST(ViaFiume, TheDuckBobsWithoutEnd) {
  vgtest::RoomRun r(river());
  r.untilInput();
  const auto& duck = r.obj("papera");
  r.run({"wait 12000"});
  EXPECT_GT(r.engine->transitions.liveFor(duck.get()), 0u);
  const float y0 = duck->y;
  r.run({"wait 1000"});
  EXPECT_NE(duck->y, y0);
}

TEST(ViaFiume, TheGhostsFlyPastTheMoonOnce) {
  vgtest::RoomRun r(vgtest::Save(kFiume, kStalle).status(kFiume));
  r.untilInput();
  const auto& ghosts = r.obj("fantasmi");
  EXPECT_EQ(ghosts->alpha, 0);
  ASSERT_TRUE(r.walkTo("luna"));
  r.run({"wait 1100"});
  EXPECT_GT(ghosts->alpha, 0.9f);
  EXPECT_EQ(r.flag("fantasmaLuna"), 1);
  EXPECT_EQ(r.plays("tensione3"), 1);
  r.run({"wait 2200"});
  EXPECT_EQ(ghosts->alpha, 0);
  r.leaveBy("limitL", kStalle);
  EXPECT_EQ(r.saved()["fantasmaLuna"], 1);

  vgtest::RoomRun next(vgtest::Save(r.saved()).at(kFiume, kStalle));
  next.untilInput();
  EXPECT_FALSE(next.ext("luna").onPassingBy);
}

TEST(ViaFiume, TheNetAndTheGreenShellAreTakenOnce) {
  vgtest::RoomRun r(river());
  r.untilInput();
  ASSERT_TRUE(r.walkTo("retino"));
  r.act();
  EXPECT_EQ(r.sayAll(), (Lines{102428, 102429, 102430, 102431, 102432}));
  r.untilInput();
  EXPECT_TRUE(r.holds("retino"));
  r.pickUp("conchigliaVerde", 1006002);
  r.leaveBy("limitL", kStalle);
  r.expectSavedTaken(kFiume, "retino");
  r.expectSavedTaken(kFiume, "conchigliaVerde");
}

TEST(ViaFiume, TheFirstVisitTheTroughAndThePost) {
  vgtest::RoomRun r(vgtest::Save(kFiume, kStalle).flag("fantasmaLuna"));
  EXPECT_EQ(r.sayAll(), (Lines{10227, 10228}));
  r.untilInput();
  for (long long line : {10263, 10264}) {
    r.actOn("abbeveratorio");
    EXPECT_EQ(r.sayAll(), Lines{line});
    r.untilInput();
  }
  // Walking right ends at the post; the right edge never opens.
  EXPECT_EQ(r.exitTo("limitR"), std::nullopt);
  r.run({"key down d", "wait 14000", "key up d"});
  EXPECT_EQ(r.sceneIdx(), kFiume);
  EXPECT_LT(r.playerX(), r.obj("palo")->x);
}

}  // namespace
