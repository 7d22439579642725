// The ghost maze's street of doors played headless: on the first visit the right edge leads on;
// after a capture or a wrong door both edges lead to the wrong-door room; door 3 always leads on.
#include <gtest/gtest.h>

#include "support/room_run.hpp"

namespace {

TEST(LabFantasma2, OnTheFirstVisitTheRightEdgeLeadsOn) {
  vgtest::RoomRun r(vgtest::Save(42, 41));
  r.untilInput();
  EXPECT_EQ(r.state()["room"], "1_tarnholm.citta.labFantasma2");
  EXPECT_EQ(r.exitTo("limitR"), 43);
  EXPECT_EQ(r.exitTo("limitL"), std::nullopt);
  r.room().currentCharacter->x = r.obj("limitR")->x - 60;  // past the guards
  r.leaveBy("limitR", 43);
  EXPECT_EQ(r.saved()["currentSceneIdx"], 43);
}

TEST(LabFantasma2, OnLaterVisitsOnlyDoorThreeLeadsOn) {
  vgtest::RoomRun r(vgtest::Save(42, 44).status(42));
  r.untilInput();
  EXPECT_LT(r.playerX(), r.cx());  // back from the wrong door, always in at the left edge
  r.expectEdges(true, 44, 44);
  struct Door {
    const char* id;
    int to;
  } doors[] = {{"porta1", 44}, {"porta2", 44}, {"porta3", 43},
               {"porta4", 44}, {"porta5", 44}, {"porta6", 44}};
  for (const auto& d : doors) {
    EXPECT_EQ(r.exitTo(d.id), d.to) << d.id;
    EXPECT_TRUE(r.ext(d.id).transizioneInUscita) << d.id;
  }
  r.leaveBy("porta3", 43);
}

TEST(LabFantasma2, ACaptureGivesTheLaterVisitForm) {
  vgtest::RoomRun r(vgtest::Save(42, 41));
  r.untilInput();
  r.room().currentCharacter->x = (r.obj("colonna1")->x + r.obj("colonna2")->x) / 2;
  r.run({"wait-until line.id 10512 30000"});
  r.untilNextRoom(42, 10000);
  r.untilInput();
  r.expectEdges(true, 44, 44);
}

TEST(LabFantasma2, AWrongDoorEndsBackHere) {
  vgtest::RoomRun r(vgtest::Save(42, 41));
  r.untilInput();
  r.leaveBy("porta4", 44);
  r.skipLine(10512);
  r.untilNextRoom(42, 10000);
  EXPECT_EQ(r.saved()["currentSceneIdx"], 42);
  EXPECT_EQ(r.saved()["prevSceneIdx"], 44);
  r.untilInput();
  EXPECT_LT(r.playerX(), r.cx());
  r.expectEdges(true, 44, 44);
}

}  // namespace
