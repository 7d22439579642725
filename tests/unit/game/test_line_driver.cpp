// The line driver, the conversation board and the history panel.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/adventure_room.hpp"

namespace {

using vgtest::AdventureRoom;

// The chain covers every id from the first to the last, and each line needs a skip of its own. Two
// skips leave the last line on show with done still 0; the third takes it away, runs the end
// callback once and clears the board.
TEST(LineDriver, ChainAdvancesOnSkipsNotBeforeASecondThenCallsBack) {
  std::vector<std::pair<int, std::string>> told;
  AdventureRoom a([&told](vg::RoomDecl& r, vg::Room&) {
    r.conversationCallback = [&told](int id, const std::string& who) { told.emplace_back(id, who); };
  });
  auto& board = a.game().conversationBoard;
  int done = 0;
  a.game().lineDriver.updateConversation(vgtest::kChainFirst, vgtest::kChainLast, [&] { ++done; });
  EXPECT_EQ(a.game().lineDriver.shownLine()->id, vgtest::kChainFirst);
  // 800 ms is short of the second, so the press that follows must change nothing.
  a.run({"wait 800"});
  EXPECT_FALSE(board.skippable);
  a.run({"press space 50"});  // too early: ignored
  EXPECT_EQ(a.game().lineDriver.shownLine()->id, vgtest::kChainFirst);
  // With the earlier 800 ms this makes up the full second. It would not be enough if the ignored
  // press had started the line's time again.
  a.run({"wait 200"});
  EXPECT_TRUE(board.skippable);
  a.skipLine();
  a.skipLine();
  EXPECT_EQ(done, 0);
  a.skipLine();
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(board.isShowed);
  // The speaker callback gets each line's id and speaker name in chain order. The size is asserted
  // first because the entries are read by index below.
  ASSERT_GE(told.size(), 3u);
  EXPECT_EQ(told[0], (std::pair<int, std::string>{vgtest::kChainFirst, "Redoz"}));
  EXPECT_EQ(told[1], (std::pair<int, std::string>{vgtest::kChainFirst + 1, "Oste"}));
  // The innkeeper talked on his line and is silent again.
  EXPECT_FALSE(a.game().cinematic.automatic);
}

TEST(LineDriver, ReplacedLineStartsItsOwnSecond) {
  AdventureRoom a;
  auto& board = a.game().conversationBoard;
  // The first line gets 600 ms, then its replacement 500: 1100 since the first began, but only
  // half a second for the second. The last wait brings the replacement to 1050, and only then may
  // it be skipped.
  a.game().lineDriver.updateConversation(vgtest::kBarrelDescr);
  a.run({"wait 600"});
  a.game().lineDriver.updateConversation(vgtest::kWrongUse);
  a.run({"wait 500"});  // the first line's second is over
  EXPECT_FALSE(board.skippable);
  a.run({"wait 550"});
  EXPECT_TRUE(board.skippable);
}

TEST(LineDriver, MissingTextShowsItsMarkerAndTheChainGoesOn) {
  AdventureRoom a;
  int done = 0;
  // Neither id has a text record. Each one is shown as "#" and its number, with an empty talker,
  // and still waits for its own skip, so the callback runs after the second.
  a.game().lineDriver.updateConversation(424242, 424243, [&] { ++done; });
  auto l = a.game().lineDriver.shownLine();
  ASSERT_TRUE(l);
  EXPECT_EQ(l->text, "#424242");
  EXPECT_EQ(l->talker, "");
  a.skipLine();
  EXPECT_EQ(a.game().lineDriver.shownLine()->text, "#424243");
  a.skipLine();
  EXPECT_EQ(done, 1);
}

TEST(LineDriver, ReplacingAChainWithACallbackSaysSo) {
  AdventureRoom a;
  int first = 0;
  a.game().lineDriver.updateConversation(vgtest::kChainFirst, vgtest::kChainLast, [&] { ++first; });
  // Emptied here so that the message found below can only come from the replacement.
  a.game().console.clear();
  a.game().lineDriver.updateConversation(vgtest::kBarrelDescr);
  const auto& lines = a.game().console.lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& s) {
    return s.find("end callback is dropped") != std::string::npos;
  }));
  // Ending the replacing line must not run the callback of the chain it pushed out.
  a.skipLine();
  EXPECT_EQ(first, 0);
}

TEST(LineDriver, PlaceholdersAndTheRepeatRule) {
  // {n} takes the nth value of the list, counting from 1. With the list [3], both {1} become 3 and
  // {2} stays as written, having no value; parameters that are no list leave the text as it is.
  EXPECT_EQ(vg::LineDriver::fillPlaceholders("#1 {1} {2} {1}", eng::Json::array({3})), "#1 3 {2} 3");
  EXPECT_EQ(vg::LineDriver::fillPlaceholders("{1}", eng::Json("no list")), "{1}");
  AdventureRoom a;
  auto& lines = a.game().lineDriver;
  lines.updateConversation(vgtest::kParamLine, std::nullopt, {}, eng::Json::array({"tre"}));
  EXPECT_EQ(lines.shownLine()->text, "#99112 tre");
  // A line equal to the last logged one is not logged again. Five lines are shown here: the
  // parameter line, the barrel, the barrel again (left out), the wrong use, and the barrel once
  // more, which counts because another line came between. That makes 4.
  lines.updateConversation(vgtest::kBarrelDescr);
  lines.updateConversation(vgtest::kBarrelDescr);
  lines.updateConversation(vgtest::kWrongUse);
  lines.updateConversation(vgtest::kBarrelDescr);
  EXPECT_EQ(a.game().gameProgress.conversations.size(), 4u);
}

// A spoken line hides the history; only a panel that was shown gives the walker its pause back.
TEST(History, HidingANotShownPanelLeavesOtherPausesAlone) {
  AdventureRoom a;
  a.game().walker.paused = true;  // the ghost spot holds him
  a.game().lineDriver.updateConversation(vgtest::kBarrelDescr);
  EXPECT_TRUE(a.game().walker.paused);
  a.skipLine();
  a.game().walker.paused = false;
  auto& h = a.game().conversationHistory;
  h.show();
  EXPECT_TRUE(a.game().walker.paused);
  h.hide();
  EXPECT_FALSE(a.game().walker.paused);
}

// A line nobody says is logged and read back without a name row, also from an older save's "".
TEST(History, ALineWithNoSpeakerHasNoNameRow) {
  AdventureRoom a;
  auto& log = a.game().gameProgress.conversations;
  // The older form of a line without a speaker: the id is there but empty. New entries leave the
  // id out, and both must read back alike.
  log = eng::Json::array({{{"id", ""}, {"text", "saved"}}});
  a.game().lineDriver.updateConversation(424242);  // no text record: no talker
  ASSERT_EQ(log.size(), 2u);
  EXPECT_FALSE(log[1].contains("id")) << log[1].dump();
  a.skipLine();
  auto& h = a.game().conversationHistory;
  h.show();
  std::vector<std::string> rows;
  // A name row would be one more Text child of the group, so comparing the whole list catches a
  // stray one, even an empty one.
  for (const auto& c : h.testiGrp->children())
    if (auto* t = dynamic_cast<const eng::Text*>(c.get())) rows.push_back(t->text());
  EXPECT_EQ(rows, (std::vector<std::string>{"saved", "#424242"}));
}

TEST(History, CancelledScrollReleasesTheLock) {
  AdventureRoom a;
  auto& log = a.game().gameProgress.conversations;
  // Forty entries give the panel a long history to scroll.
  for (int i = 0; i < 40; ++i) log.push_back({{"id", "Redoz:"}, {"text", "#" + std::to_string(i)}});
  auto& h = a.game().conversationHistory;
  h.show();
  a.run({"wait 600"});
  h.scrollUp();
  auto& tr = a.engine().transitions;
  EXPECT_EQ(tr.liveFor(h.testiGrp.get()), 1u);
  // Cancelling ends the scroll before it completes. If the lock were let go only on completion,
  // the next scrollUp would start nothing and the count would be 0.
  tr.cancel(h.testiGrp.get());
  h.scrollUp();
  EXPECT_EQ(tr.liveFor(h.testiGrp.get()), 1u);
}

}  // namespace
