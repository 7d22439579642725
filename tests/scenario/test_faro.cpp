// The lighthouse shore played headless from saved games: the net on the hanging shell, a wrong item
// on it, the pick-up after the cast on this visit and on the next, the crab's swap, the crab's beat,
// the ghost's one apparition, the cuttlefish and the edges.
#include <gtest/gtest.h>

#include "game/foundation/smart_sprite.hpp"
#include "support/room_run.hpp"

namespace {

using eng::Json;
using Lines = std::vector<long long>;
constexpr int kSpiaggia2 = 14, kFaro = 15, kPorto = 16;

struct Faro : ::testing::Test {
  std::unique_ptr<vgtest::RoomRun> g;
  // The ghost has been met unless the test says otherwise: walking past it would stop the walk.
  void start(Json saved, int from = kSpiaggia2, bool ghostMet = true) {
    if (ghostMet) saved["marinaioFaro"] = 1;
    g.reset();
    g = std::make_unique<vgtest::RoomRun>(vgtest::Save(saved).at(kFaro, from));
    g->run({"wait-until input true 10000"});
    ASSERT_EQ(g->sceneIdx(), kFaro);
  }
  bool shellPickable() { return g->ext("conchigliaGialla").onView->pickable; }
  float shellY() { return g->obj("conchigliaGialla")->y; }
  float ground() { return *g->room().decl.squadY; }
  vg::SmartSprite* crab() { return dynamic_cast<vg::SmartSprite*>(g->obj("paguro").get()); }
  void pickUpShell() { g->pickUp("conchigliaGialla", 1006001); }
};

TEST_F(Faro, TheNetKnocksTheHangingShellDownAndItIsPickedUpOnThisVisit) {
  start({{"allItems", {{"retino", 1}}}});
  // Setting the room up never knocks the shell down by itself.
  EXPECT_TRUE(g->progress()["conchigliaGiu"].is_null());
  auto& shell = g->ext("conchigliaGialla");
  EXPECT_FALSE(shellPickable());
  EXPECT_EQ(shell.onView->descr, 1006000);
  EXPECT_TRUE(shell.onWrongItemNoDescr);
  EXPECT_LT(shellY(), ground() - 100);

  // The net: no line and no wrong use; the cast plays, then the shell falls to the ground.
  g->walkTo("conchigliaGialla");
  g->select("retino");
  auto s = g->act();
  EXPECT_EQ(g->progress()["conchigliaGiu"], 1);
  EXPECT_EQ(s["cinematic"], true);
  s = g->run({"wait 5500"});
  EXPECT_EQ(s["cinematic"], false);
  EXPECT_EQ(s["line"], nullptr);
  EXPECT_EQ(g->progress()["conchigliaGiu"], 2);
  EXPECT_FALSE(g->progress().contains("wrongItemsCount"));
  EXPECT_TRUE(shellPickable());
  EXPECT_FLOAT_EQ(shellY(), ground());
  EXPECT_TRUE(g->holds("retino"));

  pickUpShell();
  g->leaveBy("limitL", kSpiaggia2);
  auto saved = g->saved();
  EXPECT_EQ(saved["currentSceneIdx"], kSpiaggia2);
  EXPECT_EQ(saved["conchigliaGiu"], 2);
  g->expectSavedTaken(kFaro, "conchigliaGialla");
  EXPECT_EQ(g->savedCount("retino"), 1);

  // Back again: the shell is neither in the net nor on the ground.
  g->leaveBy("limitR", kFaro);
  EXPECT_FALSE(g->obj("conchigliaGialla")->isVisible);
}

TEST_F(Faro, TheFirstVisitKeepsTheShellInTheNetUntilTheNet) {
  start({{"allItems", {{"retino", 1}}}});
  g->leaveBy("limitL", kSpiaggia2);
  EXPECT_FALSE(g->saved().contains("conchigliaGiu"));
  g->leaveBy("limitR", kFaro);
  EXPECT_LT(shellY(), ground() - 100);
  EXPECT_FALSE(shellPickable());
}

TEST_F(Faro, AWrongItemOnTheHangingShellIsAnsweredAndChangesNothing) {
  start({{"allItems", {{"seppia", 1}}}});
  g->walkTo("conchigliaGialla");
  g->select("seppia");
  g->act();
  EXPECT_EQ(g->sayAll(), Lines{103413});
  EXPECT_TRUE(g->progress()["conchigliaGiu"].is_null());
  EXPECT_EQ(g->progress()["wrongItemsCount"], 1);
  EXPECT_FALSE(shellPickable());
  EXPECT_LT(shellY(), ground() - 100);
  EXPECT_TRUE(g->holds("seppia"));
}

TEST_F(Faro, TheShellCastDownOnAnEarlierVisitLiesOnTheGround) {
  start({{"allItems", {{"retino", 1}}}});
  g->walkTo("conchigliaGialla");
  g->select("retino");
  g->act();
  g->run({"wait 5500"});
  EXPECT_EQ(g->plays("conchiglia"), 1);
  g->leaveBy("limitL", kSpiaggia2);
  EXPECT_EQ(g->saved()["conchigliaGiu"], 2);

  // The next visit, from the saved game: on the ground at once, no second fall, no sound.
  start(g->saved(), kPorto);
  EXPECT_FLOAT_EQ(shellY(), ground());
  EXPECT_TRUE(shellPickable());
  g->run({"wait 1000"});
  EXPECT_FLOAT_EQ(shellY(), ground());
  EXPECT_EQ(g->plays("conchiglia"), 0);
  pickUpShell();
  g->leaveBy("limitL", kSpiaggia2);
  g->expectSavedTaken(kFaro, "conchigliaGialla");
}

TEST_F(Faro, TheCrabSwapsItsShellForTheYellowOne) {
  start({{"conchigliaGiu", 2},
         {"allItems", {{"conchigliaGialla", 1}}},
         {"takenItems", {{"15#conchigliaGialla", true}}}});
  g->walkTo("paguro");
  g->select("conchigliaGialla");
  g->act();
  EXPECT_EQ(g->progress()["paguroDone"], 1);
  EXPECT_EQ(g->sayAll(), Lines{10060});
  EXPECT_TRUE(g->holds("conchiglia"));
  EXPECT_FALSE(g->holds("conchigliaGialla"));
  EXPECT_EQ(crab()->seqFor("walk"), "walk2");
  EXPECT_FALSE(g->obj("conchigliaGialla")->isVisible);
  EXPECT_FALSE(g->state()["cinematic"]);

  g->leaveBy("limitL", kSpiaggia2);
  auto s = g->saved();
  EXPECT_EQ(s["paguroDone"], 1);
  EXPECT_EQ(s["interactiveObjects"]["15#paguro"], 1);
  g->expectSavedTaken(kFaro, "conchiglia");
  EXPECT_EQ(g->savedCount("conchigliaGialla"), 0);

  // Every later visit: the crab wears the yellow shell and is no hotspot.
  g->leaveBy("limitR", kFaro);
  g->run({"wait 2000"});
  EXPECT_TRUE(g->ext("paguro").onView->done);
  EXPECT_EQ(crab()->currSeq().back(), '2');
  EXPECT_FALSE(g->obj("conchigliaGialla")->isVisible);
}

TEST_F(Faro, TheCrabAnswersTheActionAndWrongItems) {
  struct Case {
    const char* item;  // none: the action alone
    Lines said;
  };
  const Case cases[] = {
      {nullptr, {10132, 10133}},
      {"retino", {1013701}},
      {"conchiglia", {10134, 10135, 10136, 10137}},
      {"conchigliaVerde", {10134, 10135, 10136, 10137}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item ? c.item : "action");
    Json items = Json::object();
    if (c.item) items[c.item] = 1;
    start({{"allItems", items}});
    g->walkTo("paguro");
    if (c.item) g->select(c.item);
    g->act();
    EXPECT_EQ(g->sayAll(), c.said);
    if (c.item) {
      EXPECT_TRUE(g->holds(c.item));
    }
    EXPECT_FALSE(g->progress().contains("paguroDone"));
    // The crab walks its beat again.
    const float x = g->obj("paguro")->x;
    g->run({"wait 1500"});
    EXPECT_NE(g->obj("paguro")->x, x);
  }
}

TEST_F(Faro, TheCrabsBeatRestartsWithoutAddingToTheFrameList) {
  start({});
  auto& room = g->room();
  const std::size_t frameSteps = room.onFrameT.size();
  for (int i = 0; i < 3; ++i) {
    room.decl.conversationCallback(10134, "");  // the crab stops
    room.decl.conversationCallback(10133, "");  // and walks on
  }
  EXPECT_EQ(room.onFrameT.size(), frameSteps);
  // It keeps patrolling between its markers, both ways.
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 60; ++i) {
    g->run({"wait 500"});
    lo = std::min(lo, g->obj("paguro")->x);
    hi = std::max(hi, g->obj("paguro")->x);
  }
  EXPECT_GT(hi - lo, 150);
  EXPECT_GE(lo, g->cx() - 110);
  EXPECT_LE(hi, g->cx() + 110);
}

TEST_F(Faro, TheGhostShowsOnceOnTheFirstVisit) {
  start({}, kSpiaggia2, false);
  EXPECT_EQ(g->progress()["marinaioFaro"], 1);
  ASSERT_TRUE(g->ext("fantasmaMarinaio").onPassingBy);
  // Walking past its spot: the lines, the ghost fading in, then control back.
  g->run({"key down d", "wait-until line.id 10043 15000", "key up d"});
  EXPECT_EQ(g->state()["cinematic"], true);
  EXPECT_FALSE(g->ext("fantasmaMarinaio").onPassingBy);
  EXPECT_FALSE(g->ext("fantasmaMarinaio").onView);
  auto said = g->sayAll();
  EXPECT_EQ(said, (Lines{10043, 10044, 10045, 10046, 10047, 10048}));
  EXPECT_EQ(g->plays("tensione1"), 1);
  g->leaveBy("limitL", kSpiaggia2);
  EXPECT_EQ(g->saved()["marinaioFaro"], 1);
}

TEST_F(Faro, TheGhostMissedOnTheFirstVisitIsNeverShown) {
  start({}, kSpiaggia2, false);
  g->leaveBy("limitL", kSpiaggia2);
  EXPECT_EQ(g->saved()["marinaioFaro"], 1);
  g->leaveBy("limitR", kFaro);
  EXPECT_FALSE(g->ext("fantasmaMarinaio").onPassingBy);
  EXPECT_FALSE(g->ext("fantasmaMarinaio").onView);
}

TEST_F(Faro, TheCuttlefishIsPickedUp) {
  start({});
  g->pickUp("seppia", 10081);
  g->leaveBy("limitL", kSpiaggia2);
  g->expectSavedTaken(kFaro, "seppia");
}

TEST_F(Faro, TheEdgesLeadToTheBeachAndTheHarbourAndEntriesComeFromTheirSide) {
  struct Case {
    int from;
    bool fromLeft;
  };
  for (const Case& c : {Case{kSpiaggia2, true}, Case{kPorto, false}}) {
    SCOPED_TRACE(c.from);
    start({}, c.from);
    g->expectEdges(c.fromLeft, kSpiaggia2, kPorto);
  }
}

TEST_F(Faro, MusicFollowsDinner) {
  struct Case {
    Json saved;
    const char* song;
    double volume;
  };
  for (const Case& c : {Case{Json::object(), "tribale", 0.2}, Case{{{"cenato", 1}}, "casualAllegra2", 0.8}}) {
    start(c.saved);
    EXPECT_EQ(g->state()["music"], c.song);
    EXPECT_DOUBLE_EQ(g->room().decl.songVolume.value_or(0.2), c.volume);
  }
}

}  // namespace
