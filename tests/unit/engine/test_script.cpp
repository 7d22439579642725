/*
 * Feeds script text to `parseScript` and to `ScriptDriver`, then checks the error texts, the
 * events the engine sends out and the time on the virtual clock. The fixture joins a test engine
 * to a driver: listeners turn each key, touch, axis and text event into a line in `seen`, the
 * state callback reports how many there are, and `out` collects what the driver prints. Commands
 * run engine frames, so time and events add up within a test and the order of its lines matters.
 * Tests that need a state changing with time build a second driver on the same engine.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/app/script.hpp"
#include "support/test_game.hpp"

namespace {

// Each script must be refused, and the message is compared whole, so a change of wording breaks a
// row. Line numbers count blank and comment lines too: in the second row `jump` is the fourth line
// although it is the second command.
TEST(ScriptParse, ABadLineIsNamedByItsNumber) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"wait-until line null 3600000\nwait\n", "line 2: wait takes 1 argument, got 0"},
      {"wait 100\n\n# note\njump 3\n", "line 4: unknown command 'jump'"},
      {"wait\n", "line 1: wait takes 1 argument, got 0"},
      {"wait soon\n", "line 1: wait: MS is not a number: 'soon'"},
      {"wait -5\n", "line 1: wait: MS out of range: -5"},
      {"frames 1.5\n", "line 1: frames: N must be a whole number from 0 to 216000: '1.5'"},
      {"frames 9223372036854775807\n",
       "line 1: frames: N must be a whole number from 0 to 216000: '9223372036854775807'"},
      {"frames 216001\n", "line 1: frames: N must be a whole number from 0 to 216000: '216001'"},
      {"wait 1e12\n", "line 1: wait: MS out of range: 1e12"},
      {"wait 3600001\n", "line 1: wait: MS out of range: 3600001"},
      {"press a 1e9\n", "line 1: press: MS out of range: 1e9"},
      {"key press a\n", "line 1: key: phase must be down or up, got 'press'"},
      {"key down\n", "line 1: key takes 2 arguments, got 1"},
      {"press a b\n", "line 1: press: MS is not a number: 'b'"},
      {"tap 10\n", "line 1: tap takes 2 arguments, got 1"},
      {"touch hold 1 2 3\n", "line 1: touch: phase must be down, move or up, got 'hold'"},
      {"touch down x 2 3\n", "line 1: touch: ID must be a whole number: 'x'"},
      {"axis leftX 2\n", "line 1: axis: VALUE out of range: 2"},
      {"state now\n", "line 1: state takes 0 arguments, got 1"},
      {"text\n", "line 1: text needs a string"},
      {"wait 1\r\nscreenshot   \r\n", "line 2: screenshot needs a file name"},
      {"wait nan\n", "line 1: wait: MS is not a number: 'nan'"},
      {"wait-until line\n", "line 1: wait-until takes 2 to 3 arguments, got 1"},
      {"wait-until line null soon\n", "line 1: wait-until: TIMEOUT_MS is not a number: 'soon'"},
      {"wait-until line null 3600001\n", "line 1: wait-until: TIMEOUT_MS out of range: 3600001"},
      {"wait-until line null 1e12\n", "line 1: wait-until: TIMEOUT_MS out of range: 1e12"},
  };
  for (const Case& c : cases) {
    // The rows share the two checks below, so the trace is what tells which script failed.
    SCOPED_TRACE(c.script);
    std::string error;
    EXPECT_FALSE(eng::parseScript(c.script, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(ScriptParse, KeepsFreeTextAndSkipsCommentsAndBlanks) {
  std::string error;
  auto cmds = eng::parseScript(
      "  # header\n\ntext  hello  world\r\n\tkey down a\nscreenshot out dir/s 1.png\n", error);
  ASSERT_TRUE(cmds) << error;
  ASSERT_EQ(cmds->size(), 3u);
  EXPECT_EQ((*cmds)[0].line, 3);
  EXPECT_EQ((*cmds)[0].args, std::vector<std::string>{"hello  world"});
  EXPECT_EQ((*cmds)[1].line, 4);
  // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ((*cmds)[1].args, (std::vector<std::string>{"down", "a"}));
  EXPECT_EQ((*cmds)[2].args, std::vector<std::string>{"out dir/s 1.png"});
}

struct ScriptRun : ::testing::Test {
  // Members are built in the order they are declared: `driver` is made from `t.engine` and `out`,
  // so both must stay above it.
  vgtest::TestEngine t;
  std::vector<std::string> seen;
  std::ostringstream out;
  eng::ScriptDriver driver{t.engine,
                           [this] {
                             eng::Json s;
                             s["time"] = t.engine.clock.now();
                             // Read when the driver asks for the state, so it counts the events
                             // heard up to that moment.
                             s["events"] = seen.size();
                             return s;
                           },
                           out};
  void SetUp() override {
    auto& ev = t.engine.events;
    ev.key.add([this](const eng::KeyEvent& k) {
      // The time is cut to whole milliseconds: the first frame, at 16.67 ms, is logged as @16.
      seen.push_back("key " + std::string(eng::phaseName(k.phase)) + " " + k.keyName + " " + k.device +
                     (k.isShiftDown ? " shift" : "") + " @" + std::to_string(int(t.engine.clock.now())));
    });
    ev.touch.add([this](const eng::TouchEvent& e) {
      // `xStart` is logged with each phase to show that the touch remembers where it began while x
      // and y move on.
      seen.push_back("touch " + std::string(eng::phaseName(e.phase)) + " " + std::to_string(e.id) + " " +
                     std::to_string(int(e.x)) + "," + std::to_string(int(e.y)) + " from " +
                     std::to_string(int(e.xStart)));
    });
    ev.axis.add([this](const eng::AxisEvent& a) {
      seen.push_back("axis " + a.axis + " " + std::to_string(a.value));
    });
    ev.textInput.add([this](const eng::TextInputEvent& e) { seen.push_back("text " + e.text); });
  }
};

TEST_F(ScriptRun, CommandsReachTheListenersThroughFrames) {
  std::string error;
  auto cmds = eng::parseScript(
      "key down leftShift\n"
      "press a 50\n"
      "key up leftShift\n"
      "press buttonA\n"
      "key down leftShoulderButton2\n"
      "touch down 2 30 40\n"
      "touch move 2 35 45\n"
      "touch up 2 36 46\n"
      "axis leftX -0.5\n"
      "text hi there\n"
      "state\n"
      "quit\n"
      "key down never\n",
      error);
  ASSERT_TRUE(cmds) << error;
  EXPECT_EQ(driver.runAll(*cmds), 0);
  // Frame n falls at n * 16.67 ms. `press a 50` goes down in frame 2 (33.3) and 50 ms are three
  // frames, so it comes up in frame 5 (83.3); the next command shows in frame 6 (100). The shift
  // mark on `a` comes from the held leftShift, whose own release no longer has it. The script
  // names no device: it follows from the key name.
  const std::vector<std::string> want = {
      "key down leftShift keyboard shift @16",
      "key down a keyboard shift @33",
      "key up a keyboard shift @83",  // held 50 ms
      "key up leftShift keyboard @100",
      "key down buttonA gamepad @116",
      "key up buttonA gamepad @216",  // held the default 100 ms
      "key down leftShoulderButton2 gamepad @233",
      "touch began 2 30,40 from 30",
      "touch moved 2 35,45 from 30",
      "touch ended 2 36,46 from 30",
      "axis leftX -0.500000",
      "text hi there",
  };
  EXPECT_EQ(seen, want);
  eng::Json last = driver.lastState();
  EXPECT_EQ(last["events"], want.size());
  // The clock has not moved since `state` ran, so `quit` and the line after it cost no frame.
  EXPECT_DOUBLE_EQ(last["time"].get<double>(), t.engine.clock.now());
  // One line of JSON, and nothing ran after quit.
  EXPECT_EQ(out.str(), last.dump() + "\n");
}

TEST_F(ScriptRun, WaitAndFramesFollowTheVirtualClock) {
  EXPECT_TRUE(driver.runLine("wait 100"));
  double afterWait = t.engine.clock.now();
  // 100 ms are six frames of 1000/60 ms, whose sum may land a hair below 100, hence the small
  // slack. The upper bound allows less than one frame too many.
  EXPECT_GE(afterWait, 100 - 1e-6);
  EXPECT_LT(afterWait, 100 + 1000.0 / 60);
  auto frames = t.engine.frames();
  EXPECT_TRUE(driver.runLine("frames 3"));
  EXPECT_EQ(t.engine.frames(), frames + 3);
  std::string error;
  EXPECT_FALSE(driver.runLine("frames many", &error));
  EXPECT_EQ(error, "line 1: frames: N must be a whole number from 0 to 216000: 'many'");
  // False comes back for `quit` as well as for a line that does not parse, as just above.
  EXPECT_FALSE(driver.runLine("quit"));
  // Without a window a screenshot cannot be taken: the run reports a failure but goes on.
  auto cmds = eng::parseScript("screenshot /nonexistent/shot.png\nstate\n", error);
  ASSERT_TRUE(cmds);
  EXPECT_EQ(driver.runAll(*cmds), 1);
  // No earlier line of this test asked for the state, so a value here proves that `state` ran
  // after the failed screenshot.
  EXPECT_FALSE(driver.lastState().is_null());
}

// A whole run logs each room it enters once, with the state, among the lines of `state`.
TEST_F(ScriptRun, AWholeRunSaysEachRoomItEnters) {
  eng::ScriptDriver d{
      t.engine,
      [this] {
        const double now = t.engine.clock.now();
        // The room is null before 100 ms, "a" until 300 ms and "b" from then on.
        return eng::Json{{"room", now < 100 ? eng::Json() : eng::Json(now < 300 ? "a" : "b")}};
      },
      out};
  std::string error;
  // The waits end near 50, 150, 160, 360 and 370 ms. The null room at the start logs nothing, "a"
  // is logged once though two waits end in it, and "b" comes after the line printed by `state`.
  auto cmds = eng::parseScript("wait 50\nwait 100\nwait 10\nstate\nwait 200\nwait 10\n", error);
  ASSERT_TRUE(cmds) << error;
  EXPECT_EQ(d.runAll(*cmds), 0);
  EXPECT_EQ(out.str(), "room-change {\"room\":\"a\"}\n{\"room\":\"a\"}\nroom-change {\"room\":\"b\"}\n");
}

// wait-until follows a dotted path into the state and runs frames until it holds, or fails
// after the timeout and goes on.
TEST_F(ScriptRun, WaitUntilRunsFramesUntilTheFieldHolds) {
  eng::ScriptDriver d{t.engine,
                      [this] {
                        const double now = t.engine.clock.now();
                        // Until 500 ms `line` is null, so a path such as `line.id` leads nowhere;
                        // that must count as not yet holding, not as an error.
                        eng::Json line = now >= 500 ? eng::Json{{"id", 7}, {"talker", "Redoz"}} : eng::Json();
                        return eng::Json{{"line", line}, {"late", now >= 200}, {"ids", {4, 5}}};
                      },
                      out};
  EXPECT_TRUE(d.runLine("wait-until late true"));
  EXPECT_GE(t.engine.clock.now(), 200);
  // The wait may overshoot by the rest of a frame, 16.67 ms at most, so 20 ms is enough room.
  EXPECT_LT(t.engine.clock.now(), 220);
  EXPECT_TRUE(d.runLine("wait-until line.id 7 1000"));
  EXPECT_GE(t.engine.clock.now(), 500);
  EXPECT_TRUE(d.runLine("wait-until line.talker Redoz"));
  // A number in the path is an index from zero: `ids.1` is the second element, 5.
  EXPECT_TRUE(d.runLine("wait-until ids.1 5"));
  const auto frames = t.engine.frames();
  EXPECT_TRUE(d.runLine("wait-until line.id 7"));  // already holds: no frame
  EXPECT_EQ(t.engine.frames(), frames);
  EXPECT_EQ(d.failures(), 0);
  const double before = t.engine.clock.now();
  // After 500 ms `line` never becomes null again, so only the timeout can end this wait. The call
  // still returns true and the miss shows in `failures()`. The 300 ms count from the start of this
  // command, not from the start of the run.
  EXPECT_TRUE(d.runLine("wait-until line null 300"));
  EXPECT_EQ(d.failures(), 1);
  EXPECT_GE(t.engine.clock.now(), before + 300);
  EXPECT_LT(t.engine.clock.now(), before + 320);
}

}  // namespace
