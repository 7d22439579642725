// Outside the inn played headless from saved games: the stream down the wall and its 8 s window
// (the bottle filled in it and held at once, the window missed, a new visit, the window's end
// while a line shows or the door scene plays), the innkeeper's refusal, the wrong items at the
// door, paying with the purse (on to dinner), the door after dinner, and the edges.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/foundation/smart_sprite.hpp"
#include "support/room_run.hpp"

namespace {

using Lines = std::vector<long long>;
constexpr int kPonteSotto = 20, kFuori = 22, kFinestra = 23, kDopo = 37;
constexpr const char* kDopoId = "1_tarnholm.citta.locandaDopo";

vgtest::RunOptions withDinner() { return vgtest::RunOptions().stub(kDopoId); }
// Come from under the bridge, this room and the bridge seen before.
vgtest::Save outside() { return vgtest::Save(kFuori, kPonteSotto).status(kFuori).status(kPonteSotto); }

bool said(const Lines& lines, long long id) {
  return std::find(lines.begin(), lines.end(), id) != lines.end();
}

// Walks towards the stream until it starts (10096 shows; its line hides the hotspot at once).
void startStream(vgtest::RoomRun& r) {
  const std::string key = r.obj("pipi")->x < r.playerX() ? "a" : "d";
  r.run({"key down " + key, "wait-until line.id 10096 15000", "key up " + key});
  EXPECT_EQ(r.obj("pipi")->alpha, 0.5f);
}

TEST(LocandaFuori, TheBottleFilledInTheWindowIsHeldAtOnce) {
  vgtest::RoomRun r(outside().item("bottigliaVuota"), withDinner());
  r.untilInput();
  r.expectEdges(true, kPonteSotto, kFinestra);
  startStream(r);
  r.skipLine(10096);
  r.useOn("bottigliaVuota", "pipi");
  // The bottle and the flag come before the gesture and its 3 s.
  EXPECT_TRUE(r.holds("bottigliaPipi"));
  EXPECT_FALSE(r.holds("bottigliaVuota"));
  EXPECT_EQ(r.flag("albertinoDone"), 1);
  EXPECT_EQ(r.redoz().currSeq(), "riempi");
  // The window's timer is stopped: 10099 comes once, first of the filling's lines.
  EXPECT_EQ(r.sayAll(), (Lines{10099, 10100, 10101, 10102, 10103, 10104, 10105}));
  r.untilInput();
  r.run({"wait 8000"});
  EXPECT_TRUE(r.state()["line"].is_null());
  EXPECT_EQ(r.objectState(kFuori, "pipi"), 1);
  r.leaveBy("limitL", kPonteSotto);
  auto saved = r.saved();
  r.expectSavedTaken(kFuori, "bottigliaPipi");
  EXPECT_EQ(r.savedCount("bottigliaVuota"), 0);
  EXPECT_EQ(saved["albertinoDone"], 1);

  // Done for good: the stream never starts again.
  r.leaveBy("limitR", kFuori);
  r.untilInput();
  EXPECT_FALSE(r.walkTo("pipi", 4000));
  EXPECT_EQ(r.obj("pipi")->alpha, 0);
}

TEST(LocandaFuori, AfterTheWindowTheStreamIsGoneUntilTheNextVisit) {
  vgtest::RoomRun r(outside().item("bottigliaVuota"), withDinner());
  r.untilInput();
  startStream(r);
  r.skipLine(10096);
  r.skipLine(10099);  // 8 s after the stream started
  EXPECT_EQ(r.obj("pipi")->as<vg::SmartSprite>()->currSeq(), "finish");
  EXPECT_FALSE(r.standAt("pipi"));
  EXPECT_EQ(r.objectState(kFuori, "pipi"), 0);
  r.leaveBy("limitR", kFinestra);
  r.untilInput();
  r.leaveBy("limitL", kFuori);
  r.untilInput();
  startStream(r);
  r.skipLine(10096);
  r.useOn("bottigliaVuota", "pipi");
  EXPECT_TRUE(r.holds("bottigliaPipi"));
}

// The window ends silently when a line is on the board then: the line stays and its chain goes on.
TEST(LocandaFuori, TheWindowsEndNeverCutsALine) {
  vgtest::RoomRun r(outside(), withDinner());
  r.untilInput();
  startStream(r);
  r.run({"wait 8500"});
  EXPECT_EQ(r.state()["line"]["id"], 10096);
  EXPECT_EQ(r.obj("pipi")->as<vg::SmartSprite>()->currSeq(), "finish");
  r.skipLine(10096);
  r.untilInput();
  EXPECT_TRUE(r.state()["line"].is_null());
}

// A door scene started while the stream runs ends the window: nothing of the stream breaks into it.
TEST(LocandaFuori, TheDoorSceneEndsTheStreamsWindow) {
  vgtest::RoomRun r(outside(), withDinner());
  r.untilInput();
  startStream(r);
  r.skipLine(10096);
  r.actOn("entrata");
  r.skipLine(10268);
  r.run({"wait 8000"});
  r.choose(10269);
  const auto lines = r.sayAll();
  EXPECT_FALSE(said(lines, 10099));
  EXPECT_EQ(lines, (Lines{10270, 10271, 10275, 10276, 10277, 10278, 10279, 10280}));
  r.untilInput();
  EXPECT_FALSE(r.standAt("pipi"));
}

TEST(LocandaFuori, TheInnkeeperRefusesAnyNumberOfTimes) {
  vgtest::RoomRun r(outside(), withDinner());
  r.untilInput();
  struct Case {
    int label;
    Lines lines;
  };
  const Case cases[] = {{10269, {10270, 10271, 10275, 10276, 10277, 10278, 10279, 10280}},
                        {10272, {10273, 10274, 10275, 10276, 10277, 10278, 10279, 10280}},
                        {9000, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    r.actOn("entrata");
    r.skipLine(10268);
    EXPECT_NEAR(r.playerX(), r.obj("entrata")->x - 50, 10);  // a walk arrives within 10 px
    r.choose(c.label);
    EXPECT_EQ(r.sayAll(), c.lines);
    r.untilInput();
  }
  EXPECT_EQ(r.exitTo("limitR"), kFinestra);
}

TEST(LocandaFuori, WrongItemsAtTheDoor) {
  struct Case {
    const char* item;
    Lines lines;
  };
  const Case cases[] = {{"conchiglia", {10285, 10286}},
                        {"bottigliaVuota", {10342}},
                        {"bottigliaVino", {10343}},
                        {"piattino", {10363, 10364}},
                        {"volantinoBide", {10370, 10371, 10372}},
                        {"lisca", {10281, 10282, 10283, 10284}}};
  auto save = outside();
  for (const auto& c : cases) save.item(c.item);
  vgtest::RoomRun r(save, withDinner());
  r.untilInput();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    r.useOn(c.item, "entrata");
    EXPECT_EQ(r.sayAll(), c.lines);
    r.untilInput();
    EXPECT_TRUE(r.holds(c.item));
  }
  EXPECT_NEAR(r.playerX(), r.obj("entrata")->x - 50, 10);  // a walk arrives within 10 px
}

TEST(LocandaFuori, ThePursePaysForDinner) {
  vgtest::RoomRun r(outside().item("sacchettoMonete"), withDinner());
  r.untilInput();
  r.useOn("sacchettoMonete", "entrata");
  EXPECT_EQ(r.sayAll(7), (Lines{10344, 10345, 10346, 10347, 10348, 10349, 10350}));
  r.run({"wait-until room " + std::string(kDopoId) + " 8000"});
  auto saved = r.saved();
  EXPECT_EQ(saved["currentSceneIdx"], kDopo);
  EXPECT_EQ(r.savedCount("sacchettoMonete"), 0);
  EXPECT_EQ(saved["interactiveObjects"]["22#entrata"], 1);
}

TEST(LocandaFuori, AfterDinnerTheDoorOnlyDescribesItself) {
  vgtest::RoomRun r(outside().flag("cenato").item("sacchettoMonete"), withDinner());
  r.untilInput();
  EXPECT_EQ(r.room().characters.at("Oste")->alpha, 0);
  r.actOn("entrata");
  EXPECT_EQ(r.sayAll(), Lines{103500});
  r.useOn("sacchettoMonete", "entrata");
  EXPECT_EQ(r.sayAll(), Lines{10361});
  EXPECT_TRUE(r.holds("sacchettoMonete"));
}

TEST(LocandaFuori, TheInnItself) {
  vgtest::RoomRun r(outside(), withDinner());
  r.untilInput();
  r.actOn("locanda");
  EXPECT_EQ(r.sayAll(), (Lines{10109, 10110, 10111, 10112, 10113}));
}

}  // namespace
