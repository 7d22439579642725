// The scripted driver: one command a line, the same for the headless binary and in-process tests.
//
//   wait MS            frames until MS virtual milliseconds passed
//   frames N           N frames
//   key down|up NAME   a key event (device keyboard, or gamepad for controller button names), one frame
//   press NAME [MS]    down, MS ms (default 100), up, one frame
//   tap X Y            touch began at content X Y, one frame, ended, one frame
//   touch down|move|up ID X Y    one frame
//   axis NAME VALUE    controller axis, VALUE in -1..1, one frame
//   text STRING        typed text (the rest of the line), one frame
//   wait-until FIELD VALUE [TIMEOUT_MS]   frames until the state's FIELD (a dotted path, e.g.
//                      line.id) equals VALUE (JSON, or else text); fails after TIMEOUT_MS (10 s)
//   state              prints one line of JSON from the state provider
//   screenshot FILE    writes the frame as PNG (needs a window)
//   quit               stops the script
// Empty lines and lines starting with # are skipped. A wait (wait, press, a wait-until's timeout) is
// at most kScriptMaxWaitMs, frames at most kScriptMaxFrames: one hour of virtual time, so a script ends.
#pragma once
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.hpp"
#include "engine/input/events.hpp"

namespace eng {

class Engine;

inline constexpr double kScriptMaxWaitMs = 3600000;
inline constexpr long long kScriptMaxFrames = 216000;

struct ScriptCommand {
  int line = 0;
  std::string op;
  std::vector<std::string> args;
};

// Parses a whole script; on the first bad line returns nothing and sets `error` to "line N: ...".
std::optional<std::vector<ScriptCommand>> parseScript(const std::string& text, std::string& error);

class ScriptDriver {
 public:
  static constexpr double kWaitUntilDefaultMs = 10000;
  using StateFn = std::function<Json()>;
  ScriptDriver(Engine& engine, StateFn state, std::ostream& out);
  // Runs one parsed command; false after "quit".
  bool run(const ScriptCommand& c);
  // Parses and runs one line; false on a parse error (sets `error`) or after "quit".
  bool runLine(const std::string& line, std::string* error = nullptr);
  // Runs every command; returns 0, or 1 when a command failed (a screenshot without a window).
  // When the state's `room` changes after a command, prints "room-change " and the state.
  int runAll(const std::vector<ScriptCommand>& cmds);
  Json lastState() const { return last_; }
  // Commands that failed so far (a screenshot without a window, a wait-until that timed out).
  int failures() const { return failures_; }

 private:
  Engine& engine_;
  StateFn state_;
  std::ostream& out_;
  void sendKey(KeyPhase phase, const std::string& name);
  void sendTouch(TouchPhase phase, int id, float x, float y);
  Json last_;
  Json lastRoom_;
  int failures_ = 0;
  bool shift_ = false, ctrl_ = false, alt_ = false;
  std::map<int, std::pair<float, float>> touchStarts_;
};

}  // namespace eng
