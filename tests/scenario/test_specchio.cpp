// The mirror room played headless: the cut-scene's lines, the mirror taken, and the room leaving
// by itself for the street after the mirror; the mirror button from the mirror room on.
#include <gtest/gtest.h>

#include "support/room_run.hpp"

namespace {

eng::Json mirrorButton(vgtest::RoomRun& r) {
  const auto s = r.state();
  for (const auto& b : s["buttons"])
    if (b["key"] == "ff") return b;
  return {};
}

TEST(Specchio, TheCutSceneTakesTheMirrorAndLeadsOn) {
  vgtest::RoomRun r(vgtest::Save(39, 20));
  EXPECT_EQ(r.room().characters.at("FantasmaMarinaio")->alpha, 0);
  r.skipLines(10501, 10508);
  // The mirror key does nothing here: the joystick is paused through the cut-scene.
  r.run({"press f 50"});
  EXPECT_FALSE(r.room().specialItem && r.room().specialItem->isVisible);
  r.untilNextRoom(40, 20000);
  EXPECT_EQ(r.saved()["specchioPreso"], 1);
  EXPECT_EQ(r.saved()["currentSceneIdx"], 40);
  EXPECT_EQ(r.saved()["prevSceneIdx"], 39);
  EXPECT_GE(r.plays("tensione3"), 1);
}

// The button is decided by the scene index alone: hidden before the mirror room, shown after.
TEST(Specchio, TheMirrorButtonFromTheMirrorRoomOn) {
  struct Case {
    int scene, from;
    bool shown;
    int firstLine, lastLine;  // the room's lines on entry, 0 for none
  } cases[] = {{15, 14, false, 0, 0}, {16, 15, false, 0, 0}, {45, 43, true, 10544, 10545}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    vgtest::RoomRun r(vgtest::Save(c.scene, c.from).status(c.scene));
    if (c.firstLine) r.skipLines(c.firstLine, c.lastLine);
    r.untilInput();
    EXPECT_EQ(mirrorButton(r)["shown"], c.shown);
    EXPECT_EQ(static_cast<bool>(r.room().specialItem), c.shown);
  }
}

}  // namespace
