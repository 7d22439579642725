// The start-up from launch to the menu scene: on the virtual clock in-process, and through the
// headless binary.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/json.hpp"
#include "engine/io/files.hpp"
#include "game/main_loader.hpp"
#include "support/run_binary.hpp"
#include "support/test_game.hpp"

namespace {

// The state lines of a run's output.
std::vector<eng::Json> stateLines(const std::string& out) {
  std::vector<eng::Json> states;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (auto j = eng::parseJson(line); j && j->is_object() && j->contains("scene")) states.push_back(*j);
  return states;
}

TEST(StartUp, TimelineOnTheVirtualClock) {
  vgtest::TestGame t;
  auto& g = t.game;
  g.start();
  double settingsAt = -1, musicAt = -1, menuAt = -1;
  while (t.engine.clock.now() < 3000) {
    t.engine.frame();
    const double now = t.engine.clock.now();
    if (settingsAt < 0 && t.engine.documents.exists(vg::kSettingsFile)) settingsAt = now;
    if (musicAt < 0 && g.soundMng.currentSong() == "menu") musicAt = now;
    if (menuAt < 0 && t.engine.scenes.current() == vg::kMenuSceneName) menuAt = now;
  }
  const double frame = t.engine.clock.frameMs();
  const double load = g.mainLoader.loadedAt();
  ASSERT_GE(load, 10);  // 10 ms after the screen was ready
  EXPECT_LT(load, 10 + frame + 1e-6);
  auto near = [&](double at, double want) {
    EXPECT_GE(at - load, want - 1e-6) << "at " << at;
    EXPECT_LT(at - load, want + frame + 1e-6) << "at " << at;
  };
  near(settingsAt, 200);
  near(musicAt, 300);
  near(menuAt, 2500);
  // The music started about 2 ms after the request, faded in, and is not restarted by the menu.
  EXPECT_TRUE(t.engine.audio().isPlaying(vg::kMusicChannel));
  EXPECT_EQ(g.gameProgress.settings["keyboardConfig"]["ee"], "e");
  EXPECT_EQ(g.util.purchasedEpisodes, (std::vector<int>{1}));
  EXPECT_TRUE(g.util.isKeyboard);
  EXPECT_TRUE(g.controllerAdapter.isInit());
  // Every step ran; what timers are left belong to the title sequence.
  EXPECT_EQ(g.mainLoader.stepsRun, (std::vector<std::string>{"buildVars", "settings", "defaults", "inputMaps",
                                                             "sound", "mouse", "finish", "end"}));
  EXPECT_EQ(g.util.menu, "menu.splash");
}

TEST(StartUp, HeadlessBinaryOfAFreshDataFolderReachesTheMenu) {
  vgtest::TempDir dir;
  const auto data = dir.path / "data";
  const std::string script = (dir.path / "s.txt").string();
  ASSERT_TRUE(eng::atomicWriteFile(script, "wait 2480\nstate\nwait 80\nstate\n"));
  auto r = vgtest::runBinary(dir, {"--headless", "--data-dir", data.string(), "--script", script});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto states = stateLines(r.out);
  ASSERT_EQ(states.size(), 2u) << r.out;
  EXPECT_EQ(states[0]["scene"], "") << states[0].dump();
  EXPECT_EQ(states[1]["scene"], vg::kMenuSceneName) << states[1].dump();
  EXPECT_TRUE(std::filesystem::exists(data / "settings.txt"));
  EXPECT_EQ(r.err.find("Whoops"), std::string::npos) << r.err;
}

// Title sequence, main menu, play page and a new game, with no intro room in this build yet.
TEST(StartUp, HeadlessBinaryGoesFromTheTitleToANewGame) {
  vgtest::TempDir dir;
  const auto data = dir.path / "data";
  const std::string script = (dir.path / "s.txt").string();
  ASSERT_TRUE(eng::atomicWriteFile(
      script, "wait 14000\nstate\npress e\nwait 1500\nstate\npress e\nwait 1500\nstate\n"));
  auto r = vgtest::runBinary(dir, {"--headless", "--data-dir", data.string(), "--script", script});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto states = stateLines(r.out);
  ASSERT_EQ(states.size(), 3u) << r.out;
  EXPECT_EQ(states[0]["menu"]["selected"], "menuPlay") << states[0].dump();
  EXPECT_EQ(states[1]["menu"]["page"]["name"], "lib.src.scenes.menu.menuPlay") << states[1].dump();
  EXPECT_TRUE(std::filesystem::exists(data / "ep1.txt"));
  EXPECT_TRUE(std::filesystem::exists(data / "conversations_ep1.txt"));
  EXPECT_NE(r.err.find("goToGame ep1 (new game)"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Whoops"), std::string::npos) << r.err;
}

}  // namespace
