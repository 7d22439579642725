// The square played headless from saved games: the first visit's lines, the three pick-ups taken
// once each, the fountain's two answers and the right edge that leads nowhere.
#include <gtest/gtest.h>

#include "support/room_run.hpp"

namespace {

// Each test opens the square, scene 21, from a save that comes from scene 20, then acts on objects
// and skips the exact lines expected. Status 1 for scene 21 marks the first visit as done, which
// keeps the opening lines out of the other tests. Control has to be back before each new action,
// hence the repeated untilInput().
constexpr const char* kSquare = "1_tarnholm.citta.piazza";

TEST(Piazza, TheFirstVisitSaysItsLinesOnce) {
  vgtest::RoomRun r(vgtest::Save(21, 20));
  r.skipLines(10114, 10120);
  r.untilInput();
  // A separate game, not a continuation of the first: the status in the save alone must silence
  // the lines.
  vgtest::RoomRun again(vgtest::Save(21, 20).status(21, 1));
  again.untilInput();
  again.run({"wait 1000"});
  EXPECT_TRUE(again.state()["line"].is_null());
}

TEST(Piazza, TheThreeThingsArePickedUpOnce) {
  // `from` and `to` are the first and last line of the pick-up; they are equal when there is just
  // one, as with "piattino".
  struct Pick {
    const char* id;
    int from, to;
  };
  vgtest::RoomRun r(vgtest::Save(21, 20).status(21, 1));
  r.untilInput();
  for (const Pick& p :
       {Pick{"volantinoBide", 10365, 10367}, Pick{"piattino", 10362, 10362}, Pick{"spada", 103435, 103439}}) {
    SCOPED_TRACE(p.id);
    r.actOn(p.id);
    r.skipLines(p.from, p.to);
    r.untilInput();
    EXPECT_TRUE(r.holds(p.id));
    // The key joins scene and object, as in "21#spada".
    EXPECT_EQ(r.progress()["takenItems"][std::string("21#") + p.id], true);
  }
  // On a later visit they are gone.
  r.leaveBy("limitL", "1_tarnholm.citta.ponteSotto");
  r.untilInput();
  r.actOn("arco");
  r.run({"wait-until room " + std::string(kSquare) + " 5000"});
  r.untilInput();
  // The objects still exist in the room after the return; they are only hidden.
  for (const char* id : {"volantinoBide", "piattino", "spada"}) EXPECT_FALSE(r.obj(id)->isVisible) << id;
}

TEST(Piazza, TheFountainAndTheStatue) {
  vgtest::RoomRun r(vgtest::Save(21, 20).status(21, 1).item("annaffiatoio"));
  r.untilInput();
  r.actOn("abbeveratorio");
  r.skipLine(10262);
  r.untilInput();
  r.actOn("abbeveratorio");
  r.skipLine(10264);
  r.untilInput();
  // The can gets two lines of its own instead of the fountain's usual answer, and it is not used
  // up.
  r.useOn("annaffiatoio", "abbeveratorio");
  r.skipLines(10399, 10400);
  r.untilInput();
  EXPECT_TRUE(r.holds("annaffiatoio"));
  r.actOn("statua");
  r.skipLines(10186, 10191);
  r.untilInput();
}

TEST(Piazza, TheRightEdgeLeadsNowhere) {
  vgtest::RoomRun r(vgtest::Save(21, 20).status(21, 1));
  r.untilInput();
  EXPECT_EQ(r.state()["exits"]["limitL"], (eng::Json{{"to", 20}, {"open", true}}));
  // Eight seconds of walking right must leave him in the same room.
  r.run({"key down d", "wait 8000", "key up d", "wait 500"});
  EXPECT_EQ(r.state()["room"], kSquare);
}

}  // namespace
