/*
 * Drives the error handler from the first failure to the popup the player sees. An exception
 * thrown in a timer, key listener or scene teardown, or a direct report, reaches the handler,
 * which cleans the text, removes the game scene but leaves the menu scene, stops timers and sound,
 * and opens a popup. The fixture installs the handler before each test, since nothing would catch
 * the planted errors otherwise. Tests then move the engine on with runFor and read popup, scenes,
 * timers and audio.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "game/foundation/error_handler.hpp"
#include "game/foundation/selettore.hpp"
#include "game/main_loader.hpp"
#include "support/test_game.hpp"

namespace {

TEST(ErrorText, CleaningDropsProjectPrefixesAndNamesTheEngineFramework) {
  struct Case {
    std::string in, out;
  };
  std::string many;
  // Builds "Project0 Project1 ... Project20 ", 21 prefixes. Each removal takes the prefix and all
  // text before it, so after 20 removals the rest starts right behind the one of "Project19": "19
  // Project20 ".
  for (int i = 0; i < 21; ++i) many += "Project" + std::to_string(i) + " ";
  const std::vector<Case> cases = {
      {"plain message", "plain message"},
      {"C:/Project/a/Project/b.lua:3: boom", "/b.lua:3: boom"},
      {many, "19 Project20 "},  // only the first 20 are dropped
      {"/build/src/engine/core/timers.cpp: engine says no", "/core/timers.cpp: framework says no"},
      {"at /build/src/game/rooms.cpp:12", "at game/rooms.cpp:12"},
  };
  for (const auto& c : cases) EXPECT_EQ(vg::cleanErrorText(c.in, "/build/src/", "engine"), c.out) << c.in;
  // A missing message stays missing instead of turning into an empty text.
  EXPECT_FALSE(vg::ErrorHandler::cleanMessage(std::nullopt));
}

// STAND-IN game scene for these tests: a "room" with a repeating gameplay timer and a frame
// listener, both counting, whose teardown stops its listener.
struct CountingScene : eng::Scene {
  vg::Game& game;
  int* ticks;
  int* frames;
  int throwAt;
  eng::ListenerId frameId = 0;
  CountingScene(vg::Game& g, int* t, int* f, int at) : game(g), ticks(t), frames(f), throwAt(at) {}
  void create() override {
    game.util.makeTimer(
        100,
        [this](const eng::TimerEvent& e) {
          // Counted before the throw, so the failing call is included: throwAt 3 leaves ticks at
          // 3.
          ++*ticks;
          if (e.count == throwAt) throw std::runtime_error("room data: Projectx/rooms/porto missing hotspot");
        },
        -1);
    frameId = game.engine.events.enterFrame.add([this](double) { ++*frames; });
  }
  // Only the frame listener is removed here. The endless timer is left running, so if ticks stop,
  // it is not this scene that stopped them.
  void destroy() override { game.engine.events.enterFrame.remove(frameId); }
};

struct ErrorHandlerFixture : ::testing::Test {
  vgtest::TestGame t;
  // A reference into t, so t has to stay declared before it: members are initialised in
  // declaration order.
  vg::Game& g = t.game;
  void SetUp() override { g.errorHandler.install(); }
  eng::NullPlatform& platform() { return dynamic_cast<eng::NullPlatform&>(t.engine.platform()); }
};

TEST_F(ErrorHandlerFixture, AnErrorInARoomTimerEndsInTheWhoopsPopupAndTheRoomStops) {
  int ticks = 0, frames = 0;
  t.engine.scenes.registerScene(vg::kGameSceneName,
                                [&] { return std::make_shared<CountingScene>(g, &ticks, &frames, 3); });
  t.engine.scenes.gotoScene(vg::kGameSceneName);
  int plainTimer = 0;
  // Made on the engine directly, not through game.util like the room's timer, so the handler has
  // to reach timers it was never told about.
  t.engine.timers.performWithDelay(
      50, [&](const eng::TimerEvent&) { ++plainTimer; }, -1);
  // Long enough for five room ticks at 100 each. The third one fails, and the rest of the run
  // would show any tick that still came after it.
  t.engine.runFor(500);

  EXPECT_EQ(ticks, 3);
  EXPECT_TRUE(g.popUp.isShowed);
  EXPECT_EQ(g.popUp.title(), "Whoops");
  // Position 0 means the text starts there: "room data: Project" has been cut from the front of
  // the thrown message.
  EXPECT_EQ(g.errorHandler.lastText().find("x/rooms/porto missing hotspot"), 0u) << g.errorHandler.lastText();
  EXPECT_NE(g.errorHandler.lastText().find('\n'), std::string::npos);  // the trace follows
  EXPECT_EQ(t.engine.scenes.get(vg::kGameSceneName), nullptr);
  EXPECT_TRUE(g.util.stopAllSprites);
  // Taken after the error, so the next 1000 of run time must add nothing to either count.
  const int framesThen = frames, plainThen = plainTimer;
  t.engine.runFor(1000);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(frames, framesThen);
  EXPECT_EQ(plainTimer, plainThen);  // every timer is cancelled, tagged or not
  EXPECT_FALSE(t.engine.quitting());

  // One button: it exits.
  ASSERT_EQ(g.popUp.buttons->buttons.size(), 1u);
  vg::runAction(*g.popUp.buttons->buttons[0], eng::Json::object());
  EXPECT_FALSE(g.popUp.isShowed);
  EXPECT_TRUE(t.engine.quitting());
}

TEST_F(ErrorHandlerFixture, WorksBeforeTheStartUpBuiltAnythingAndAgainForALaterError) {
  ASSERT_FALSE(g.soundMng.isInit);
  // The error comes while sound is not yet initialised and no scene has been entered, so the
  // handler cannot count on either.
  t.engine.timers.after(10, [] { throw std::runtime_error("early"); });
  t.engine.runFor(50);
  ASSERT_TRUE(g.popUp.isShowed);
  EXPECT_EQ(g.errorHandler.lastText().rfind("early", 0), 0u);

  // A further error replaces the popup with a new one.
  auto first = g.popUp.grp;
  t.engine.events.key.add([](const eng::KeyEvent&) { throw std::logic_error("second"); });
  eng::KeyEvent k;
  k.phase = eng::KeyPhase::Down;
  k.keyName = "a";
  t.engine.events.dispatchKey(k);
  EXPECT_TRUE(g.popUp.isShowed);
  EXPECT_NE(g.popUp.grp, first);
  // rfind with position 0 is a starts-with check; a trace may follow the message.
  EXPECT_EQ(g.errorHandler.lastText().rfind("second", 0), 0u);
  EXPECT_EQ(g.errorHandler.handledCount(), 2);
}

TEST_F(ErrorHandlerFixture, AnErrorWhileHandlingIsNotHandledAgainFromInside) {
  // A room whose teardown fails, and calls the handler itself on the way.
  struct BadTeardown : eng::Scene {
    vg::Game& game;
    bool* innerResult;
    BadTeardown(vg::Game& g, bool* r) : game(g), innerResult(r) {}
    // Runs while the report below is still being handled. It enters the handler a second time and
    // then throws out of the teardown, and neither may start a second round.
    void destroy() override {
      *innerResult = game.errorHandler.handle({"inner", ""});
      throw std::runtime_error("teardown failed");
    }
  };
  bool innerResult = false;
  t.engine.scenes.registerScene(vg::kGameSceneName,
                                [&] { return std::make_shared<BadTeardown>(g, &innerResult); });
  t.engine.scenes.gotoScene(vg::kGameSceneName);
  t.engine.errors.report({"first", "test"});
  // The nested call reports the error as dealt with, yet the count stays at 1 and the first text
  // is kept. The inner message is not lost: it goes to the console.
  EXPECT_TRUE(innerResult);
  EXPECT_EQ(g.errorHandler.handledCount(), 1);
  EXPECT_TRUE(g.popUp.isShowed);
  EXPECT_EQ(g.errorHandler.lastText(), "first\ntest");
  EXPECT_TRUE(g.console.saw("inner"));
}

TEST_F(ErrorHandlerFixture, AMenuSceneStaysAndSoundIsSilencedAndFreed) {
  struct Plain : eng::Scene {};
  t.engine.scenes.registerScene(vg::kMenuSceneName, [] { return std::make_shared<Plain>(); });
  t.engine.scenes.gotoScene(vg::kMenuSceneName);
  vg::AudioFiles audio;
  audio.canzoni["menu"] = "lib/audio/menu.mp3";
  audio.effetti["fotoRotte"] = {"lib/audio/fotoRotte.mp3", false};
  audio.effetti["passi"] = {"lib/audio/passi.mp3", true};
  g.soundMng.init(audio);
  g.soundMng.initSoundEffects(audio);
  g.soundMng.loadAllSoundEffects([] {}, true);
  g.soundMng.playMusic("menu");
  t.engine.runFor(100);
  g.soundMng.effect("passi")->play(1, -1);

  t.engine.errors.report({"boom", ""});
  EXPECT_EQ(g.errorHandler.lastText(), "boom");  // no trace: no line break
  EXPECT_NE(t.engine.scenes.get(vg::kMenuSceneName), nullptr);
  EXPECT_TRUE(g.soundMng.goingToMenu);
  EXPECT_FALSE(g.soundMng.effect("passi")->isPlayed);  // kept-alive effects go too
  // The test never plays this effect, so it was started by the handling itself.
  EXPECT_TRUE(g.soundMng.effect("fotoRotte")->isPlayed);
  t.engine.runFor(50);
  EXPECT_FLOAT_EQ(t.engine.audio().volume(vg::kMusicChannel), 0);
}

TEST_F(ErrorHandlerFixture, OffItDoesNothingAndOnIosTheButtonOnlyCloses) {
  g.errorHandler.catchErrors = false;
  // Switched off, handle still returns true, so the result alone does not tell that a popup was
  // shown.
  EXPECT_TRUE(g.errorHandler.handle({"ignored", ""}));
  EXPECT_FALSE(g.popUp.isShowed);
  g.errorHandler.catchErrors = true;
  // Set before handle is called, so that building the popup and pressing its button both see it.
  g.util.isIos = true;
  EXPECT_TRUE(g.errorHandler.handle({"ios", ""}));
  vg::runAction(*g.popUp.buttons->buttons[0], eng::Json::object());
  EXPECT_FALSE(g.popUp.isShowed);
  EXPECT_FALSE(t.engine.quitting());
}

}  // namespace
