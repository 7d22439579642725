// The panels over a room played headless through the scripted driver: settings, the keyboard
// binding screen across a restart, the hints and the timed decision panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/app/script.hpp"
#include "support/files.hpp"
#include "support/test_game.hpp"

namespace {

// A developer-mode game on the first test room, over a data folder that outlives it.
struct PanelsRun {
  vgtest::TempDir& data;
  // Optional because the three are built in the constructor body, each on the one before: the game
  // needs the engine, and the driver needs both.
  std::optional<eng::Engine> engine;
  std::optional<vg::Game> game;
  std::ostringstream out;
  std::optional<eng::ScriptDriver> driver;

  explicit PanelsRun(vgtest::TempDir& d, const std::string& resources = VG_SOURCE_DIR "/resources")
      : data(d) {
    engine.emplace(vgtest::headlessConfig(data.path, resources));
    vg::GameOptions o;
    o.dev = true;
    o.room = "1_tarnholm.citta.testLeak1";
    game.emplace(*engine, o);
    game->start();
    // The driver asks for the state through this callback, which reads the game by way of `this`,
    // so the driver must not outlive the game.
    driver.emplace(
        *engine, [this] { return game->state(); }, out);
    run({"wait-until input true 5000"});
  }
  // Takes things down in reverse: the driver first, since its callback reads the game, then the
  // game while its engine still exists. The engine goes last, with the members.
  ~PanelsRun() {
    driver.reset();
    game.reset();
  }
  // A line that fails is reported and the rest still run. The closing "state" command refreshes
  // the driver's record, so the result describes the moment after the last line.
  eng::Json run(const std::vector<std::string>& lines) {
    for (const auto& l : lines) EXPECT_TRUE(driver->runLine(l)) << l;
    driver->runLine("state");
    return driver->lastState();
  }
  // Escape in the room: the pause opens the panel, which takes the key slot until it closes.
  void openSettings() {
    const auto s = run({"press escape 50", "wait 300"});
    EXPECT_EQ(s["panel"], "settings");
    EXPECT_EQ(s["paused"], true);
  }
};

// Two steps down and a confirm open the volume row, and two presses of "a" take it from 10 to 8.
// Escape must then undo both the stored setting and the level already applied to the sound.
TEST(PanelsHeadless, SettingsVolumeCancelledByEscape) {
  vgtest::TempDir data;
  PanelsRun g(data);
  g.openSettings();
  auto s = g.run({"wait 300", "press s 50", "wait 300", "press s 50", "wait 300", "press e 50", "wait 300",
                  "press a 50", "wait 300", "press a 50"});
  EXPECT_EQ(s["panel"], "volume");
  EXPECT_EQ(s["settingsPanel"]["volume"], 8);
  EXPECT_EQ(s["settingsPanel"]["lang"], "EN");
  s = g.run({"press escape 50", "wait 300"});
  EXPECT_EQ(s["panel"], nullptr);
  EXPECT_EQ(s["settingsPanel"], nullptr);
  EXPECT_EQ(g.game->gameProgress.settingNumber("volume", 10), 10);
  EXPECT_FLOAT_EQ(g.game->soundMng.audio().volume(0), 1.0f);
}

// A copy of the resource folder whose Italian file holds one line and the panel's title.
struct ItalianResources {
  vgtest::TempDir dir;
  ItalianResources() {
    namespace fs = std::filesystem;
    // The whole tree is copied, so the game finds all its other resources while the source folder
    // stays untouched.
    fs::copy(VG_SOURCE_DIR "/resources", dir.path, fs::copy_options::recursive);
    const fs::path file = dir.path / vg::langFilePath("IT");
    auto list = eng::Json::parse(std::ifstream(file));
    for (auto& rec : list) {
      // Only records already in the list are changed; an index that is not there is not added.
      if (rec["index"] == 151) rec["text"] = "Impostazioni";
      if (rec["index"] == 99100) rec["text"] = "Una botte.";
    }
    // The stream that read this file was a temporary, closed at the end of its own statement, so
    // the file can be written over here.
    std::ofstream(file) << list.dump(1);
  }
};

TEST(PanelsHeadless, ChoosingALanguageReloadsTheTexts) {
  ItalianResources res;
  vgtest::TempDir data;
  PanelsRun g(data, res.dir.path.string());
  g.openSettings();
  auto s = g.run({"press s 50", "wait 300", "press e 50", "wait 300"});
  ASSERT_EQ(s["panel"], "language");
  s = g.run({"press d 50", "wait 300", "press e 50", "wait 300"});  // from English to the next
  EXPECT_EQ(s["panel"], nullptr);
  EXPECT_EQ(s["paused"], false);
  EXPECT_EQ(g.game->txtMng.lang, "IT");
  // Read from the file on disk, so the choice has to be written and not just held in memory.
  EXPECT_EQ(vgtest::decodeFile(data.path / vg::kSettingsFile)["lang"], "IT");
  EXPECT_TRUE(g.game->console.saw("lingua nuova IT"));
  // The board's next lines: the Italian text, and the English one where Italian has none.
  auto& room = *g.game->baseSceneHelper.room();
  room.updateConversation(99100, 99101);
  s = g.run({"wait 100"});
  EXPECT_EQ(s["line"]["text"], "Una botte.");
  s = g.run({"wait 1100", "press space 50", "wait 100"});
  EXPECT_EQ(s["line"]["id"], 99101);
  EXPECT_EQ(s["line"]["text"], "#99101");
  // The conversation must be over before the settings are opened again.
  s = g.run({"wait 1100", "press space 50", "wait-until line null 2000", "wait 600"});
  // The panel opened again speaks Italian too.
  g.openSettings();
  // Fatal, because the loop below goes through this pointer.
  ASSERT_TRUE(g.game->settings.grpLvl1);
  bool title = false;
  for (const auto& c : g.game->settings.grpLvl1->children())
    if (auto* t = dynamic_cast<const eng::Text*>(c.get()); t && t->text() == "Impostazioni") title = true;
  EXPECT_TRUE(title);
}

TEST(PanelsHeadless, KeyboardPassWithArrowsIsReadBackAfterARestart) {
  vgtest::TempDir data;
  {
    PanelsRun g(data);
    g.openSettings();
    auto s = g.run({"wait 300", "press s 50", "wait 300", "press s 50", "wait 300", "press s 50", "wait 300",
                    "press e 50", "wait 600"});
    ASSERT_EQ(s["panel"], "keyboardSettings");
    // One press for each step of the pass, with "up" coming a second time after "x". The checks
    // below want "ww" to keep "up" and "ee" to get "k". No confirming key follows: the panel must
    // return to the settings by itself.
    for (const char* k : {"up", "down", "left", "right", "x", "up", "k", "i", "f", "h", "o"})
      g.run({std::string("press ") + k + " 50", "wait 300"});
    s = g.run({"wait 600"});
    EXPECT_EQ(s["panel"], "settings");
    EXPECT_EQ(vg::keyFor(g.game->util.dftKeyboard, "ee"), "k");
    EXPECT_EQ(vg::keyFor(g.game->util.dftKeyboard, "ww"), "up");
    // The live map was checked above; this one is rebuilt from the stored settings, which a
    // restart depends on.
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
  // Puts the poster of room 1 in state 0, the one puzzle expected to give a question.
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
  // The decision is written straight into the loaded settings and must be there before show() asks
  // for it by its code.
  g.game->gameSettings.decisions["porta"] = {{"keys", {180, 181}}, {"code", "porta"}, {"goodOne", 181}};
  std::vector<int> good;
  g.game->plotTwister.show("porta", [&good](int id) { good.push_back(id); });
  auto s = g.run({"press s 50", "press s 50", "wait 3000"});
  EXPECT_EQ(s["panel"], "plotTwister");
  // Three seconds after the two presses the panel must show 6.
  EXPECT_EQ(g.game->plotTwister.countdown(), 6);
  s = g.run({"press e 50", "wait 600"});
  EXPECT_EQ(s["panel"], nullptr);
  // Comparing the whole list also proves that the callback ran exactly once.
  EXPECT_EQ(good, (std::vector<int>{181}));
  EXPECT_EQ(g.game->gameProgress.progress["decisionsTaken"],
            (eng::Json::array({{{"code", "porta"}, {"goodOne", true}}})));
}

}  // namespace
