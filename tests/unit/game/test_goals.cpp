// Goals: the list in the progress record, the toasts of each change, and the objectives panel
// with its cinematic and the key slot it borrows.
#include <gtest/gtest.h>

#include "support/adventure_game.hpp"

namespace {

struct GoalsTest : ::testing::Test, vgtest::AdventureGame {
  vg::Goals& goals() { return t.game.goals; }
  void SetUp() override {
    open();
    goals().setDone(vgtest::kAdventureGoal);  // the room's own goal out of the way: done
  }
  int toasts() {
    int n = 0;
    for (const auto& c : room()->mainFrame->children())
      if (c->name == "goalToast") ++n;
    return n;
  }
  void keyToSlot(const std::string& name) {
    eng::KeyEvent e;
    e.phase = eng::KeyPhase::Down;
    e.keyName = name;
    if (auto h = t.game.util.onKeyForCurrentMenu) h(e);
  }
};

TEST_F(GoalsTest, AddingAGoalTwiceListsItOnceWithOneToast) {
  const int before = toasts();
  goals().add(8501);
  goals().add(8501);
  EXPECT_EQ(toasts(), before + 1);
  int n = 0;
  for (const auto& g : goals().entries()) n += g.id == 8501;
  EXPECT_EQ(n, 1);
}

TEST_F(GoalsTest, DoneGoalsTickOnceAndUnknownOnesChangeNothing) {
  goals().add(8501);
  const int before = toasts();
  goals().setDone(8501);
  goals().setDone(8501);
  goals().setDone(8502);  // never added
  EXPECT_EQ(toasts(), before + 1);
  ASSERT_EQ(goals().entries().size(), 2u);
  EXPECT_TRUE(goals().entries()[1].done);
  EXPECT_EQ(t.game.gameProgress.progress["goals"][1]["done"], 1);

  auto toast = room()->mainFrame->children().back();
  auto text = static_cast<eng::Group&>(*toast).child(0);
  runMs(2200);  // 1500 ms wait, then the colour change
  EXPECT_NEAR(text->fill.color.r, 0.3f, 0.01f);
  EXPECT_NEAR(text->fill.color.a, 0.8f, 0.01f);
  EXPECT_EQ(static_cast<eng::Group&>(*toast).numChildren(), 2u);  // the tick came
}

TEST_F(GoalsTest, ThePanelListsTheGoalsAndItsExitGivesTheKeySlotBack) {
  goals().add(8501);
  int roomKeys = 0;
  t.game.util.onKeyForCurrentMenu = [&roomKeys](const eng::KeyEvent&) { ++roomKeys; };
  goals().show();
  EXPECT_TRUE(goals().isShowed);
  frames(1);
  keyToSlot("e");
  EXPECT_FALSE(goals().isShowed);
  EXPECT_EQ(roomKeys, 0);
  keyToSlot("e");
  EXPECT_EQ(roomKeys, 1);  // the room's handler holds the slot again
}

TEST_F(GoalsTest, ARowPerGoalAndTheDoneOnesGreyWithATick) {
  goals().add(8501);
  goals().show();
  int rows = 0, greyRows = 0, ticks = 0;
  std::function<void(const eng::DisplayObject&)> walk = [&](const eng::DisplayObject& o) {
    if (o.vars.contains("goalId")) {
      ++rows;
      greyRows += o.fill.color.r < 0.6f;
    }
    if (auto* im = dynamic_cast<const eng::Image*>(&o); im && im->path == "lib/img/oggetti/spunta.png")
      ++ticks;
    if (o.isGroup())
      for (const auto& c : static_cast<const eng::Group&>(o).children()) walk(*c);
  };
  walk(*goals().grp);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(greyRows, 1);
  EXPECT_EQ(ticks, 1);
}

TEST_F(GoalsTest, HidingAClosedPanelEndsNobodysCinematic) {
  room()->startCinematic();  // a scripted scene of the room
  goals().hide();
  EXPECT_TRUE(room()->isInCinematic());
}

TEST_F(GoalsTest, TheKeyPressThatOpensThePanelDoesNotCloseIt) {
  goals().show();
  keyToSlot("e");  // the same press reaching the key slot after the buttons
  EXPECT_TRUE(goals().isShowed);
  frames(1);
  EXPECT_TRUE(goals().isShowed);
  keyToSlot("e");
  EXPECT_FALSE(goals().isShowed);
}

}  // namespace
