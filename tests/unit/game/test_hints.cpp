#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/platform.hpp"
#include "support/walk_room.hpp"

namespace {

// A room whose line driver and choice list are stand-ins that log what they are asked.
struct HintsRoom : vgtest::WalkRoom {
  std::vector<std::string> log;
  std::vector<std::vector<int>> pages;
  std::function<void(int)> choose;  // the open page's end callback
  vg::Hints& hints = t.game.aiutini;

  HintsRoom() { wire(); }
  void wire() {
    hints.say = [this](vg::Room&, int id, vg::Hook cb) {
      log.push_back("say " + std::to_string(id));
      cb();
    };
    hints.offer = [this](vg::Room&, eng::Json choices, std::function<void(int)> cb) {
      std::vector<int> ids;
      for (const auto& c : choices) ids.push_back(c["labelId"].get<int>());
      pages.push_back(ids);
      choose = std::move(cb);
    };
  }
  eng::Json& saved() { return t.game.gameProgress.progress["interactiveObjects"]; }
  void set(const std::string& flag, eng::Json v) { t.game.gameProgress.progress[flag] = std::move(v); }
  std::vector<int> questions() {
    std::vector<int> ids;
    for (const auto& q : hints.openQuestions()) ids.push_back(q.domanda);
    return ids;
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
  EXPECT_EQ(r.log, (std::vector<std::string>{"say 9001"}));
  EXPECT_EQ(r.t.game.state()["panel"], "hints");
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_EQ(r.pages[0], (std::vector<int>{9015, 9019, 9021, 9000}));
  r.choose(9019);
  r.t.engine.runFor(400);
  EXPECT_EQ(r.pages.size(), 1u);  // the next page comes 500 ms later
  r.t.engine.runFor(200);
  ASSERT_EQ(r.pages.size(), 2u);
  EXPECT_EQ(r.pages[1], (std::vector<int>{9015, 9021, 9017, 9000}));
  for (int id : {9015, 9021, 9017}) {
    r.choose(id);
    r.t.engine.runFor(600);
  }
  ASSERT_EQ(r.pages.size(), 5u);
  EXPECT_EQ(r.pages[4], (std::vector<int>{9023, 9000}));
  r.choose(9023);
  r.t.engine.runFor(600);
  EXPECT_EQ(r.pages.size(), 5u);  // no page with the exit alone
  EXPECT_FALSE(r.hints.isShowed);
}

TEST(Hints, NothingOpenSaysSoAndTheExitEndsAtOnce) {
  HintsRoom r;
  r.hints.show();
  EXPECT_EQ(r.log, (std::vector<std::string>{"say 9001", "say 9002"}));
  EXPECT_FALSE(r.hints.isShowed);
  r.saved()["16#poster"] = 0;
  r.hints.show();
  r.choose(9000);
  r.t.engine.runFor(600);
  EXPECT_FALSE(r.hints.isShowed);
  EXPECT_EQ(r.pages.size(), 1u);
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
  r.log.clear();
  r.hints.show();
  EXPECT_EQ(r.log, (std::vector<std::string>{"say 9001"}));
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
