/*
 * Drives the timed decision panel with key events and engine time. show opens it with one callback
 * for a good outcome and one for a bad one; a key or the end of the countdown settles the choice,
 * and the matching callback then receives its id. The outcome comes with a delay, so the tests run
 * the clock after a pick before they read outcomes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/panel_room.hpp"

namespace {

struct DecisionRoom : vgtest::WalkRoom {
  // The reference can bind here because the WalkRoom base, which holds t, is built before the
  // members.
  vg::PlotTwister& panel = t.game.plotTwister;
  std::vector<std::string> outcomes;
  DecisionRoom() {
    vgtest::loadEnglish(t.game);
    // goodOne is an id from keys, not a position. 180 is shown as "Yes" and 181 as "No", so the
    // good answer here is the second row.
    t.game.gameSettings.decisions["porta"] = {{"keys", {180, 181, 229}}, {"code", "porta"}, {"goodOne", 181}};
  }
  void open(bool noPanic = false) {
    panel.show(
        "porta", [this](int id) { outcomes.push_back("good " + std::to_string(id)); },
        [this](int id) { outcomes.push_back("bad " + std::to_string(id)); }, noPanic);
  }
  void press(const std::string& name, const std::string& device = "keyboard") {
    eng::KeyEvent e;
    e.keyName = name;
    e.device = device;
    e.phase = eng::KeyPhase::Down;
    t.engine.events.dispatchKey(e);
    e.phase = eng::KeyPhase::Up;
    t.engine.events.dispatchKey(e);
  }
};

TEST(PlotTwister, ChoicesStandAroundTheCentreAndKeysMoveTheSelection) {
  DecisionRoom r;
  r.open();
  EXPECT_EQ(r.t.game.state()["panel"], "plotTwister");
  const float cy = r.t.engine.display.metrics.centerY();
  ASSERT_EQ(r.panel.choices().size(), 3u);
  EXPECT_FLOAT_EQ(r.panel.choices()[0]->y, cy - 15);
  EXPECT_FLOAT_EQ(r.panel.choices()[2]->y, cy + 45);
  EXPECT_EQ(r.panel.choices()[1]->text(), "No");
  EXPECT_EQ(r.panel.countdown(), 9);
  r.press("s");
  // selection counts from 1 while choices() is indexed from 0. The first key down moves from no
  // selection to the first row.
  EXPECT_EQ(r.panel.selection(), 1);
  r.press("up");
  EXPECT_EQ(r.panel.selection(), 3);  // up from the first wraps to the last
  r.press("w");
  EXPECT_EQ(r.panel.selection(), 2);
}

TEST(PlotTwister, ConfirmsOnTheBoundActKeyAndTheControllersConfirmButNotWhilePaused) {
  struct Case {
    std::string key, device;
    bool paused;
    bool taken;
  } cases[] = {
      {"k", "keyboard", false, true},  // the act key, rebound
      {"e", "keyboard", false, false},     {"enter", "keyboard", false, true},
      {"buttonA", "gamepad", false, true}, {"k", "keyboard", true, false},
  };
  for (const auto& c : cases) {
    DecisionRoom r;
    r.t.game.util.dftKeyboard["ee"] = "k";
    r.open();
    r.press("s");
    r.press("s");
    r.t.engine.runFor(1600);  // past the opening lock
    r.t.game.util.isPaused = c.paused;
    r.press(c.key, c.device);
    // Unpausing before the wait shows that a press made during the pause is dropped, not merely
    // held back until play resumes.
    r.t.game.util.isPaused = false;
    r.t.engine.runFor(600);
    EXPECT_EQ(r.outcomes, c.taken ? std::vector<std::string>{"good 181"} : std::vector<std::string>{})
        << c.key << c.paused;
    EXPECT_EQ(r.panel.isShowed, !c.taken);
  }
}

TEST(PlotTwister, TheCountdownTakesTheSelectionAtZeroAndTheOutcomeIsRecorded) {
  DecisionRoom r;
  r.open();
  r.press("s");  // "Yes": the bad one
  // The count drops once a second from 9. After 8.9 s eight steps have passed, leaving 1, and the
  // ninth falls within the next 200 ms.
  r.t.engine.runFor(8900);
  EXPECT_EQ(r.panel.countdown(), 1);
  EXPECT_TRUE(r.outcomes.empty());
  r.t.engine.runFor(200);
  EXPECT_EQ(r.panel.countdown(), 0);
  r.t.engine.runFor(600);
  EXPECT_EQ(r.outcomes, (std::vector<std::string>{"bad 180"}));
  EXPECT_FALSE(r.panel.wasGoodDecision("porta"));
  // A decision that was not taken passes as good, yet it adds nothing to the count of good
  // choices.
  EXPECT_TRUE(r.panel.wasGoodDecision("never"));
  EXPECT_EQ(r.panel.getGoodChoicesCount(), 0);

  // Taking the good one later replaces the entry.
  r.open();
  r.t.engine.runFor(1600);
  // take uses the same count from 1 as selection, so 2 is id 181, the good one.
  r.panel.take(2);
  r.t.engine.runFor(600);
  EXPECT_EQ(r.panel.getDecisions().size(), 1u);
  EXPECT_TRUE(r.panel.wasGoodDecision("porta"));
  EXPECT_EQ(r.panel.getGoodChoicesCount(), 1);
  EXPECT_FALSE(r.panel.isShowed);

  // The quiet variant waits.
  r.open(true);
  // Twelve seconds is well past the nine of the normal countdown. The two outcomes are those of
  // the earlier openings.
  r.t.engine.runFor(12000);
  EXPECT_TRUE(r.panel.isShowed);
  EXPECT_EQ(r.outcomes.size(), 2u);
}

TEST(PlotTwister, GoesWithTheRoom) {
  DecisionRoom r;
  // Counted before opening, so that the same number after the scene goes proves the panel removed
  // its own listener.
  const auto keyListeners = r.t.engine.events.key.size();
  r.open();
  r.t.engine.runFor(500);
  auto choice = r.panel.choices()[0];
  r.t.engine.scenes.removeScene(vg::kGameSceneName);
  EXPECT_FALSE(r.panel.isShowed);
  EXPECT_EQ(r.t.engine.events.key.size(), keyListeners);
  EXPECT_TRUE(choice->isRemoved());  // the full-screen groups lie outside the room, and go with it
  r.t.engine.runFor(10000);
  EXPECT_TRUE(r.outcomes.empty());
}

}  // namespace
