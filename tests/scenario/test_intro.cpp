// The episode intro opened headless at scene index 1: its set-up, the close-ups bound to lines, and
// the exit to the harbour.
#include <gtest/gtest.h>

#include "game/runtime/obj_ext.hpp"
#include "support/room_game.hpp"
#include "support/test_game.hpp"

namespace {

struct Intro : ::testing::Test {
  vgtest::TestGame t;
  std::vector<std::string> errors;

  void SetUp() override {
    vgtest::startEp1AtHarbour(t, errors);
    vgtest::loadEp1Tables(t);
    t.game.gameProgress.progress["currentSceneIdx"] = 1;
    t.game.baseScene.pendingRoom = "1_tarnholm.intro";
    t.engine.scenes.gotoScene(vg::kGameSceneName);
    ASSERT_TRUE(room());
  }
  std::shared_ptr<vg::Room> room() const { return t.game.baseSceneHelper.room(); }
  bool shown(const char* id) const { return room()->obj(id) && room()->obj(id)->isVisible; }
};

TEST_F(Intro, LeadsToTheHarbourWithTheCloseUpsHidden) {
  EXPECT_EQ(t.game.util.currentSceneName, "1_tarnholm.intro");
  auto* exit = vg::objExt(room()->obj("limitR"));
  ASSERT_TRUE(exit && exit->onView);
  EXPECT_EQ(exit->onView->changeSceneToIdx, 16);
  EXPECT_FALSE(exit->onView->done);
  ASSERT_TRUE(room()->joystick());
  EXPECT_TRUE(room()->joystick()->isPaused());
  for (const char* id : {"faccia", "occhio", "facciaB", "facciaDrago"}) EXPECT_FALSE(shown(id)) << id;
  EXPECT_TRUE(room()->characters.count("Zefa"));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Lines shown fast one after the other: the face only with 10018, the dragon from 10026 on.
TEST_F(Intro, CloseUpsFollowTheirLines) {
  auto& cb = room()->decl.conversationCallback;
  ASSERT_TRUE(cb);
  cb(10018, "Zefa");
  EXPECT_TRUE(shown("faccia"));
  EXPECT_TRUE(shown("occhio"));
  EXPECT_TRUE(shown("facciaB"));
  cb(10019, "Zefa");
  for (const char* id : {"faccia", "occhio", "facciaB"}) EXPECT_FALSE(shown(id)) << id;
  t.engine.runFor(600);  // the eye's late start finds it hidden and harms nothing
  cb(10026, "Zefa");
  EXPECT_TRUE(shown("facciaDrago"));
  EXPECT_TRUE(shown("facciaB"));
  EXPECT_FALSE(shown("faccia"));
  EXPECT_FLOAT_EQ(room()->obj("facciaDrago")->xScale, 0.9f);
  t.engine.runFor(3100);
  EXPECT_FLOAT_EQ(room()->obj("facciaDrago")->xScale, 1);
}

}  // namespace
