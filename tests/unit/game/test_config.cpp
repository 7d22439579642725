/*
 * Checks the fixed application settings and the two sources of build settings: flags found by text
 * search in a settings file, and a JSON record of purchased episodes that is parsed and merged
 * back. None of the tests starts a game; they call free functions and compare the returned values.
 */
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "game/foundation/config.hpp"

namespace {

TEST(AppConfig, LandscapeContentAreaRateAndName) {
  const auto& c = vg::appConfig();
  EXPECT_EQ(c.contentWidth(), 400);
  EXPECT_EQ(c.contentHeight(), 200);
  EXPECT_EQ(c.fps, 60);
  EXPECT_EQ(c.audioRate, 22050);
  EXPECT_EQ(c.name, "Vesperglass");
  EXPECT_EQ(c.version, "1.1.6");
  eng::EngineConfig e;
  // Filled with values that differ from the expected ones, so the checks below prove that
  // applyAppConfig() overwrites what is already there.
  e.contentWidth = 1;
  e.fps = 30;
  vg::applyAppConfig(e);
  EXPECT_EQ(e.contentWidth, 400);
  EXPECT_EQ(e.contentHeight, 200);
  EXPECT_EQ(e.fps, 60);
  EXPECT_EQ(e.app, "Vesperglass");
}

TEST(BuildFlags, PlainSubstringsOfTheSettingsFile) {
  struct Case {
    const char* text;
    bool archive, embedded, windows;
    std::vector<int> episodes;
  };
  // The value belongs to the searched text, so "ZAR_MODE=false" does not match. EPISODE_10 counts
  // as episode 1 because it contains EPISODE_1, and EPISODE_7 adds nothing because the search
  // stops at 6.
  const std::vector<Case> cases = {
      {"", false, false, false, {}},
      {"local ZAR_MODE=true\nlocal EMBED_AUDIO=true\n", true, true, false, {}},
      {"local EMBED_AUDIO=true\n", false, false, false, {}},  // embedding needs archive mode
      {"-- local IS_WINDOWS=true\nEPISODE_3 EPISODE_1", false, false, true, {1, 3}},  // comments count too
      {"EPISODE_ALL EPISODE_2", false, false, false, {1, 2, 3, 4, 5, 6}},
      {"EPISODE_10 EPISODE_7", false, false, false, {1}},  // "EPISODE_1" directly followed by anything
      {"local ZAR_MODE=false EPISODE_", false, false, false, {}},
  };
  for (const auto& c : cases) {
    auto f = vg::parseBuildFlags(c.text);
    EXPECT_EQ(f.archiveMode, c.archive) << c.text;
    EXPECT_EQ(f.isAudioEmbedded, c.embedded) << c.text;
    EXPECT_EQ(f.isWindows, c.windows) << c.text;
    EXPECT_EQ(f.episodes, c.episodes) << c.text;
  }
  // Episodes are logged in ascending order, not in the order of the text.
  EXPECT_EQ(vg::parseBuildFlags("EPISODE_2 EPISODE_1").log,
            (std::vector<std::string>{"enabling episode 1", "enabling episode 2"}));
}

TEST(BuildVars, ReadAndRewrittenKeepingOtherFields) {
  // Of the six entries 3 and 1 survive, sorted: the second 1 is a duplicate, "2" is a string, 9 is
  // no known episode and 1.5 is not whole.
  auto v = vg::parseBuildVars(
      eng::Json::parse(R"({"purchasedEpisodes":[3,1,1,"2",9,1.5],"isAudioEmbedded":true})"));
  EXPECT_EQ(v.purchasedEpisodes, (std::vector<int>{1, 3}));
  EXPECT_TRUE(v.isAudioEmbedded);
  // A missing file or field is this build: episode 1.
  EXPECT_EQ(vg::parseBuildVars(eng::Json()).purchasedEpisodes, (std::vector<int>{1}));
  EXPECT_EQ(vg::parseBuildVars(eng::Json::object()).purchasedEpisodes, (std::vector<int>{1}));

  // The merge starts from the stored object, so a field it does not know survives, while both
  // known fields take the new values, even when that turns true into false.
  eng::Json merged =
      vg::mergeBuildVars(eng::Json::parse(R"({"other":5,"isAudioEmbedded":true})"), {{1, 2}, false});
  EXPECT_EQ(merged["other"], 5);
  EXPECT_EQ(merged["purchasedEpisodes"], eng::Json::array({1, 2}));
  EXPECT_EQ(merged["isAudioEmbedded"], false);
}

}  // namespace
