// The street after the mirror played headless: the opening and goal 8502, the hint spot's mirror
// tutorial, the ghost revealed by the raised mirror within 32.5 px (and not at 33), his line and
// the right edge that opens onto the ghost maze.
#include <gtest/gtest.h>

#include <cmath>

#include "support/room_run.hpp"

namespace {

struct AfterTheMirror {
  vgtest::RoomRun r{vgtest::Save(40, 39).status(40)};
  AfterTheMirror() {
    r.skipLines(10509, 10513);
    r.untilInput();
  }
  const eng::ObjPtr& ghost() { return r.room().characters.at("FantasmaMarinaio"); }
  // Redoz stands where the raised mirror is d px from the ghost.
  void mirrorAt(double d) {
    auto me = r.room().currentCharacter;
    const double layerX = vg::getAbsoluteX(*me->parent());
    me->x = static_cast<float>(vg::getAbsoluteX(*ghost()) - layerX - d);
    r.run({"frames 2"});
  }
  void raiseMirror() {
    if (!r.room().specialItem->isVisible) r.run({"press f 50", "frames 2"});
  }
};

TEST(DopoSpecchio, TheOpeningAddsTheGoal) {
  AfterTheMirror t;
  EXPECT_EQ(t.r.state()["goals"], (eng::Json::array({{{"id", 8502}, {"done", false}}})));
  EXPECT_FALSE(t.r.exitOpen("limitR"));
}

TEST(DopoSpecchio, TheRightEdgeTeachesTheMirrorOnce) {
  AfterTheMirror t;
  auto& r = t.r;
  r.actOn("hintHS");
  auto s = r.state();
  EXPECT_EQ(s["buttons"][1]["blinking"], true);
  r.skipLine(10515);
  r.run({"press f 50", "frames 2"});  // the blinking button raises the mirror and gives the others back
  EXPECT_TRUE(r.room().specialItemUsed);
  EXPECT_EQ(r.state()["buttons"][1]["blinking"], false);
  r.run({"press f 50", "wait 400"});
  r.actOn("hintHS");
  EXPECT_EQ(r.state()["buttons"][1]["blinking"], false);
  r.skipLine(10515);
  r.actOn("FantasmaMarinaioHS");  // without the mirror: a look at the fog
  r.skipLine(10514);
  r.untilInput();
  EXPECT_FALSE(r.exitOpen("limitR"));
}

TEST(DopoSpecchio, TheMirrorRevealsTheGhostWithin32AndAHalfPixels) {
  AfterTheMirror t;
  auto& r = t.r;
  t.mirrorAt(33);
  t.raiseMirror();
  r.run({"wait 500"});
  EXPECT_TRUE(r.state()["line"].is_null()) << "revealed at 33 px";
  t.mirrorAt(32.5);
  r.run({"wait-until line.id 10516 2000"});
  const float x = r.playerX();
  r.run({"key down a", "frames 20", "key up a"});
  EXPECT_FLOAT_EQ(r.playerX(), x);  // his line holds Redoz still
  r.skipLine(10516);
  r.untilInput();
  EXPECT_EQ(r.exitTo("limitR"), 41);
  EXPECT_TRUE(r.ext("hintHS").onView->done);
  r.leaveBy("limitR", 41);
  EXPECT_EQ(r.saved()["currentSceneIdx"], 41);
  EXPECT_EQ(r.saved()["goals"][0]["id"], 8502);
}

// Right on the ghost he first slides away; the reveal's cinematic then keeps Redoz standing.
TEST(DopoSpecchio, RightOnTheGhostItSlidesBeforeItSpeaks) {
  AfterTheMirror t;
  auto& r = t.r;
  t.mirrorAt(0);
  const float gx = t.ghost()->x;
  t.raiseMirror();
  r.run({"wait-until line.id 10516 3000"});
  EXPECT_FLOAT_EQ(t.ghost()->x, gx + 30);
  EXPECT_TRUE(r.state()["joystick"]["isPaused"]);
  const float x = r.playerX();
  r.run({"key down d", "frames 30", "key up d"});
  EXPECT_FLOAT_EQ(r.playerX(), x);
  r.skipLine(10516);
  r.untilInput();
  EXPECT_EQ(r.exitTo("limitR"), 41);
}

}  // namespace
