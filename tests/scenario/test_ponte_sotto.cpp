// Under the bridge played headless from saved games: the history tutorial, the after-dinner
// arrival, the bones on the dog (the heel bone with the room left at once), the child's talks, the
// curse talks and their acknowledgement, the beads scene with each choice, and the flyers.
#include <gtest/gtest.h>

#include <string>

#include "game/foundation/smart_sprite.hpp"
#include "game/runtime/history.hpp"
#include "support/room_run.hpp"

namespace {

constexpr const char* kBridge = "1_tarnholm.citta.ponteSotto";
constexpr const char* kPalazzi = "1_tarnholm.citta.viaPalazzi";
constexpr const char* kMirror = "1_tarnholm.citta.specchio";
constexpr const char* kInnOutside = "1_tarnholm.citta.locandaFuori";

// The neighbours were seen before, so their first-visit lines stay out of the way.
vgtest::Save bridge(int from = 19) { return vgtest::Save(20, from).status(19, 1).status(21, 1); }
// After dinner, the arrival played: the dog is there.
vgtest::Save afterDinner() { return bridge().status(20, 2).flag("cenato"); }
// ... and gone.
vgtest::Save dogGone() {
  auto s = afterDinner().flag("caneDone").sceneVar(20, "cane", 1);
  s.progress["interactiveObjects"]["20#cane"] = 1;
  return s;
}

std::string dogSeq(vgtest::RoomRun& r) { return r.obj("cane")->as<vg::SmartSprite>()->currSeq(); }
bool blinking(vgtest::RoomRun& r, int button) {
  auto* b = r.game->joystick.button(button);
  return b && b->isBlinking;
}
bool goalListed(vgtest::RoomRun& r, int id, bool done) {
  for (const auto& g : r.game->goals.entries())
    if (g.id == id) return g.done == done;
  return false;
}

TEST(PonteSotto, FirstVisitShowsTheHistoryTutorialUnlessItWasOpened) {
  for (bool opened : {false, true}) {
    SCOPED_TRACE(opened);
    vgtest::RoomRun r(bridge());
    if (opened) r.game->conversationHistory.historyOpened = 1;
    r.untilInput();
    r.run({"wait 700"});
    EXPECT_EQ(blinking(r, 5), !opened);
  }
}

TEST(PonteSotto, BeforeDinnerTheArchesLeadToTheSquareAndBack) {
  vgtest::RoomRun r(bridge().status(20, 1));
  r.untilInput();
  EXPECT_EQ(r.state()["exits"]["limitR"], (eng::Json{{"to", 22}, {"open", true}}));
  EXPECT_EQ(r.obj("cane")->alpha, 0);
  r.actOn("arco2");
  r.run({"wait-until room 1_tarnholm.citta.piazza 5000"});
  EXPECT_EQ(r.saved()["currentSceneIdx"], 21);
  r.untilInput();
  r.leaveBy("limitL", kBridge);
  r.untilInput();
  const float x = r.room().currentCharacter->x;
  EXPECT_TRUE(std::abs(x - r.obj("arco")->x) < 60 || std::abs(x - r.obj("arco2")->x) < 60) << x;
}

// Redoz runs in from the dark corner; the right edge stays shut until his lines end; the dog walks
// in (walking, not barking) and barks once it is there; goal 8501 comes with the lines.
TEST(PonteSotto, TheAfterDinnerArrival) {
  vgtest::RoomRun r(bridge(38).status(20, 1).flag("cenato"));
  EXPECT_EQ(r.state()["exits"]["limitR"], (eng::Json{{"to", 38}, {"open", false}}));  // the run-in
  r.run({"wait-until line.id 10458 20000"});
  EXPECT_TRUE(r.state()["cinematic"]);
  EXPECT_EQ(r.room().getSceneStatus(), 2);
  EXPECT_EQ(dogSeq(r), "walk");
  r.skipLines(10458, 10459);
  r.untilInput();
  EXPECT_TRUE(goalListed(r, 8501, false));
  EXPECT_EQ(r.state()["exits"]["limitR"], (eng::Json{{"to", 22}, {"open", true}}));
  r.run({"wait 7000"});
  const auto seq = dogSeq(r);
  EXPECT_TRUE(seq == "abbaia" || seq == "abbaia2") << seq;
  for (const char* g : {"guardia1", "guardia2"}) EXPECT_EQ(r.obj(g)->alpha, 1) << g;
  EXPECT_FALSE(r.obj("arco")->isVisible && vg::objExt(r.obj("arco"))->onView);  // no way to the square
}

TEST(PonteSotto, AWrongBoneMakesTheDogJump) {
  vgtest::RoomRun r(afterDinner().item("osso_radio").item("conchiglia"));
  r.untilInput();
  r.useOn("osso_radio", "cane");
  r.run({"wait-until line.id 10463 3000", "wait 1100"});
  EXPECT_EQ(dogSeq(r), "salta");
  r.skipLine(10463);
  r.untilInput();
  EXPECT_TRUE(r.holds("osso_radio"));
}

// The heel bone, and out of the room the moment the lines allow: the dog is gone for good and the
// child talks on the next visit.
TEST(PonteSotto, TheHeelBoneSendsTheDogAwayEvenWhenTheRoomIsLeftAtOnce) {
  vgtest::RoomRun r(afterDinner().item("osso_calcagno"));
  r.untilInput();
  r.useOn("osso_calcagno", "cane");
  r.skipLine(10464);
  r.skipLine(10468);
  r.leaveBy("limitL", kPalazzi);
  const auto save = r.saved();
  EXPECT_EQ(save["caneDone"], 1);
  EXPECT_FALSE(save["allItems"].contains("osso_calcagno") && save["allItems"]["osso_calcagno"] > 0);
  r.untilInput();
  r.leaveBy("limitR", kBridge);
  r.untilInput();
  EXPECT_EQ(r.obj("cane")->alpha, 0);
  r.actOn("BambinoCiecoHS");
  r.skipLine(10469);
  r.skipLine(10472);
}

// A save where the dog is done but its flag was never written is mended on entry.
TEST(PonteSotto, ASaveWithTheDogGoneButNoFlagIsHealed) {
  auto s = afterDinner();
  s.progress["interactiveObjects"]["20#cane"] = 1;
  vgtest::RoomRun r(s);
  r.untilInput();
  EXPECT_EQ(r.progress()["caneDone"], 1);
}

TEST(PonteSotto, TheLongTalkComesOnceThenTheShortOne) {
  vgtest::RoomRun r(dogGone());
  r.untilInput();
  r.actOn("BambinoCiecoHS");
  r.skipLine(10469);
  r.skipLines(10472, 10484);
  r.untilInput();
  EXPECT_EQ(r.progress()["parlatoConCieco"], 1);
  r.actOn("BambinoCiecoHS");
  r.skipLine(10477);
  r.untilInput();
}

TEST(PonteSotto, TheCurseIsToldOnceThenRecalled) {
  vgtest::RoomRun r(dogGone().flag("maledetto").item("palline"));
  r.untilInput();
  r.actOn("BambinoCiecoHS");
  r.skipLines(104840, 104841);
  r.choose(104843);
  r.skipLines(104844, 104847);
  r.untilInput();
  EXPECT_EQ(r.progress()["maledetto"], 2);
  r.actOn("BambinoCiecoHS");
  r.skipLine(104847);
  r.untilInput();
  EXPECT_EQ(r.progress()["maledetto"], 2);
  // Still cursed: the beads are refused.
  r.useOn("palline", "BambinoCiecoHS");
  r.run({"wait 1500"});
  EXPECT_TRUE(r.holds("palline"));
}

TEST(PonteSotto, TheLiftedCurseIsAcknowledgedOnce) {
  vgtest::RoomRun r(dogGone().flag("maledetto", 2).flag("maledettoDone"));
  r.skipLine(104848);
  r.untilInput();
  EXPECT_EQ(r.progress()["maledettoDoneTalked"], 1);
  r.leaveBy("limitL", kPalazzi);
  r.untilInput();
  r.leaveBy("limitR", kBridge);
  r.untilInput();
  r.run({"wait 2000"});
  EXPECT_TRUE(r.state()["line"].is_null());
}

// The arrival and the acknowledgement would both play on entry: the arrival wins that visit.
TEST(PonteSotto, TheArrivalWinsOverTheAcknowledgement) {
  vgtest::RoomRun r(bridge(38).status(20, 1).flag("cenato").flag("maledettoDone"));
  r.skipLines(10458, 10459);
  r.untilInput();
  EXPECT_FALSE(r.progress().contains("maledettoDoneTalked") && r.progress()["maledettoDoneTalked"] == 1);
}

// Each of the four choices ends in the mirror room, with its own closing line (label + 10).
TEST(PonteSotto, TheBeadsBuyTheMirror) {
  for (int label = 10487; label <= 10490; ++label) {
    SCOPED_TRACE(label);
    auto s = dogGone().item("palline");
    s.progress["goals"] = eng::Json::array({{{"id", 8501}, {"done", false}}});
    vgtest::RoomRun r(s, vgtest::RunOptions().stub(kMirror));
    r.untilInput();
    r.useOn("palline", "BambinoCiecoHS");
    r.skipLines(10485, 10486);
    r.choose(label);
    r.skipLines(10491, 10496);
    EXPECT_TRUE(goalListed(r, 8501, true));
    r.skipLine(label + 10);
    r.run({"wait-until room " + std::string(kMirror) + " 10000"});
    const auto save = r.saved();
    EXPECT_EQ(save["currentSceneIdx"], 39);
    EXPECT_EQ(save["interactiveObjects"]["20#BambinoCiecoHS"], 1);
    EXPECT_FALSE(save["allItems"].contains("palline") && save["allItems"]["palline"] > 0);
  }
}

// The watering-can flyer shows after dinner while the can is held; once the curse is lifted the
// rally poster on the same spot is the one looked at.
TEST(PonteSotto, TheFlyersOnTheWall) {
  struct Case {
    const char* name;
    vgtest::Save saved;
    bool flyer, flyerLooks, poster;
  };
  const Case cases[] = {
      {"before dinner with the can", bridge().status(20, 1).item("annaffiatoio"), false, false, false},
      {"after dinner without the can", afterDinner(), false, false, false},
      {"after dinner with the can", afterDinner().item("annaffiatoio"), true, true, false},
      {"the curse lifted",
       afterDinner().item("annaffiatoio").flag("maledettoDone").flag("maledettoDoneTalked"), true, false,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vgtest::RoomRun r(c.saved);
    r.untilInput();
    EXPECT_EQ(r.obj("volantino")->isVisible, c.flyer);
    auto* f = vg::objExt(r.obj("volantino"));
    EXPECT_EQ(f && f->onView.has_value(), c.flyerLooks);
    EXPECT_EQ(r.obj("volantinoComizio")->isVisible, c.poster);
  }
}

TEST(PonteSotto, TheRightEdgeLeadsOutsideTheInn) {
  vgtest::RoomRun r(afterDinner(), vgtest::RunOptions().stub(kInnOutside));
  r.untilInput();
  r.leaveBy("limitR", kInnOutside);
  EXPECT_EQ(r.saved()["currentSceneIdx"], 22);
}

}  // namespace
