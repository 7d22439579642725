// The card game played headless under fixed seeds: the opening hand, the discard every three
// seconds, calls by key and by touch, the three maps and the table closing after the third.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/episodes/ep1/village/gioco_carte.hpp"
#include "game/foundation/util.hpp"
#include "support/room_run.hpp"

namespace {

using vg::ep1::gioco_carte::suitOf;
using vg::ep1::gioco_carte::TableView;

constexpr int kCards = 36, kMusicians = 35;

struct Table {
  vgtest::RoomRun r;
  Table(vgtest::Save save, std::uint64_t seed) : r(save, vgtest::RunOptions().withSeed(seed)) {}
  TableView view() { return vg::ep1::gioco_carte::tableView(r.room()); }
  bool flush() {
    auto v = view();
    const int s = suitOf(v.hand[0]);
    return std::all_of(v.hand.begin(), v.hand.end(), [s](int c) { return suitOf(c) == s; });
  }
  // Keeps the suit the hand holds most of, selecting a card of another suit before each "0";
  // calls (down, then the action key) as soon as the four match. False when the pile ran out.
  bool playToWin() {
    for (double left = 40000; left > 0 && !view().over; left -= 1000.0 / 60) {
      auto v = view();
      if (v.locked || v.selected == 0) {
        r.run({"frames 1"});
        continue;
      }
      if (flush()) {
        r.run({"press s 50", "press e 50"});
        return view().over;
      }
      int count[5] = {};
      for (int c : v.hand) ++count[suitOf(c)];
      const int keep = int(std::max_element(count + 1, count + 5) - count);
      if (suitOf(v.hand[v.selected - 1]) == keep)
        r.run({"press d 50"});
      else
        r.run({"frames 1"});
    }
    return false;
  }
  // The outcome's `lines`, then the musicians' room open.
  std::vector<long long> untilBack(std::size_t lines) {
    auto said = r.sayAll(lines);
    for (int i = 0; i < 600 && r.sceneIdx() != kMusicians; ++i) r.run({"frames 1"});
    r.run({"wait 100"});
    r.untilRoom();
    return said;
  }
};

TEST(GiocoCarte, TheOpeningHandHoldsOneOfTheFirstThreeCardsOfEachSuit) {
  for (std::uint64_t seed : {1, 2, 3, 7, 42}) {
    SCOPED_TRACE(seed);
    Table t(vgtest::Save(kCards, kMusicians), seed);
    auto v = t.view();
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(suitOf(v.hand[i]), i + 1);
      EXPECT_NE(v.hand[i] % 4, 0);  // never the fourth of its suit
    }
    EXPECT_EQ(v.pile.size(), 12u);
    for (int fourth : {4, 8, 12, 16})
      EXPECT_NE(std::find(v.pile.begin(), v.pile.end(), fourth), v.pile.end());
    EXPECT_EQ(t.r.flag("giocatoCarte"), 1);
  }
}

// The opening hand, then the cards that come into slot 1 while nothing is pressed.
std::vector<int> dealtWithoutInput(vgtest::RoomRun& r, std::size_t replacements) {
  auto view = [&r] { return vg::ep1::gioco_carte::tableView(r.room()); };
  const auto opening = view().hand;
  std::vector<int> dealt(opening.begin(), opening.end());
  for (int i = 0; i < 3000 && view().discards.size() < replacements; ++i) r.run({"frames 1"});
  const auto v = view();
  EXPECT_EQ(v.discards.size(), replacements);
  // Each discard took slot 1's card: the later ones were the replacements.
  dealt.insert(dealt.end(), v.discards.begin() + 1, v.discards.end());
  dealt.push_back(v.hand[0]);
  return dealt;
}

TEST(GiocoCarte, TheDealFollowsTheSavedGameNotWhatTheRunDrewBefore) {
  const vgtest::Save save(kCards, kMusicians);
  std::vector<int> first;
  {
    Table t(save, 1);
    first = dealtWithoutInput(t.r, 4);
  }
  {
    // A long session before the same save: a game continued from its save deals alike.
    vgtest::RoomRun r(save, vgtest::RunOptions().startedByTest());
    for (int i = 0; i < 1000; ++i) r.engine->random.range(0, 99);
    r.start();
    r.untilRoom();
    EXPECT_EQ(dealtWithoutInput(r, 4), first);
  }
  {
    // After a game at the table the next one is shuffled anew.
    Table t(vgtest::Save(save).flag("odioMinigiochi", 40), 1);
    EXPECT_NE(dealtWithoutInput(t.r, 4), first);
  }
}

TEST(GiocoCarte, WithoutInputTwelveCardsOfSlotOneGoAndTheGameIsLostAfterAbout38Seconds) {
  Table t(vgtest::Save(kCards, kMusicians), 3);
  const double t0 = t.r.state()["time"];
  std::vector<double> discardTimes;
  std::size_t seen = 0;
  while (!t.view().over && t.r.state()["time"].get<double>() - t0 < 45000) {
    t.r.run({"frames 1"});
    auto v = t.view();
    if (v.discards.size() > seen) {
      seen = v.discards.size();
      discardTimes.push_back(t.r.state()["time"].get<double>() - t0);
      EXPECT_EQ(v.selected, 1);
    }
  }
  ASSERT_EQ(discardTimes.size(), 12u);
  EXPECT_NEAR(discardTimes.front(), 5000, 100);
  EXPECT_NEAR(discardTimes.back(), 38000, 200);
  EXPECT_TRUE(t.view().pile.empty());
  EXPECT_EQ(t.untilBack(6), (std::vector<long long>{102498, 102499, 102500, 102501, 102502, 102508}));
  // Back at the card table, nothing won.
  EXPECT_NEAR(t.r.playerX(), t.r.obj("carteHs")->x, 40);
  const auto save = t.r.saved();
  EXPECT_FALSE(save.contains("mappaPresa"));
  EXPECT_EQ(save["giocatoCarte"], 1);
  EXPECT_GE(save["odioMinigiochi"].get<int>(), 38);
}

TEST(GiocoCarte, ATapOnTheCallLabelInTheFirstTwoSecondsLosesWithTheOpeningHand) {
  Table t(vgtest::Save(kCards, kMusicians), 1);
  t.r.run({"wait 500"});
  ASSERT_TRUE(t.view().call);
  t.r.tap(t.view().call);
  EXPECT_TRUE(t.view().over);
  t.r.run({"wait 3000", "press d 50", "press a 50"});  // the hand stays locked, the start never comes
  auto v = t.view();
  EXPECT_TRUE(v.discards.empty());
  EXPECT_EQ(v.selected, 0);
  EXPECT_EQ(v.countdown, "");
  EXPECT_EQ(t.untilBack(7), (std::vector<long long>{102501, 102498, 102499, 102500, 102495, 102502, 102508}));
  EXPECT_FALSE(t.r.saved().contains("mappaPresa"));
}

TEST(GiocoCarte, TheActionKeyCallsOnlyWithTheCallLabelHighlighted) {
  Table t(vgtest::Save(kCards, kMusicians), 1);
  t.r.run({"wait 2200", "press e 50"});
  EXPECT_FALSE(t.view().over);
  t.r.run({"press s 50"});
  EXPECT_TRUE(t.view().callHighlighted);
  EXPECT_EQ(t.view().selected, 1);  // the hand keeps its selection
  t.r.run({"press w 50"});
  EXPECT_FALSE(t.view().callHighlighted);
  t.r.run({"press d 50", "press s 50"});
  EXPECT_EQ(t.view().selected, 2);
  t.r.run({"press a 50", "press a 50"});  // the selection wraps; a move takes the highlight off
  EXPECT_EQ(t.view().selected, 4);
  EXPECT_FALSE(t.view().callHighlighted);
  t.r.run({"press s 50", "press e 50"});
  EXPECT_TRUE(t.view().over);
}

TEST(GiocoCarte, AWinGivesTheMapChosenAndTheThirdClosesTheTable) {
  struct Case {
    std::vector<std::string> won;  // maps won before
    std::vector<int> offered;
    int choose;
    const char* map;
    int mappaPresa;
    long long last;  // the line before leaving
  };
  const Case cases[] = {
      {{}, {102505, 102506, 102507}, 102505, "mappaTesoro", 1, 102508},
      {{"mappaTesoro"}, {102506, 102507}, 102507, "mappaCipolle", 2, 102508},
      {{"mappaTesoro", "mappaCipolle"}, {102506}, 102506, "mappaFonte", 3, 102496},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    vgtest::Save save(kCards, kMusicians);
    save.status(kMusicians, 3);
    if (!c.won.empty()) save.flag("mappaPresa", int(c.won.size()));
    for (const auto& m : c.won) save.taken(kCards, m).item(m);
    Table t(save, 6);  // a deal the test's way of playing wins
    ASSERT_TRUE(t.playToWin());
    EXPECT_EQ(t.r.sayAll(6), (std::vector<long long>{102501, 102498, 102499, 102500, 102503, 102504}));
    auto s = t.r.run({"wait-until line null 5000", "wait 500"});
    EXPECT_EQ(s["choices"]["ids"], eng::Json(c.offered));
    t.r.choose(c.choose);
    EXPECT_EQ(t.r.sayAll(1), std::vector<long long>{c.last});
    for (int i = 0; i < 600 && t.r.sceneIdx() != kMusicians; ++i) t.r.run({"frames 1"});
    t.r.run({"wait 100"});
    t.r.untilRoom();
    const auto saved = t.r.saved();
    EXPECT_EQ(saved["mappaPresa"], c.mappaPresa);
    EXPECT_EQ(saved["takenItems"]["36#" + std::string(c.map)], true);
    EXPECT_EQ(saved["allItems"][c.map], 1);
    EXPECT_EQ(saved.contains("mappaCipollePresa"), std::string(c.map) == "mappaCipolle");
    if (c.mappaPresa == 3) {
      // The card table now says only that it is closed.
      t.r.untilInput();
      t.r.actOn("carteHs");
      EXPECT_EQ(t.r.sayAll(), std::vector<long long>{102496});
    }
  }
}

TEST(GiocoCarte, LeavingEarlyLeavesNoTimerBehind) {
  // Out of the room before the delayed start: its key handler never reaches the next room's slot,
  // and the seconds stop counting.
  Table t(vgtest::Save(kCards, kMusicians), 1);
  t.r.run({"wait 1000"});
  ASSERT_TRUE(t.r.game->roomChange.goToNextScene(kMusicians));
  t.r.run({"wait 200"});
  t.r.untilRoom();
  const int counted = t.r.flag("odioMinigiochi");
  t.r.run({"wait 3000"});
  EXPECT_FALSE(t.r.game->util.onKeyForCurrentMenu);
  EXPECT_EQ(t.r.flag("odioMinigiochi"), counted);
}

}  // namespace

// The deal follows the run's seed and the room alone: continuing a save at the table deals what
// walking in from the musicians' room after a while there deals, so a restarted game plays the same.
TEST(GiocoCarte, AContinuedSaveDealsAsAWalkIn) {
  Table continued(vgtest::Save(kCards, kMusicians), 5);
  Table walked(vgtest::Save(kMusicians, kCards - 2), 5);
  walked.r.run({"wait 3000"});
  ASSERT_TRUE(walked.r.game->roomChange.goToNextScene(kCards));
  walked.r.run({"wait-until sceneIdx 36 10000"});
  walked.r.untilRoom();
  for (int i = 0; i < 600 && walked.view().hand[0] == 0; ++i) walked.r.run({"frames 1"});
  EXPECT_EQ(walked.view().hand, continued.view().hand);
  EXPECT_EQ(walked.view().pile, continued.view().pile);
  // The draws too: after the first discard with no input.
  continued.r.run({"wait 5500"});
  walked.r.run({"wait 5500"});
  EXPECT_EQ(walked.view().discards, continued.view().discards);
  EXPECT_EQ(walked.view().hand, continued.view().hand);
}
