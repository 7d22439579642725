// The window opens in the mode remembered at the last exit.
#include <gtest/gtest.h>

#include <optional>

#include "engine/platform/window_prefs.hpp"
#include "game/app_backends.hpp"
#include "support/test_game.hpp"

namespace {

TEST(WindowMode, TheWindowOpensInTheModeLeftAtTheLastExitUnlessWindowedIsAsked) {
  struct Case {
    std::optional<eng::WindowMode> remembered;
    bool askedWindowed;
    bool wantFullscreen;
  };
  // With nothing remembered the window is wanted fullscreen; in the last case fullscreen is
  // remembered but the request for windowed must win.
  for (Case c :
       {Case{std::nullopt, false, true}, Case{eng::WindowMode::fullscreen, false, true},
        Case{eng::WindowMode::windowed, false, false}, Case{eng::WindowMode::fullscreen, true, false}}) {
    // A new directory for each case keeps one case's remembered mode from reaching the next.
    vgtest::TempDir data;
    if (c.remembered) {
      ASSERT_TRUE(eng::rememberWindowMode(eng::Documents(data.path), *c.remembered));
    }
    auto cfg = vgtest::headlessConfig(data.path);
    cfg.windowed = c.askedWindowed;
    auto engine = vg::makeWindowedEngine(cfg);
    // The skip returns from the whole test, so later cases don't run either.
    if (!engine) {
      GTEST_SKIP() << "no window can be opened here";
    }
    // The engine's config must hold the outcome, not the request: the third case passes false and
    // expects true.
    EXPECT_EQ(engine->config.windowed, !c.wantFullscreen);
    EXPECT_EQ(engine->platform().isFullscreen(), c.wantFullscreen);
  }
}

}  // namespace
