// The harbour opened headless at scene index 16: the first visit's opening, later visits, the
// pirate woman's pose and the stoop of lines 10033 and 10035.
#include <gtest/gtest.h>

#include "game/foundation/episode_table.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/scene_vars.hpp"
#include "support/menu_game.hpp"
#include "support/room_game.hpp"
#include "support/test_game.hpp"

namespace {

constexpr const char* kPorto = "1_tarnholm.citta.porto";

struct Porto : ::testing::Test {
  vgtest::TestGame t;
  std::vector<std::string> errors;

  void SetUp() override {
    vgtest::startEp1AtHarbour(t, errors);
    vgtest::loadEp1Tables(t);
  }
  void open() {
    t.game.baseScene.pendingRoom = kPorto;
    t.engine.scenes.gotoScene(vg::kGameSceneName);
    ASSERT_TRUE(room());
  }
  std::shared_ptr<vg::Room> room() const { return t.game.baseSceneHelper.room(); }
  bool exitOpen(const char* id) const {
    auto* e = vg::objExt(room()->obj(id));
    return e && e->onView && !e->onView->done;
  }
  vg::Character& redoz() const { return *vg::character(room()->currentCharacter); }
  float cx() const { return t.engine.display.metrics.centerX(); }
  // A visit after the first, coming from scene index `from`.
  void openAgain(int from) {
    t.game.gameProgress.changeScene(from);
    t.game.gameProgress.changeScene(16);
    vg::setSceneVar(t.game.gameProgress, "st", 1);
    open();
  }
};

TEST_F(Porto, FirstVisitHoldsRedozOutOfSightThenWalksHimIn) {
  open();
  EXPECT_TRUE(room()->firstTime);
  EXPECT_EQ(room()->getSceneStatus(), 1);
  EXPECT_FALSE(exitOpen("limitL"));
  EXPECT_FALSE(exitOpen("limitR"));
  ASSERT_TRUE(room()->joystick());
  EXPECT_TRUE(room()->joystick()->isPaused());
  EXPECT_FLOAT_EQ(room()->currentCharacter->x, cx() - 1500);

  t.engine.runFor(4900);
  EXPECT_FLOAT_EQ(room()->currentCharacter->x, cx() - 1500);  // the walk-in waits 5 s
  t.engine.runFor(300);
  EXPECT_TRUE(redoz().isInMovement());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The walk-in of the opening is no move of the player's: however long it takes and whatever comes
// after it, the exits stay closed and no interact overlay blinks while the dialogue has not ended.
TEST_F(Porto, ScriptedWalkInNeverOpensTheExits) {
  open();
  t.engine.runFor(5200);
  ASSERT_TRUE(redoz().isInMovement());
  t.engine.runFor(20000);
  EXPECT_FALSE(redoz().isInMovement());
  EXPECT_NEAR(room()->currentCharacter->x, cx() - 700 + 60, 10);  // just inside the left edge, in view
  EXPECT_FALSE(exitOpen("limitL"));
  EXPECT_FALSE(exitOpen("limitR"));
  for (const auto& b : t.game.joystick.buttons) EXPECT_FALSE(b->isBlinking);
}

TEST_F(Porto, LaterVisitOpensBothExitsAndWalksInFromTheLighthouse) {
  openAgain(15);  // from the lighthouse shore
  EXPECT_FALSE(room()->firstTime);
  EXPECT_TRUE(exitOpen("limitL"));
  EXPECT_TRUE(exitOpen("limitR"));
  EXPECT_EQ(vg::objExt(room()->obj("limitL"))->onView->changeSceneToIdx, 15);
  EXPECT_EQ(vg::objExt(room()->obj("limitR"))->onView->changeSceneToIdx, 17);
  t.engine.runFor(200);
  EXPECT_TRUE(redoz().isInMovement());
  EXPECT_LT(room()->currentCharacter->x, cx());  // the left edge
}

TEST_F(Porto, PirateWomanIdlesInHerSixthPoseBehindTheStairs) {
  open();
  auto pirate = room()->characters.at("Marinaio");
  EXPECT_EQ(vg::character(pirate)->currSeq(), "stay6");
  EXPECT_EQ(pirate->parent(), room()->getGrp(7).get());
  EXPECT_FLOAT_EQ(pirate->xScale, -1);
  EXPECT_TRUE(room()->obj("PiratessaHS"));
  EXPECT_TRUE(room()->obj("abbeveratorio"));
}

// Lines skipped fast: 10035 shows before 10033's stoop is due. He straightens up and stays up.
TEST_F(Porto, SkippedLinesNeverLeaveRedozStooping) {
  openAgain(15);
  t.engine.runFor(8000);  // the walk-in is over
  ASSERT_EQ(redoz().currSeq(), "stay");
  auto& cb = room()->decl.conversationCallback;
  ASSERT_TRUE(cb);
  cb(10033, "Redoz");
  t.engine.runFor(500);
  cb(10035, "Redoz");
  t.engine.runFor(3000);
  EXPECT_EQ(redoz().currSeq(), "stay");

  // Not skipped: the stoop comes 2 s after 10033.
  cb(10033, "Redoz");
  t.engine.runFor(2100);
  EXPECT_EQ(redoz().currSeq(), "goGobbo");
}

}  // namespace

namespace {

using vgtest::MenuGame;

// A save standing in the harbour after its opening, continued from the play page.
void continueInHarbour(MenuGame& t) {
  t.writeSave(vg::Json{{"currentSceneIdx", 16},
                       {"prevSceneIdx", 15},
                       {"tempo", 50},
                       {"sceneVars", {{"16#st", 1}}},
                       {"allItems", {{"sos", 1}}}});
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
    MenuGame t;
    t.game.navigator.setup("ep1");
    const auto next = t.game.navigator.scenes->sceneIdAt(17);
    ASSERT_TRUE(next);
    const bool built = t.game.rooms.hasRoom(*next);
    if (!c.nextRoom && built) continue;  // the street is built: no refusal left to see
    if (c.nextRoom && !built) t.addRoom(*next);
    continueInHarbour(t);
    ASSERT_EQ(t.state()["room"], "1_tarnholm.citta.porto");
    t.runFor(3000);  // the walk-in from the lighthouse side
    ASSERT_TRUE(t.exitOpen("limitR"));
    t.walk("d", 60000);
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
      t.walkUntil("a", 1500, [] { return false; });
      EXPECT_LT(t.state()["player"]["x"].get<double>(), x - 20);
    }
  }
}

}  // namespace

namespace {

// Acts on what Redoz stands at, with the held item selected when one is given.
void actOn(MenuGame& t, const std::string& item = "") {
  if (!item.empty()) {
    t.run("press i");  // the panel, where the item is picked
    t.game.inventory.select(t.game.inventory.item(item)->idx);
  }
  t.run("press e");
}

// The fountain answers 10262 on the first try of a visit and 10264 after; its wrong items have lines
// of their own and are kept. The pirate woman speaks 100421; each wrong item gets 100422 and the
// episode's check of the pirate nuisance.
TEST(PortoScenario, FountainAndPirateWoman) {
  MenuGame t;
  t.writeSave(vg::Json{{"currentSceneIdx", 16},
                       {"prevSceneIdx", 15},
                       {"tempo", 50},
                       {"sceneVars", {{"16#st", 1}}},
                       {"allItems", {{"bottigliaVuota", 1}, {"annaffiatoio", 1}}}});
  t.toMainMenu();
  t.continueSave();
  t.run("wait-until room 1_tarnholm.citta.porto 5000");
  int checks = 0;
  auto table = std::make_shared<vg::EpisodeTable>(*t.game.navigator.scenes);
  table->importunatoreCheck = [&checks](vg::Room& r) { checks += r.getSceneStatus() > 0; };
  t.game.navigator.scenes = table;
  t.runFor(3000);  // the walk-in

  ASSERT_TRUE(t.walkTo("d", "abbeveratorio"));
  struct Use {
    const char* item;
    std::vector<int> lines;
  };
  for (const auto& u : {Use{"", {10262}}, Use{"", {10264}}, Use{"bottigliaVuota", {10266, 10267}},
                        Use{"annaffiatoio", {10399, 10400}}, Use{"", {10264}}}) {
    SCOPED_TRACE(u.item);
    actOn(t, u.item);
    for (int id : u.lines) ASSERT_TRUE(t.skipLine(id)) << id;
    t.runFor(500);
  }
  EXPECT_EQ(t.game.gameProgress.progress["wrongItemsCount"], 2);

  ASSERT_TRUE(t.walkTo("d", "PiratessaHS"));
  actOn(t);
  ASSERT_TRUE(t.skipLine(100421));
  t.runFor(500);
  EXPECT_FALSE(t.state()["cinematic"]);
  for (int i = 0; i < 2; ++i) {
    actOn(t, "bottigliaVuota");
    ASSERT_TRUE(t.skipLine(100422));
    t.runFor(500);
  }
  EXPECT_EQ(checks, 2);
  // Nothing given away.
  EXPECT_EQ(t.state()["inventory"], (vg::Json::array({{{"key", "bottigliaVuota"}, {"count", 1}},
                                                      {{"key", "annaffiatoio"}, {"count", 1}}})));
}

}  // namespace
