// The harbour opened headless at scene index 16: the first visit's opening, later visits, the
// pirate woman's pose and the stoop of lines 10033 and 10035.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/foundation/episode_table.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "support/room_run.hpp"

namespace {

struct Porto : ::testing::Test {
  std::unique_ptr<vgtest::RoomRun> r;

  // The first visit, come from the intro as a new game is.
  void open() { open(vgtest::Save(16, 1).onNewGame()); }
  void open(const vgtest::Save& save) {
    r = std::make_unique<vgtest::RoomRun>(save);
    ASSERT_EQ(r->state()["room"], "1_tarnholm.citta.porto");
  }
  // A visit after the first, coming from scene index `from`.
  void openAgain(int from) { open(vgtest::Save(16, from).status(16).onNewGame()); }
  vg::Room& room() const { return r->room(); }
  bool exitOpen(const char* id) const { return r->exitTo(id).has_value(); }
  vg::Character& redoz() const { return r->redoz(); }
  float cx() const { return r->cx(); }
};

TEST_F(Porto, FirstVisitHoldsRedozOutOfSightThenWalksHimIn) {
  open();
  EXPECT_TRUE(room().firstTime);
  EXPECT_EQ(room().getSceneStatus(), 1);
  EXPECT_FALSE(exitOpen("limitL"));
  EXPECT_FALSE(exitOpen("limitR"));
  ASSERT_TRUE(room().joystick());
  EXPECT_TRUE(room().joystick()->isPaused());
  EXPECT_FLOAT_EQ(room().currentCharacter->x, cx() - 1500);

  r->runFor(4900);
  EXPECT_FLOAT_EQ(room().currentCharacter->x, cx() - 1500);  // the walk-in waits 5 s
  r->runFor(300);
  EXPECT_TRUE(redoz().isInMovement());
}

// The walk-in of the opening is no move of the player's: however long it takes and whatever comes
// after it, the exits stay closed and no interact overlay blinks while the dialogue has not ended.
TEST_F(Porto, ScriptedWalkInNeverOpensTheExits) {
  open();
  r->runFor(5200);
  ASSERT_TRUE(redoz().isInMovement());
  r->runFor(20000);
  EXPECT_FALSE(redoz().isInMovement());
  EXPECT_NEAR(room().currentCharacter->x, cx() - 700 + 60, 10);  // just inside the left edge, in view
  EXPECT_FALSE(exitOpen("limitL"));
  EXPECT_FALSE(exitOpen("limitR"));
  for (const auto& b : r->game->joystick.buttons) EXPECT_FALSE(b->isBlinking);
}

// The ropes swing to where they sway to and back: 10 px down, stretched to 1.1 (the second one
// mirrored to -1.1), never further.
TEST_F(Porto, TheRopesSwayTenPixelsDownAndToTheirScale) {
  openAgain(15);
  struct Rope {
    const char* id;
    float scale;
    eng::ObjPtr o;
    float top = 1e9f, bottom = -1e9f, widest = 1;
  };
  Rope ropes[] = {{"corda1", 1.1f, r->obj("corda1")}, {"corda2", -1.1f, r->obj("corda2")}};
  for (int i = 0; i < 20 * 60; ++i) {
    r->run({"frames 1"});
    for (auto& rope : ropes) {
      ASSERT_TRUE(rope.o) << rope.id;
      rope.top = std::min(rope.top, rope.o->y);
      rope.bottom = std::max(rope.bottom, rope.o->y);
      if (std::abs(rope.o->xScale - 1) > std::abs(rope.widest - 1)) rope.widest = rope.o->xScale;
    }
  }
  for (const auto& rope : ropes) {
    SCOPED_TRACE(rope.id);
    EXPECT_NEAR(rope.bottom - rope.top, 10, 0.5);
    EXPECT_NEAR(rope.widest, rope.scale, 0.02);
  }
}

TEST_F(Porto, LaterVisitOpensBothExitsAndWalksInFromTheLighthouse) {
  openAgain(15);  // from the lighthouse shore
  EXPECT_FALSE(room().firstTime);
  EXPECT_TRUE(exitOpen("limitL"));
  EXPECT_TRUE(exitOpen("limitR"));
  EXPECT_EQ(r->exitTo("limitL"), 15);
  EXPECT_EQ(r->exitTo("limitR"), 17);
  r->runFor(200);
  EXPECT_TRUE(redoz().isInMovement());
  EXPECT_LT(room().currentCharacter->x, cx());  // the left edge
}

TEST_F(Porto, PirateWomanIdlesInHerSixthPoseBehindTheStairs) {
  open();
  auto pirate = room().characters.at("Marinaio");
  EXPECT_EQ(vg::character(pirate)->currSeq(), "stay6");
  EXPECT_EQ(pirate->parent(), room().getGrp(7).get());
  EXPECT_FLOAT_EQ(pirate->xScale, -1);
  EXPECT_TRUE(room().obj("PiratessaHS"));
  EXPECT_TRUE(room().obj("abbeveratorio"));
}

// Lines skipped fast: 10035 shows before 10033's stoop is due. He straightens up and stays up.
TEST_F(Porto, SkippedLinesNeverLeaveRedozStooping) {
  openAgain(15);
  r->runFor(8000);  // the walk-in is over
  ASSERT_EQ(redoz().currSeq(), "stay");
  auto& cb = room().decl.conversationCallback;
  ASSERT_TRUE(cb);
  cb(10033, "Redoz");
  r->runFor(500);
  cb(10035, "Redoz");
  r->runFor(3000);
  EXPECT_EQ(redoz().currSeq(), "stay");

  // Not skipped: the stoop comes 2 s after 10033.
  cb(10033, "Redoz");
  r->runFor(2100);
  EXPECT_EQ(redoz().currSeq(), "goGobbo");
}

}  // namespace

namespace {

using vgtest::RoomRun;

// The harbour after its opening, the party come from the lighthouse shore.
vgtest::Save harbourSave() { return vgtest::Save(16, 15).flag("tempo", 50).status(16); }

// The save continued from the play page; the test set up the game before.
void continueInHarbour(RoomRun& t, const vgtest::Save& save) {
  t.writeSave(save);
  t.toMainMenu();
  t.continueSave();
  t.run("wait-until room 1_tarnholm.citta.porto 5000");
}

// The right edge leads to scene index 17. Without a room there the walk is refused and nothing is
// saved; with one the change saves the harbour as the room before.
TEST(PortoScenario, WalkIntoTheRightEdge) {
  struct Case {
    const char* name;
    bool nextRoom;
  };
  for (const Case& c : {Case{"RefusedWhileTheNextRoomIsNotBuilt", false},
                        Case{"SavesWithTheHarbourAsPreviousOnceItIs", true}}) {
    SCOPED_TRACE(c.name);
    RoomRun t(vgtest::menuOnly());
    t.game->navigator.setup("ep1");
    const auto next = t.game->navigator.scenes->sceneIdAt(17);
    ASSERT_TRUE(next);
    const bool built = t.game->rooms.hasRoom(*next);
    if (!c.nextRoom && built) continue;  // the street is built: no refusal left to see
    if (c.nextRoom && !built) t.stubRoom(*next);
    continueInHarbour(t, harbourSave().item("sos"));
    ASSERT_EQ(t.state()["room"], "1_tarnholm.citta.porto");
    t.runFor(3000);  // the walk-in from the lighthouse side
    ASSERT_TRUE(t.exitOpen("limitR"));
    if (c.nextRoom)
      t.leaveBy("limitR", 17);
    else
      t.run({"key down d", "wait 60000", "key up d"});
    t.runFor(2000);
    const auto save = vgtest::decodeFile(t.data.path / "ep1.txt");
    if (c.nextRoom) {
      EXPECT_EQ(t.state()["room"], *next);
      EXPECT_EQ(save["currentSceneIdx"], 17);
      EXPECT_EQ(save["prevSceneIdx"], 16);
      EXPECT_EQ(save["sceneVars"]["16#st"], 1);
      EXPECT_EQ(save["allItems"]["sos"], 1);
    } else {
      EXPECT_EQ(t.state()["room"], "1_tarnholm.citta.porto");
      EXPECT_TRUE(t.saw("scene index 17 has no room in this build"));
      EXPECT_EQ(save["currentSceneIdx"], 16);
      EXPECT_EQ(save["prevSceneIdx"], 15);
      // He is the player's where he stands: back along the quay.
      const auto s = t.state();
      EXPECT_EQ(s["input"], true);
      EXPECT_EQ(s["cinematic"], false);
      EXPECT_EQ(s["joystick"]["isPaused"], false);
      const double x = s["player"]["x"].get<double>();
      t.run({"press a 1500"});
      EXPECT_LT(t.state()["player"]["x"].get<double>(), x - 20);
    }
  }
}

}  // namespace

namespace {

// The fountain answers 10262 on the first try of a visit and 10264 after; its wrong items have lines
// of their own and are kept. The pirate woman speaks 100421; each wrong item gets 100422 and the
// episode's check of the pirate nuisance.
TEST(PortoScenario, FountainAndPirateWoman) {
  RoomRun t(harbourSave().item("bottigliaVuota").item("annaffiatoio"), vgtest::RunOptions().fromMenu());
  t.run("wait-until room 1_tarnholm.citta.porto 5000");
  t.runFor(3000);  // the walk-in

  ASSERT_TRUE(t.walkTo("abbeveratorio"));
  struct Use {
    const char* item;
    std::vector<int> lines;
  };
  for (const auto& u : {Use{"", {10262}}, Use{"", {10264}}, Use{"bottigliaVuota", {10266, 10267}},
                        Use{"annaffiatoio", {10399, 10400}}, Use{"", {10264}}}) {
    SCOPED_TRACE(u.item);
    if (*u.item) t.select(u.item);
    t.act();
    for (int id : u.lines) t.skipLine(id);
    t.runFor(500);
  }
  EXPECT_EQ(t.progress()["wrongItemsCount"], 2);

  ASSERT_TRUE(t.walkTo("PiratessaHS"));
  t.act();
  t.skipLine(100421);
  t.runFor(500);
  EXPECT_FALSE(t.state()["cinematic"]);
  // Each check marks the harbour in the pestered rooms: emptied before each use, so each counts.
  int checks = 0;
  for (int i = 0; i < 2; ++i) {
    t.game->gameProgress.setVar("importunatore", vg::Json::object());
    t.select("bottigliaVuota");
    t.act();
    t.skipLine(100422);
    t.runFor(500);
    checks += t.progress()["importunatore"].contains("16");
  }
  EXPECT_EQ(checks, 2);
  // Nothing given away.
  EXPECT_EQ(t.state()["inventory"], (vg::Json::array({{{"key", "bottigliaVuota"}, {"count", 1}},
                                                      {{"key", "annaffiatoio"}, {"count", 1}}})));
}

}  // namespace
