// The inn's main room played headless from saved games: the shared interior's patrons, the talk at
// the sailor's table with its fire gag and the look at the wine, the swap of the wine for the filled
// bottle (saved at once, however soon the room is left) and the room after it, the wrong items.
#include <gtest/gtest.h>

#include "engine/display/emitter.hpp"
#include "game/foundation/smart_sprite.hpp"
#include "support/room_run.hpp"

namespace {

using Lines = std::vector<long long>;
constexpr int kFinestra = 23, kLocanda = 34, kMusicisti = 35;
constexpr const char* kFinestraId = "1_tarnholm.citta.locandaRetroFinestra";

vgtest::RunOptions withNeighbours() { return vgtest::RunOptions().stub(kFinestraId); }
// Come in through the back window, the room seen before.
vgtest::Save inn() { return vgtest::Save(kLocanda, kFinestra).status(kLocanda); }

std::string seqOf(vgtest::RoomRun& r, const std::string& id) {
  return r.room().characters.at(id)->as<vg::SmartSprite>()->currSeq();
}
std::string fireState(vgtest::RoomRun& r) { return r.obj("fuoco")->as<eng::Emitter>()->state(); }

TEST(Locanda, TheInteriorSeatsThePatronsAndOpensBothEdges) {
  vgtest::RoomRun r(inn(), withNeighbours());
  r.untilInput();
  r.expectEdges(true, kFinestra, kMusicisti);
  const auto& sailor = r.room().characters.at("Marinaio");
  const auto& wine = r.obj("bottigliaVino");
  EXPECT_EQ(sailor->parent(), wine->parent());  // at his table, behind it
  EXPECT_EQ(sailor->parent()->indexOf(sailor.get()), 0);
  EXPECT_FLOAT_EQ(sailor->x, wine->x - 25);
  EXPECT_FLOAT_EQ(sailor->y, wine->y + 38);
  EXPECT_EQ(r.room().characters.at("Oste")->alpha, 0);
  EXPECT_TRUE(wine->isVisible);
  EXPECT_FALSE(r.obj("bottigliaPipi")->isVisible);
  // The front pair sit in layer 8 and take turns to talk.
  EXPECT_EQ(r.room().characters.at("Marinaio1")->parent(), r.obj("tavoloLungo")->parent());
  EXPECT_EQ(seqOf(r, "Marinaio2"), "talk");
  r.run({"wait 5100"});
  EXPECT_EQ(seqOf(r, "Marinaio2"), "talk");  // the first turn keeps him talking
  r.run({"wait 5000"});
  EXPECT_EQ(seqOf(r, "Marinaio1"), "talk");
  EXPECT_EQ(seqOf(r, "Marinaio2"), "stay");
}

TEST(Locanda, TheFirstVisitSaysItsLineAfterTheWalkIn) {
  vgtest::RoomRun r(vgtest::Save(kLocanda, kFinestra), withNeighbours());
  EXPECT_EQ(r.sayAll(), Lines{10317});
  r.leaveBy("limitL", kFinestra);
  EXPECT_EQ(r.saved()["sceneVars"]["34#st"], 1);
}

// The first talk, the fire gag from 10327 to 10328, then the menu straight away on the next talk.
TEST(Locanda, TheTableTalkAndItsFireGag) {
  vgtest::RoomRun r(inn(), withNeighbours());
  r.untilInput();
  r.actOn("bottigliaVino");
  r.skipLines(10320, 10323);
  r.choose(10324);
  r.skipLines(10325, 10326);
  r.run({"wait-until line.id 10327 5000", "frames 2"});
  EXPECT_EQ(seqOf(r, "Marinaio"), "soffia");
  EXPECT_EQ(fireState(r), "playing");
  EXPECT_EQ(r.plays("incendio"), 1);
  r.skipLine(10327);
  EXPECT_EQ(fireState(r), "stopped");
  r.skipLines(10328, 10329);
  r.untilInput();
  EXPECT_EQ(r.progress()["marinaioPipiVisited"], 1);
  r.actOn("bottigliaVino");
  r.choose(10331);
  r.untilInput();
  EXPECT_FALSE(r.holds("bottigliaVino"));
}

// 10330: the wine is off the table only while 10332 shows; it is back when the line closes and
// Redoz puts it down with a second gesture that ends; nothing is taken.
TEST(Locanda, LookingAtTheWineTakesNothing) {
  vgtest::RoomRun r(inn().flag("marinaioPipiVisited"), withNeighbours());
  r.untilInput();
  r.actOn("bottigliaVino");
  r.choose(10330);
  r.run({"wait-until line.id 10332 5000"});
  EXPECT_FALSE(r.obj("bottigliaVino")->isVisible);
  r.skipLine(10332);
  // Back on the table once the line has closed, as Redoz's second gesture starts.
  for (int i = 0; i < 60 && !r.obj("bottigliaVino")->isVisible; ++i) r.run({"frames 1"});
  EXPECT_TRUE(r.obj("bottigliaVino")->isVisible);
  EXPECT_EQ(r.redoz().currSeq(), "raccogliDavanti");
  r.untilInput();
  r.run({"wait 1000"});
  EXPECT_EQ(r.redoz().currSeq(), "stay");
  EXPECT_FALSE(r.holds("bottigliaVino"));
  EXPECT_TRUE(r.objectState(kLocanda, "bottigliaVino") == 0);
}

TEST(Locanda, WrongItemsOnTheTable) {
  vgtest::RoomRun r(inn().item("bottigliaVuota").item("conchiglia"), withNeighbours());
  r.untilInput();
  r.useOn("bottigliaVuota", "bottigliaVino");
  EXPECT_EQ(r.sayAll(), (Lines{10333, 10334}));
  r.useOn("conchiglia", "bottigliaVino");
  EXPECT_EQ(r.sayAll(), Lines{10341});
  EXPECT_TRUE(r.holds("bottigliaVuota"));
  EXPECT_TRUE(r.holds("conchiglia"));
}

// The filled bottle on the table: the wine is held and the table done the moment it is used, so
// leaving as soon as the lines allow keeps the swap; the room after it.
TEST(Locanda, TheSwapIsSavedAtOnceAndTheRoomShowsItAfter) {
  vgtest::RoomRun r(inn().item("bottigliaPipi"), withNeighbours());
  r.untilInput();
  r.useOn("bottigliaPipi", "bottigliaVino");
  EXPECT_TRUE(r.holds("bottigliaVino"));
  EXPECT_FALSE(r.holds("bottigliaPipi"));
  EXPECT_EQ(r.sceneVar(kLocanda, "bottigliaVino"), 1);
  EXPECT_EQ(r.sayAll(), (Lines{10335, 10336, 10337, 10338, 10339, 10340}));
  r.untilInput();
  EXPECT_TRUE(r.obj("bottigliaPipi")->isVisible);
  EXPECT_FALSE(r.obj("bottigliaVino")->isVisible);
  EXPECT_TRUE(r.ext("bottigliaBad1").onView->done);
  r.leaveBy("limitL", kFinestra);
  auto saved = r.saved();
  r.expectSavedTaken(kLocanda, "bottigliaVino");
  EXPECT_EQ(r.savedCount("bottigliaPipi"), 0);
  EXPECT_EQ(saved["interactiveObjects"]["34#bottigliaVino"], 1);

  vgtest::RoomRun again(vgtest::Save(saved).at(kLocanda, kFinestra), withNeighbours());
  again.untilInput();
  EXPECT_EQ(seqOf(again, "Marinaio"), "sleep");
  EXPECT_TRUE(again.obj("bottigliaPipi")->isVisible);
  EXPECT_FALSE(again.obj("bottigliaVino")->isVisible);
  for (const char* id : {"donna1", "donna2", "marinaioSeduto", "bottigliaBad2"})
    EXPECT_EQ(again.obj(id)->alpha, 0) << id;
  EXPECT_FALSE(again.standAt("bottigliaVino"));  // the table is no hotspot
  EXPECT_TRUE(again.holds("bottigliaVino"));
}

}  // namespace
