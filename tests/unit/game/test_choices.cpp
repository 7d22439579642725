// Choice lists: rows that come back, keys, one list at a time, and lists opened from onEnded.
#include <gtest/gtest.h>

#include "support/adventure_room.hpp"

namespace {

using vgtest::AdventureRoom;

// Sets nothing but the label id, so a row built here keeps the defaults of ChoiceEntry: no spoken
// answer, and it leaves the list once chosen. Tests that need more change the rows afterwards.
vg::ChoiceList choiceRows(std::initializer_list<int> ids) {
  vg::ChoiceList l;
  for (int id : ids) {
    vg::ChoiceEntry e;
    e.labelId = id;
    l.push_back(e);
  }
  return l;
}

TEST(Choices, RowsComeBackUntilEachIsChosenAndKeysWrap) {
  AdventureRoom a;
  auto& c = a.game().conversationChoiceMng;
  std::vector<int> ended;
  c.show(*a.room().mainFrame, choiceRows({1, 2}), [&](int id) { ended.push_back(id); });
  c.pressButton();  // nothing highlighted yet
  EXPECT_EQ(c.shownIds(), (std::vector<int>{1, 2}));
  std::vector<int> seen;
  // The first scrollDown() highlights row 1, the second row 2, and the third wraps to row 1, which
  // the next pressButton() therefore chooses.
  for (int i = 0; i < 3; ++i) {
    c.scrollDown();
    seen.push_back(c.highlighted());
    a.run({"wait 300"});
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 1}));
  c.pressButton();
  // Row 1 is used up and the list is back with row 2 alone. The callback has not run yet: it fires
  // once, with id 2, when the last row is chosen.
  EXPECT_EQ(c.shownIds(), (std::vector<int>{2}));
  EXPECT_TRUE(c.isVisible());
  c.scrollUp();
  c.pressButton();
  EXPECT_EQ(ended, std::vector<int>{2});
  EXPECT_FALSE(c.isShowed);
}

TEST(Choices, ANewListReplacesTheOldOnesRows) {
  AdventureRoom a;
  auto& c = a.game().conversationChoiceMng;
  int oldEnded = 0;
  c.show(*a.room().mainFrame, choiceRows({1, 2}), [&](int) { ++oldEnded; });
  // Fetched before the second show(), while the newest child of the frame is still the old list.
  auto oldList = a.room().mainFrame->children().back();
  c.show(*a.room().mainFrame, choiceRows({3}), [](int) {});
  EXPECT_TRUE(oldList->isRemoved());
  EXPECT_EQ(c.shownIds(), std::vector<int>{3});
  EXPECT_EQ(c.count, 1);
}

TEST(Choices, AListOpenedFromOnEndedStays) {
  AdventureRoom a;
  auto& c = a.game().conversationChoiceMng;
  auto* frame = a.room().mainFrame.get();
  // The callback runs inside pressButton(), while the first list is ending. The manager may not
  // reset its state after calling it, or the rows 5 and 6 opened here would be lost.
  c.show(*frame, choiceRows({1}), [&](int) { c.show(*frame, choiceRows({5, 6}), [](int) {}); });
  c.scrollDown();
  c.pressButton();
  EXPECT_TRUE(c.isShowed);
  EXPECT_EQ(c.shownIds(), (std::vector<int>{5, 6}));
}

TEST(Choices, AnswerIsSpokenWhileTheListIsHidden) {
  AdventureRoom a;
  auto& c = a.game().conversationChoiceMng;
  vg::ChoiceList rows = choiceRows({vgtest::kAskShip, vgtest::kSayBye});
  rows[0].from = vgtest::kShipAnswer;
  rows[0].keepMe = true;
  c.show(*a.room().mainFrame, rows, [](int) {});
  c.scrollDown();
  c.pressButton();
  EXPECT_FALSE(c.isVisible());
  // isShowed means a list is still open, isVisible that it is on screen. During the answer only
  // the first holds, and skipping the line brings the list back.
  EXPECT_TRUE(c.isShowed);
  EXPECT_EQ(a.game().lineDriver.shownLine()->id, vgtest::kShipAnswer);
  a.skipLine();
  EXPECT_TRUE(c.isVisible());
  EXPECT_EQ(c.shownIds(), (std::vector<int>{vgtest::kAskShip, vgtest::kSayBye}));  // kept
}

}  // namespace
