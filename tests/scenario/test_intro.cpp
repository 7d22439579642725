// The episode intro opened headless at scene index 1: its set-up, the close-ups bound to lines, and
// the exit to the harbour.
#include <gtest/gtest.h>

#include "game/runtime/obj_ext.hpp"
#include "support/room_run.hpp"

namespace {

struct Intro : ::testing::Test {
  vgtest::RoomRun r{vgtest::Save(1, 1).onNewGame()};

  vg::Room& room() const { return r.room(); }
  bool shown(const char* id) const { return r.obj(id) && r.obj(id)->isVisible; }
};

TEST_F(Intro, LeadsToTheHarbourWithTheCloseUpsHidden) {
  EXPECT_EQ(r.game->util.currentSceneName, "1_tarnholm.intro");
  EXPECT_EQ(r.exitTo("limitR"), 16);
  ASSERT_TRUE(room().joystick());
  EXPECT_TRUE(room().joystick()->isPaused());
  for (const char* id : {"faccia", "occhio", "facciaB", "facciaDrago"}) EXPECT_FALSE(shown(id)) << id;
  EXPECT_TRUE(room().characters.count("Zefa"));
}

// Lines shown fast one after the other: the face only with 10018, the dragon from 10026 on.
TEST_F(Intro, CloseUpsFollowTheirLines) {
  auto& cb = room().decl.conversationCallback;
  ASSERT_TRUE(cb);
  cb(10018, "Zefa");
  EXPECT_TRUE(shown("faccia"));
  EXPECT_TRUE(shown("occhio"));
  EXPECT_TRUE(shown("facciaB"));
  cb(10019, "Zefa");
  for (const char* id : {"faccia", "occhio", "facciaB"}) EXPECT_FALSE(shown(id)) << id;
  r.runFor(600);  // the eye's late start finds it hidden and harms nothing
  cb(10026, "Zefa");
  EXPECT_TRUE(shown("facciaDrago"));
  EXPECT_TRUE(shown("facciaB"));
  EXPECT_FALSE(shown("faccia"));
  EXPECT_FLOAT_EQ(room().obj("facciaDrago")->xScale, 0.9f);
  r.runFor(3100);
  EXPECT_FLOAT_EQ(room().obj("facciaDrago")->xScale, 1);
}

}  // namespace
