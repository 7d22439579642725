// The panels over a room played headless through the scripted driver: settings, the keyboard
// binding screen across a restart, the hints and the timed decision panel.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "engine/app/script.hpp"
#include "support/test_game.hpp"

namespace {

// A developer-mode game on the first test room, over a data folder that outlives it.
struct PanelsRun {
  vgtest::TempDir& data;
  std::optional<eng::Engine> engine;
  std::optional<vg::Game> game;
  std::ostringstream out;
  std::optional<eng::ScriptDriver> driver;

  explicit PanelsRun(vgtest::TempDir& d) : data(d) {
    engine.emplace(vgtest::headlessConfig(data.path));
    vg::GameOptions o;
    o.dev = true;
    o.room = "1_tarnholm.citta.testLeak1";
    game.emplace(*engine, o);
    game->start();
    driver.emplace(
        *engine, [this] { return game->state(); }, out);
    run({"wait 1500"});
  }
  ~PanelsRun() {
    driver.reset();
    game.reset();
  }
  eng::Json run(const std::vector<std::string>& lines) {
    for (const auto& l : lines) EXPECT_TRUE(driver->runLine(l)) << l;
    driver->runLine("state");
    return driver->lastState();
  }
  // What the room's pause does when it opens the panel: the panel takes the key slot until it closes.
  void openSettings() {
    auto& util = game->util;
    auto& panel = game->settings;
    panel.onClose = [this] { game->util.onKeyForCurrentMenu = game->util.oldOnKP; };
    panel.onLanguageChanged = [this] {
      game->txtMng.loadLang(game->gameProgress.settingText("lang"));
      game->settings.translate();
    };
    util.oldOnKP = util.onKeyForCurrentMenu;
    util.onKeyForCurrentMenu = [this](const eng::KeyEvent& e) { game->settings.onPanelKey(e); };
    panel.show(false);
  }
};

TEST(PanelsHeadless, SettingsVolumeCancelledByEscape) {
  vgtest::TempDir data;
  PanelsRun g(data);
  g.openSettings();
  auto s = g.run({"wait 300", "press s 50", "wait 300", "press s 50", "wait 300", "press e 50", "wait 300",
                  "press a 50", "wait 300", "press a 50"});
  EXPECT_EQ(s["panel"], "volume");
  EXPECT_EQ(s["settingsPanel"]["volume"], 8);
  EXPECT_EQ(s["settingsPanel"]["lang"], "EN");
  g.game->settings.sbiadisciEChiudi();  // Escape in the room
  s = g.run({"wait 300"});
  EXPECT_EQ(s["panel"], nullptr);
  EXPECT_EQ(s["settingsPanel"], nullptr);
  EXPECT_EQ(g.game->gameProgress.settingNumber("volume", 10), 10);
  EXPECT_FLOAT_EQ(g.game->soundMng.audio().volume(0), 1.0f);
}

TEST(PanelsHeadless, KeyboardPassWithArrowsIsReadBackAfterARestart) {
  vgtest::TempDir data;
  {
    PanelsRun g(data);
    g.openSettings();
    auto s = g.run({"wait 300", "press s 50", "wait 300", "press s 50", "wait 300", "press s 50", "wait 300",
                    "press e 50", "wait 600"});
    ASSERT_EQ(s["panel"], "keyboardSettings");
    for (const char* k : {"up", "down", "left", "right", "x", "up", "k", "i", "f", "h", "o"})
      g.run({std::string("press ") + k + " 50", "wait 300"});
    s = g.run({"wait 600"});
    EXPECT_EQ(s["panel"], "settings");
    EXPECT_EQ(vg::keyFor(g.game->util.dftKeyboard, "ee"), "k");
    EXPECT_EQ(vg::keyFor(g.game->util.dftKeyboard, "ww"), "up");
    auto saved = vg::keyMapFromJson(g.game->gameProgress.settings["keyboardConfig"]);
    ASSERT_TRUE(saved);
    EXPECT_EQ(vg::keyFor(*saved, "dd"), "right");
  }
  // A restart on the same data folder reads the pass back.
  PanelsRun again(data);
  const auto& km = again.game->util.dftKeyboard;
  EXPECT_EQ(vg::keyFor(km, "ee"), "k");
  EXPECT_EQ(vg::keyFor(km, "leftShift"), "x");
}

TEST(PanelsHeadless, HintsInARoomWithOneOpenPuzzle) {
  vgtest::TempDir data;
  PanelsRun g(data);
  g.game->gameProgress.progress["interactiveObjects"]["1#poster"] = 0;
  auto questions = g.game->aiutini.openQuestions();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].domanda, 9003);
  g.game->aiutini.show();
  auto s = g.run({"wait 1000"});
  EXPECT_EQ(s["panel"], "hints");
}

TEST(PanelsHeadless, DecisionPanelCountsDownAndRecordsTheChoice) {
  vgtest::TempDir data;
  PanelsRun g(data);
  g.game->gameSettings.decisions["porta"] = {{"keys", {180, 181}}, {"code", "porta"}, {"goodOne", 181}};
  std::vector<int> good;
  g.game->plotTwister.show("porta", [&good](int id) { good.push_back(id); });
  auto s = g.run({"press s 50", "press s 50", "wait 3000"});
  EXPECT_EQ(s["panel"], "plotTwister");
  EXPECT_EQ(g.game->plotTwister.countdown(), 6);
  s = g.run({"press e 50", "wait 600"});
  EXPECT_EQ(s["panel"], nullptr);
  EXPECT_EQ(good, (std::vector<int>{181}));
  EXPECT_EQ(g.game->gameProgress.progress["decisionsTaken"],
            (eng::Json::array({{{"code", "porta"}, {"goodOne", true}}})));
}

}  // namespace
