// The adventure fixture room played end to end through the scripted driver: walk up, act, skip
// lines (never before a second), choose, read the history, pause and resume.
#include <gtest/gtest.h>

#include "support/adventure_room.hpp"

namespace {

using vgtest::AdventureRoom;

TEST(AdventureRoomScenario, DescribeTalkChooseHistoryPause) {
  AdventureRoom a;
  auto s = a.run({"state"});
  ASSERT_EQ(s["room"], AdventureRoom::kRoom);
  EXPECT_EQ(s["hotspot"], nullptr);
  EXPECT_EQ(s["line"], nullptr);
  EXPECT_EQ(s["cinematic"], false);

  // Walk right to the barrel; the indicator marks it.
  s = a.run({"key down d", "wait-until hotspot botte 5000", "key up d"});
  EXPECT_EQ(s["hotspot"], "botte");
  EXPECT_TRUE(a.game().sceneStep.indicator.isVisible());

  // Act: Redoz describes it, inside the automatic cinematic.
  s = a.run({"press e", "wait-until line.id 99100 1000"});
  EXPECT_EQ(s["line"]["talker"], "Redoz");
  EXPECT_EQ(s["line"]["text"], "#99100");
  EXPECT_EQ(s["cinematic"], true);
  EXPECT_EQ(s["hotspot"], nullptr);  // no hotspot while a line shows
  // Too early to skip.
  s = a.run({"press space 50"});
  EXPECT_EQ(s["line"]["id"], 99100);
  s = a.run({"wait 1000", "press space 50"});
  EXPECT_EQ(s["line"], nullptr);
  EXPECT_EQ(s["cinematic"], false);

  // On to the innkeeper: three lines, then the choice list.
  s = a.run(
      {"key down d", "wait-until hotspot oste 8000", "key up d", "press e", "wait-until line.id 99101 1000"});
  for (int id : {99102, 99103}) {
    s = a.run({"wait 1000", "press space 50"});
    EXPECT_EQ(s["line"]["id"], id);
  }
  EXPECT_EQ(s["line"]["talker"], "Redoz");
  s = a.run({"wait 1000", "press space 50", "wait-until line null 1000"});
  EXPECT_EQ(a.chainDone, 1);
  EXPECT_EQ(s["choices"]["ids"], eng::Json::array({99104, 99105, 99106}));
  EXPECT_EQ(s["choices"]["highlighted"], 0);

  // Ask about the ship: its answer, then the list again without that row.
  s = a.run({"press s 50", "wait 300"});
  EXPECT_EQ(s["choices"]["highlighted"], 1);
  s = a.run({"press e 50", "wait-until line.id 99107 1000"});
  EXPECT_EQ(s["line"]["talker"], "Oste");
  EXPECT_EQ(s["choices"], nullptr);
  s = a.run({"wait 1000", "press space 50", "wait-until line null 1000"});
  EXPECT_EQ(s["choices"]["ids"], eng::Json::array({99105, 99106}));

  // Say goodbye: the exiting row ends the list after its answer.
  s = a.run({"press s 50", "wait 300", "press s 50", "wait 300", "press e 50",
             "wait-until line.id 99109 1000", "wait 1000", "press space 50", "wait-until line null 1000"});
  EXPECT_EQ(s["choices"], nullptr);
  EXPECT_EQ(a.endedWith, std::vector<int>{99106});

  // The history holds every line said, in order, under the speaker's name.
  const auto& log = a.game().gameProgress.conversations;
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[0]["text"], "#99100");
  EXPECT_EQ(log[0]["id"], "Redoz:");
  EXPECT_EQ(log[2]["text"], "#99102");
  EXPECT_EQ(log[5]["text"], "#99109");
  a.run({"press h 50", "wait 500"});
  EXPECT_TRUE(a.game().conversationHistory.isShowed);
  EXPECT_EQ(a.game().conversationHistory.historyOpened, 1);
  a.run({"press h 50", "wait 500"});
  EXPECT_FALSE(a.game().conversationHistory.isShowed);

  // Pause on Escape: the room freezes, Escape again closes it and input returns half a second later.
  s = a.run({"press escape 50", "wait 300"});
  EXPECT_EQ(s["paused"], true);
  EXPECT_TRUE(a.game().settingsPlaceholder.isShowed());
  const double x = a.room().currentCharacter->x;
  s = a.run({"key down a", "wait 500", "key up a"});
  EXPECT_EQ(a.room().currentCharacter->x, x);
  s = a.run({"press escape 50", "wait 300"});
  EXPECT_EQ(s["paused"], false);
  EXPECT_EQ(s["input"], false);
  s = a.run({"wait-until input true 600"});
  EXPECT_FALSE(a.game().settingsPlaceholder.isShowed());
}

TEST(AdventureRoomScenario, UsesTheSelectedItemOnTheBarrel) {
  AdventureRoom a;
  a.run({"key down d", "wait-until hotspot botte 5000", "key up d"});
  a.selectItem("chiave");
  a.run({"press e", "wait 3000"});
  EXPECT_EQ(a.itemUses, std::vector<std::string>{"chiave@botte"});
}

}  // namespace
