// The wanted-poster street played headless from saved games: the guards' chase back to the
// harbour, the cuttlefish on the poster, the guards leaving for good (also when the room is left
// during their walk-out), the inventory tutorial, the flyer and the pirate woman.
#include <gtest/gtest.h>

#include "game/runtime/joystick.hpp"
#include "support/room_run.hpp"

namespace {

constexpr const char* kStreet = "1_tarnholm.citta.viaWanted";
constexpr const char* kHarbour = "1_tarnholm.citta.porto";
constexpr const char* kCloseUp = "1_tarnholm.citta.wanted";

// The harbour was seen before, so going back there plays no opening.
vgtest::Save street(int from = 16) { return vgtest::Save(17, from).status(16, 1).status(17, 1); }

bool blinking(vgtest::RoomRun& r, int button) {
  auto* b = r.game->joystick.button(button);
  return b && b->isBlinking;
}

// Walks right until the guard stops Redoz.
void passTheGuard(vgtest::RoomRun& r) { r.run({"key down d", "wait-until line.id 10087 20000", "key up d"}); }

TEST(ViaWanted, WithoutTheInkedPosterTheGuardChasesRedozBackToTheHarbour) {
  vgtest::RoomRun r(street());
  r.untilInput();
  ASSERT_EQ(r.state()["room"], kStreet);
  EXPECT_EQ(r.state()["exits"]["limitR"], (eng::Json{{"to", 19}, {"open", true}}));
  passTheGuard(r);
  r.skipLine(10087);
  r.skipLines(10088, 10089);
  r.run({"wait-until room " + std::string(kHarbour) + " 20000"});
  const auto save = r.saved();
  EXPECT_EQ(save["currentSceneIdx"], 16);
  EXPECT_EQ(save["prevSceneIdx"], 17);
  EXPECT_EQ(save["sceneVars"]["17#st"], 1);  // they stop him again next time
}

TEST(ViaWanted, TheCuttlefishOnThePosterLeadsIntoTheCloseUp) {
  vgtest::RoomRun r(street().item("seppia"));
  r.untilInput();
  r.useOn("seppia", "poster");
  r.run({"wait-until room " + std::string(kCloseUp) + " 5000"});
  const auto save = r.saved();
  EXPECT_EQ(save["currentSceneIdx"], 18);
  EXPECT_FALSE(save["allItems"].contains("seppia") && save["allItems"]["seppia"] > 0);
  EXPECT_EQ(save["interactiveObjects"]["17#poster"], 1);
}

TEST(ViaWanted, AWrongItemOnThePosterIsRubbedInAndKept) {
  vgtest::RoomRun r(street().item("bottigliaVuota"));
  r.untilInput();
  r.useOn("bottigliaVuota", "poster");
  r.run({"wait 3500"});
  EXPECT_TRUE(r.state()["line"].is_null());  // nothing is said while he rubs
  r.skipLine(10085);
  r.untilInput();
  EXPECT_TRUE(r.holds("bottigliaVuota"));
  EXPECT_EQ(r.progress()["wrongItemsCount"], 1);
}

// Back from the close-up with the face inked: Redoz stands by the poster, the guards let him by
// and leave for good. Leaving during their walk-out keeps them gone.
TEST(ViaWanted, WithTheInkedPosterTheGuardsLeaveForGood) {
  vgtest::RoomRun r(street(18).flag("posterFatto"));
  r.untilInput();
  EXPECT_NEAR(r.room().currentCharacter->x, r.obj("backFromPoster")->x, 60);
  passTheGuard(r);
  r.skipLine(10087);
  r.skipLines(10090, 10095);
  r.untilInput(3000);
  EXPECT_EQ(r.room().getSceneStatus(), 2);
  // At once to the harbour, while the guards are still walking off.
  r.leaveBy("limitL", kHarbour);
  EXPECT_EQ(r.saved()["sceneVars"]["17#st"], 2);
  r.untilInput();
  r.leaveBy("limitR", kStreet);
  r.untilInput();
  for (const char* id : {"Guardia", "Guardia2"}) EXPECT_FALSE(r.room().characters.at(id)->isVisible) << id;
}

TEST(ViaWanted, FirstVisitTeachesTheInventoryThenTheObjects) {
  vgtest::RoomRun r(vgtest::Save(17, 16));
  r.skipLines(10056, 10059);
  r.untilInput();
  EXPECT_TRUE(blinking(r, 4));
  EXPECT_FALSE(blinking(r, 1));
  r.run({"press i", "wait 300"});
  EXPECT_TRUE(r.inv().isShowed);
  EXPECT_FALSE(blinking(r, 4));
  EXPECT_TRUE(blinking(r, 1));
}

TEST(ViaWanted, NoTutorialOnceTheInventoryWasOpened) {
  vgtest::RoomRun r(vgtest::Save(17, 16));
  r.inv().invetoryOpened = 1;
  r.skipLines(10056, 10059);
  r.untilInput();
  r.run({"wait 500"});
  EXPECT_FALSE(blinking(r, 4));
  EXPECT_FALSE(blinking(r, 1));
}

// The watcher of the inventory goes with the room: the panel opened in the harbour brings no
// object overlay there.
TEST(ViaWanted, TheInventoryWatcherEndsWithTheRoom) {
  vgtest::RoomRun r(vgtest::Save(17, 16).status(16, 1));
  r.skipLines(10056, 10059);
  r.untilInput();
  r.leaveBy("limitL", kHarbour);
  r.untilInput();
  r.inv().show();
  r.run({"wait 500"});
  EXPECT_FALSE(blinking(r, 1));
}

TEST(ViaWanted, AfterTheDogThePirateWomanTalksAndTheFlyerIsTakenOnce) {
  vgtest::RoomRun r(street().flag("caneDone"));
  r.untilInput();
  auto* flyer = vg::objExt(r.obj("volantino"));
  ASSERT_TRUE(flyer && flyer->onView);
  EXPECT_FLOAT_EQ(*flyer->onView->margin, 20);
  r.actOn("volantino");
  r.skipLine(10185);
  r.untilInput();
  EXPECT_TRUE(r.holds("volantino"));
  EXPECT_EQ(r.progress()["takenItems"]["17#volantino"], true);

  r.actOn("piratessaHS");
  r.skipLines(1018407, 1018409);
  r.choose(1018424);
  r.skipLines(1018425, 1018426);
  r.choose(1018427);
  r.skipLine(1018428);
  r.untilInput();
}

TEST(ViaWanted, WhoStandsInTheStreetAtEachStage) {
  struct Case {
    const char* name;
    vgtest::Save saved;
    bool pirate, hunter, pirateTalks, flyer;
  };
  const Case cases[] = {
      {"before the dog", street(), false, false, false, false},
      {"the dog gone", street().flag("caneDone"), true, false, true, true},
      {"the flyer given away", street().flag("caneDone").flag("wcDone"), true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vgtest::RoomRun r(c.saved);
    r.untilInput();
    auto& chars = r.room().characters;
    EXPECT_EQ(chars.at("Piratessa")->alpha > 0, c.pirate);
    EXPECT_EQ(chars.at("CacciaTore")->isVisible, c.hunter);
    auto* hs = vg::objExt(r.obj("piratessaHS"));
    EXPECT_EQ(hs && hs->onView && !hs->onView->done, c.pirateTalks);
    auto flyer = r.obj("volantino");
    EXPECT_EQ(flyer->isVisible && flyer->alpha > 0, c.flyer);
  }
}

}  // namespace
