// The houses street played headless from saved games: the outhouse sailor's stages and the flyer
// talk, the milk barrel's look and its jam choice (the end of the world, or the laxative), the
// way back from the end of the world, and the cheese.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <tuple>

#include "game/foundation/achievements.hpp"
#include "game/foundation/smart_sprite.hpp"
#include "support/room_run.hpp"

namespace {

using eng::Json;
using Lines = std::vector<long long>;
constexpr int kVicolo = 25, kCase = 26, kFineMondo = 105;

using vgtest::lineRange;
Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

vgtest::Save houses() { return vgtest::Save(kCase, kVicolo).status(kCase); }

// The jam on the milk barrel, and one of the two answers.
void jamOnTheMilk(vgtest::RoomRun& r, int answer) {
  r.untilInput();
  r.useOn("marmellata", "latte");
  r.skipLines(10220, 10221);
  r.choose(answer);
}

// What the outhouse does at each stage a visit starts in, and the stage it leaves.
TEST(ViaCase, EachOuthouseStageStartsWhereTheSaveLeftIt) {
  struct Case {
    const char* name;
    std::optional<int> stage;
    Lines said;
    int after;
  };
  const Case cases[] = {
      {"never knocked", std::nullopt, lineRange(10144, 10150), 1},
      // 10157 is the answer to items, never part of a knock.
      {"first knock", 1, lineRange(10151, 10156) + lineRange(10158, 10162), 2},
      {"second knock", 2, {10151}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto save = houses();
    if (c.stage) save.flag("wcAperto", *c.stage);
    vgtest::RoomRun r(save);
    r.untilInput();
    r.actOn("wc");
    EXPECT_EQ(r.sayAll(), c.said);
    r.untilInput();
    EXPECT_EQ(r.flag("wcAperto"), c.after);
    // The door is shut again and the outhouse takes items now.
    EXPECT_EQ(r.room().npc("Marinaio").poses["stay"], "stay1");
    EXPECT_EQ(r.ext("wc").onView->wrongItems.count("volantino"), 1u);
  }
}

// The flyer: wcDone at the talk's start, wcAperto 3 at its end, and between the two no row but
// 10176 closes the list.
TEST(ViaCase, TheFlyerTalkEndsOnlyWithItsLastChoice) {
  vgtest::RoomRun r(houses().flag("wcAperto", 2).item("volantino"));
  r.untilInput();
  r.useOn("volantino", "wc");
  r.skipLines(10163, 10166);
  EXPECT_EQ(r.flag("wcDone"), 1);
  for (auto [label, from, to] :
       {std::tuple{10167, 10168, 10169}, std::tuple{10170, 10171, 10172}, std::tuple{10173, 10174, 10175}}) {
    r.choose(label);
    r.skipLines(from, to);
    auto s = r.run({"wait 500"});
    EXPECT_TRUE(s["choices"]["ids"].is_array()) << label;  // the list comes back
    EXPECT_EQ(r.flag("wcAperto"), 2) << label;
  }
  r.choose(10176);
  EXPECT_EQ(r.sayAll(), lineRange(10177, 10184) + lineRange(1018401, 1018406));
  r.untilInput();
  EXPECT_EQ(r.plays("capre2"), 1);
  EXPECT_EQ(r.flag("wcAperto"), 3);
  EXPECT_FALSE(r.holds("volantino"));
  EXPECT_EQ(r.objectState(kCase, "wc"), 1);
  EXPECT_EQ(r.sceneVar(kCase, "wc"), 1);
  EXPECT_FALSE(r.progress().contains("wrongItemsCount"));
  EXPECT_FALSE(r.standAt("wc"));
  EXPECT_EQ(r.room().npc("Marinaio").poses["stay"], "stay2");  // his door stays open this visit

  // Saved, and the outhouse is inert on the next visit.
  r.leaveBy("limitL", kVicolo);
  auto s = r.saved();
  EXPECT_EQ(s["wcAperto"], 3);
  EXPECT_EQ(s["wcDone"], 1);
  vgtest::RoomRun next(vgtest::Save(s).at(kCase, kVicolo));
  next.untilInput();
  EXPECT_FALSE(next.standAt("wc"));
}

TEST(ViaCase, TheEndingChoiceFirstEndsTheTalkAtOnce) {
  vgtest::RoomRun r(houses().flag("wcAperto", 1).item("volantino"));
  r.untilInput();
  r.useOn("volantino", "wc");
  r.skipLines(10163, 10166);
  r.choose(10176);
  EXPECT_EQ(r.sayAll(), lineRange(10177, 10184) + lineRange(1018401, 1018406));
  r.untilInput();
  EXPECT_EQ(r.flag("wcAperto"), 3);
}

TEST(ViaCase, AWrongItemOnTheOuthouseOpensTheDoorAWhile) {
  vgtest::RoomRun r(houses().flag("wcAperto", 1).item("bottigliaVuota"));
  r.untilInput();
  r.useOn("bottigliaVuota", "wc");
  auto& sailor = r.room().npc("Marinaio");
  EXPECT_EQ(r.sayAll(), Lines{10157});
  r.untilInput();
  r.run({"wait 2500"});
  EXPECT_EQ(sailor.poses["stay"], "stay1");
  EXPECT_EQ(r.flag("wcAperto"), 1);
  EXPECT_EQ(r.progress()["wrongItemsCount"], 1);
}

// The look is two chains: its own line, then the pair it shares with the jam in the next street.
TEST(ViaCase, TheBarrelsLookSaysItsLineThenTheSharedPair) {
  vgtest::RoomRun r(houses());
  r.untilInput();
  r.actOn("latte");
  EXPECT_EQ(r.sayAll(), (Lines{10214, 10212, 10213}));
}

TEST(ViaCase, TheJamOnTheMilkGivesTheLaxative) {
  vgtest::RoomRun r(houses().item("marmellata"));
  jamOnTheMilk(r, 10223);
  EXPECT_EQ(r.sayAll(), Lines{10224});
  r.untilInput();
  EXPECT_TRUE(r.holds("lassativo"));
  EXPECT_FALSE(r.holds("marmellata"));
  EXPECT_EQ(r.flag("lassativoDone"), 1);
  EXPECT_EQ(r.objectState(kCase, "latte"), 1);
  EXPECT_EQ(r.sceneVar(kCase, "latte"), 1);
  EXPECT_FALSE(r.progress().contains("wrongItemsCount"));
  EXPECT_EQ(r.plays("piscia"), 1);
  r.leaveBy("limitR", 27);
  r.expectSavedTaken(kCase, "lassativo");

  // The barrel keeps its filled look and takes nothing more.
  vgtest::RoomRun next(vgtest::Save(r.saved()).at(kCase, 27));
  next.untilInput();
  EXPECT_EQ(next.obj("latte")->as<vg::SmartSprite>()->currSeq(), "st1");
  EXPECT_FALSE(next.standAt("latte"));
}

TEST(ViaCase, TheOtherJamAnswerLeadsToTheEndOfTheWorldAndBack) {
  vgtest::RoomRun r(houses().item("marmellata"));
  jamOnTheMilk(r, 10222);
  r.run({"wait-until sceneIdx 105 20000"});
  auto s = r.saved();
  EXPECT_EQ(s["currentSceneIdx"], kFineMondo);
  EXPECT_EQ(s["prevSceneIdx"], kCase);
  EXPECT_EQ(s["allItems"]["marmellata"], 1);  // the jam choice can be made again

  // Back from the end of the world: by the barrel, two lines, then achievement 409.
  vgtest::RoomRun back(vgtest::Save(kCase, kFineMondo).status(kCase).item("marmellata"));
  EXPECT_EQ(back.sayAll(), (Lines{10225, 10226}));
  back.untilInput();
  EXPECT_NEAR(back.playerX(), back.obj("lassativo")->x, 15);
  const auto& l = back.game->achievements.unlockedList;
  EXPECT_EQ(std::count(l.begin(), l.end(), 409), 1);
  EXPECT_FALSE(back.ext("lassativo").onView.has_value());
}

TEST(ViaCase, TheCheeseIsTakenWithItsTwoLines) {
  vgtest::RoomRun r(houses());
  r.untilInput();
  ASSERT_TRUE(r.walkTo("formaggio"));
  r.act();
  EXPECT_EQ(r.sayAll(), (Lines{10376, 10377}));
  r.untilInput();
  EXPECT_TRUE(r.holds("formaggio"));
  r.leaveBy("limitL", kVicolo);
  r.expectSavedTaken(kCase, "formaggio");
}

}  // namespace
