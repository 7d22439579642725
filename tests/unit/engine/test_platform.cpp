// The platform seam: system events and multitouch of the null platform, fingers through SDL input,
// and the window mode remembered between launches.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/error.hpp"
#include "engine/display/display.hpp"
#include "engine/input/events.hpp"
#include "engine/io/files.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/sdl_input.hpp"
#include "engine/platform/window_prefs.hpp"
#include "support/test_game.hpp"

namespace {

// Turns system and touch events into short strings such as "began 1", in the order the listeners
// get them. events is built from display and errors, so it must be declared after them. The
// listeners capture this, so a log must stay where it was made.
struct EventLog {
  eng::Display display;
  eng::ErrorBoundary errors;
  eng::Events events{display, errors};
  std::vector<std::string> seen;
  EventLog() {
    events.system.add([this](const eng::SystemEvent& e) { seen.push_back(e.type); });
    events.touch.add([this](const eng::TouchEvent& t) {
      seen.push_back(eng::phaseName(t.phase) + (" " + std::to_string(t.id)));
    });
  }
};

TEST(NullPlatform, SendsSystemEventsAtTheNextPollAndActivatesMultitouchOnlyOnATouchScreen) {
  EventLog log;
  eng::NullPlatform p;
  // Sending only stores the event: a poll hands it over and flushQueue delivers it. The second
  // round shows that the poll also forgets it.
  p.sendSystemEvent("memoryWarning");
  EXPECT_TRUE(log.seen.empty());
  p.pollEvents(log.events);
  log.events.flushQueue();
  EXPECT_EQ(log.seen, std::vector<std::string>{"memoryWarning"});
  p.pollEvents(log.events);
  log.events.flushQueue();
  EXPECT_EQ(log.seen.size(), 1u) << "sent once";

  EXPECT_FALSE(p.activateMultitouch());
  p.hasTouchScreen = true;
  EXPECT_TRUE(p.activateMultitouch());
  EXPECT_TRUE(p.multitouchOn);
}

// SDL_Event is a union, so it is cleared before the finger fields are set. SDL gives finger
// positions as fractions of the window, 0 to 1.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x) {
  SDL_Event e;
  SDL_zero(e);
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = 0.5f;
  return e;
}

TEST(SdlInputFingers, ASecondFingerCountsOnlyWithMultitouchOn) {
  for (bool multi : {false, true}) {
    EventLog log;
    eng::SdlInput input;
    input.multitouch = multi;
    // SDL's ids 7, 8 and 9 are renumbered from 1 in order of arrival. Without multitouch, finger 8
    // is dropped from down to up and uses no number, so finger 9 becomes 2 instead of 3.
    for (const SDL_Event& e :
         {finger(SDL_FINGERDOWN, 7, 0.2f), finger(SDL_FINGERDOWN, 8, 0.6f), finger(SDL_FINGERMOTION, 8, 0.7f),
          finger(SDL_FINGERUP, 8, 0.7f), finger(SDL_FINGERUP, 7, 0.2f), finger(SDL_FINGERDOWN, 9, 0.4f)})
      input.handle(e, log.events);
    log.events.flushQueue();
    const std::vector<std::string> one = {"began 1", "ended 1", "began 2"};
    const std::vector<std::string> both = {"began 1", "began 2", "moved 2", "ended 2", "ended 1", "began 3"};
    EXPECT_EQ(log.seen, multi ? both : one) << "multitouch " << multi;
  }
}

TEST(WindowPrefs, TheLastModeIsReadBackAndADamagedFileIsNoMode) {
  vgtest::TempDir dir;
  eng::Documents docs(dir.path);
  EXPECT_FALSE(eng::rememberedWindowMode(docs)) << "first launch";
  for (auto mode : {eng::WindowMode::windowed, eng::WindowMode::fullscreen}) {
    ASSERT_TRUE(eng::rememberWindowMode(docs, mode));
    EXPECT_EQ(eng::rememberedWindowMode(docs), mode);
  }
  // Empty, cut short, the wrong outer type, a number for the mode, and a mode name that is not
  // known: each must read as no mode.
  for (const char* bad : {"", "{", "[]", R"({"lastWindowMode":3})", R"({"lastWindowMode":"maximised"})"}) {
    ASSERT_TRUE(docs.write(eng::kWindowPrefsFile, bad));
    EXPECT_FALSE(eng::rememberedWindowMode(docs)) << bad;
  }
  std::string why;
  // The loop above has left a file at this path, so no folder can exist beneath it and the write
  // has to fail.
  eng::Documents nowhere(dir.path / eng::kWindowPrefsFile / "sub");  // under a file
  EXPECT_FALSE(eng::rememberWindowMode(nowhere, eng::WindowMode::windowed, &why));
  EXPECT_FALSE(why.empty());
}

}  // namespace
