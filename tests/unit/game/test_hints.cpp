#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/platform.hpp"
#include "support/walk_room.hpp"

namespace {

// A game room whose hint conversation runs through the real line board and choice list.
struct HintsRoom : vgtest::WalkRoom {
  vg::Hints& hints = t.game.aiutini;
  vg::ConversationChoiceMng& choices = t.game.conversationChoiceMng;

  eng::Json& saved() { return t.game.gameProgress.progress["interactiveObjects"]; }
  void set(const std::string& flag, eng::Json v) { t.game.gameProgress.progress[flag] = std::move(v); }
  std::vector<int> questions() {
    std::vector<int> ids;
    for (const auto& q : hints.openQuestions()) ids.push_back(q.domanda);
    return ids;
  }
  // The line on the board, 0 when none.
  long long line() {
    const auto l = t.game.lineDriver.shownLine();
    return l ? l->id : 0;
  }
  // Lets the line become skippable, then skips it as the action key does.
  void skipLine() {
    t.engine.runFor(1100);
    t.game.conversationBoard.executeCallback();
    frames(2);
  }
  // The page on offer (empty while none shows).
  std::vector<int> page() { return choices.isVisible() ? choices.shownIds() : std::vector<int>{}; }
  // Highlights the row by scrolling and presses it, as the keys do.
  void choose(int id) {
    const auto ids = choices.shownIds();
    const auto at = std::find(ids.begin(), ids.end(), id);
    ASSERT_NE(at, ids.end()) << id;
    for (auto i = ids.begin(); i <= at; ++i) {
      choices.scrollDown();
      t.engine.runFor(300);
    }
    choices.pressButton();
    frames(2);
  }
};

TEST(Hints, OpenQuestionsFollowHotspotsAndFlags) {
  HintsRoom r;
  r.set("cenato", true);
  EXPECT_TRUE(r.questions().empty());  // a topic not met offers nothing, whatever its flags
  r.set("cenato", false);
  r.saved()["16#cane"] = 0;
  EXPECT_EQ(r.questions(), (std::vector<int>{9023}));
  r.set("cenato", true);
  EXPECT_EQ(r.questions(), (std::vector<int>{9023, 9025, 9027, 9093}));
  r.set("lassativoDone", true);
  EXPECT_EQ(r.questions(), (std::vector<int>{9023, 9025, 9093}));
  // Any value but false is set, 0 included: for a question's condition and for its retirement.
  r.set("cenato", 0);
  r.set("lassativoDone", false);
  r.set("marmellataPresa", 0);
  EXPECT_EQ(r.questions(), (std::vector<int>{9023, 9025, 9027}));
  r.saved()["16#cane"] = 1;
  EXPECT_TRUE(r.questions().empty());  // solved
}

TEST(Hints, WalkthroughLinkStartsAtTheFirstLiveTopic) {
  const std::string base = "https://vesperglass.example/walkthrough/ep1";
  struct Case {
    eng::Json saved;
    eng::Json flags;
    std::string want;
  } cases[] = {
      {eng::Json(), {}, base},
      {{{"16#poster", 1}}, {}, base},  // the first topic has the bare address
      {{{"16#poster", 1}, {"17#topi", 1}, {"20#fuoco", 1}}, {}, base + "?t=126"},
      {{{"21#BambinoCiecoHS", 0}, {"20#fuoco", 1}}, {}, base + "?t=191"},  // live without caneDone
      {{{"18#conchigliaGialla", 0}, {"17#topi", 1}}, {{"conchigliaGiu", true}}, base + "?t=18"},
  };
  for (const auto& c : cases) {
    HintsRoom r;
    if (!c.saved.is_null()) r.saved() = c.saved;
    for (const auto& [k, v] : c.flags.items()) r.set(k, v);
    EXPECT_EQ(r.hints.walkthroughLink(), c.want) << c.saved.dump();
  }
  HintsRoom r;
  r.hints.showYT();
  auto& p = dynamic_cast<eng::NullPlatform&>(r.t.engine.platform());
  EXPECT_EQ(p.openedUrls, (std::vector<std::string>{base}));
}

TEST(Hints, PagesOfThreeQuestionsThenTheExit) {
  HintsRoom r;
  r.saved()["16#cane"] = 0;
  r.saved()["17#bottigliaVino"] = 0;  // with cane: 1 + 4 questions before cenato
  r.hints.show();
  r.hints.show();  // a second call while one runs changes nothing
  EXPECT_EQ(r.line(), 9001);
  EXPECT_EQ(r.t.game.state()["panel"], "hints");
  r.skipLine();
  EXPECT_EQ(r.page(), (std::vector<int>{9015, 9019, 9021, 9000}));
  r.choose(9019);
  EXPECT_EQ(r.line(), 9020);  // the answer
  r.skipLine();
  r.t.engine.runFor(300);
  EXPECT_TRUE(r.page().empty());  // the next page comes 500 ms after the answer
  r.t.engine.runFor(400);
  EXPECT_EQ(r.page(), (std::vector<int>{9015, 9021, 9017, 9000}));
  for (int id : {9015, 9021, 9017}) {
    r.choose(id);
    r.skipLine();
    r.t.engine.runFor(700);
  }
  EXPECT_EQ(r.page(), (std::vector<int>{9023, 9000}));
  r.choose(9023);
  r.skipLine();
  r.t.engine.runFor(700);
  EXPECT_TRUE(r.page().empty());  // no page with the exit alone
  EXPECT_FALSE(r.hints.isShowed);
  EXPECT_FALSE(r.t.game.cinematic.isInCinematic());  // the player has the room back
}

TEST(Hints, NothingOpenSaysSoAndTheExitEndsAtOnce) {
  HintsRoom r;
  r.hints.show();
  EXPECT_EQ(r.line(), 9001);
  r.skipLine();
  EXPECT_EQ(r.line(), 9002);
  r.skipLine();
  r.t.engine.runFor(100);
  EXPECT_FALSE(r.hints.isShowed);
  r.saved()["16#poster"] = 0;
  r.hints.show();
  r.skipLine();
  r.choose(9000);  // the paged list reports it half a second later, with no new page
  r.t.engine.runFor(700);
  EXPECT_FALSE(r.hints.isShowed);
  EXPECT_TRUE(r.page().empty());
}

TEST(Hints, ATeardownDuringAHintConversationLeavesTheHintsWorking) {
  HintsRoom r;
  r.saved()["16#poster"] = 0;
  r.hints.show();
  ASSERT_TRUE(r.hints.isShowed);
  r.t.engine.scenes.removeScene(vg::kGameSceneName);
  EXPECT_FALSE(r.hints.isShowed);
  r.t.game.baseScene.pendingRoom = "1_tarnholm.citta.porto";
  r.t.engine.scenes.gotoScene(vg::kGameSceneName);
  r.hints.show();
  EXPECT_TRUE(r.hints.isShowed);
  EXPECT_EQ(r.line(), 9001);
}

}  // namespace

namespace {

TEST(Hints, ThePinnedItemsAskForHintsAndOpenTheWalkthrough) {
  HintsRoom r;
  r.saved()["16#poster"] = 0;
  r.t.game.roomServices.onCura("sos");
  EXPECT_TRUE(r.hints.isShowed);
  r.t.game.roomServices.onCura("yt");
  auto& p = dynamic_cast<eng::NullPlatform&>(r.t.engine.platform());
  EXPECT_EQ(p.openedUrls, (std::vector<std::string>{"https://vesperglass.example/walkthrough/ep1"}));
}

}  // namespace
