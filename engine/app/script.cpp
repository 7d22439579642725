/*
 * Parses a text script into commands and plays them on the engine, turning them into queued input
 * events and frames. parseScript checks each command with scriptCheck before keeping it, and
 * ScriptDriver::run relies on that: it indexes and converts arguments without checking them again.
 * The driver remembers held modifier keys and where touches began, so separate commands add up to
 * one gesture. Most failures while running are counted rather than thrown, and the script goes on;
 * runAll turns the count into an exit code.
 */
#include "engine/app/script.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "engine/engine.hpp"

namespace eng {

namespace {

bool scriptNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it, so an old value would make a good
  // number fail. The end test rejects trailing text such as "12ms", and isfinite rejects "inf" and
  // "nan", which strtod accepts.
  errno = 0;
  out = std::strtod(s.c_str(), &end);
  return errno == 0 && end == s.c_str() + s.size() && std::isfinite(out);
}

bool scriptInt(const std::string& s, long long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  // Base 10 is fixed, so "010" is ten. "10.5" fails because parsing stops at the dot, and a value
  // too large for long long fails through errno.
  out = std::strtoll(s.c_str(), &end, 10);
  return errno == 0 && end == s.c_str() + s.size();
}

bool scriptSpace(char c) { return c == ' ' || c == '\t'; }

// The rest of the line after the command word, without the separating blanks.
std::string scriptRest(const std::string& line, std::size_t opEnd) {
  while (opEnd < line.size() && scriptSpace(line[opEnd])) ++opEnd;
  return line.substr(opEnd);
}

// Checks the arguments of one command; "" when they are fine.
std::string scriptCheck(const ScriptCommand& c) {
  // An empty string means success in these helpers too. For "press" without arguments this gives
  // "press takes 1 to 2 arguments, got 0".
  auto count = [&](std::size_t lo, std::size_t hi) -> std::string {
    if (c.args.size() < lo || c.args.size() > hi) {
      std::string want = lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi);
      return c.op + " takes " + want + " argument" + (hi == 1 ? "" : "s") + ", got " +
             std::to_string(c.args.size());
    }
    return "";
  };
  // Reads args[i] directly, so count must have passed first. Both bounds are allowed values.
  auto number = [&](std::size_t i, const char* what, double lo, double hi) -> std::string {
    double v;
    if (!scriptNumber(c.args[i], v)) return c.op + ": " + what + " is not a number: '" + c.args[i] + "'";
    if (v < lo || v > hi) return c.op + ": " + what + " out of range: " + c.args[i];
    return "";
  };
  constexpr double big = 1e12;
  std::string e;
  if (c.op == "wait") {
    if (!(e = count(1, 1)).empty()) return e;
    return number(0, "MS", 0, kScriptMaxWaitMs);
  }
  if (c.op == "frames") {
    if (!(e = count(1, 1)).empty()) return e;
    long long n;
    if (!scriptInt(c.args[0], n) || n < 0 || n > kScriptMaxFrames)
      return "frames: N must be a whole number from 0 to " + std::to_string(kScriptMaxFrames) + ": '" +
             c.args[0] + "'";
    return "";
  }
  if (c.op == "key") {
    if (!(e = count(2, 2)).empty()) return e;
    if (c.args[0] != "down" && c.args[0] != "up")
      return "key: phase must be down or up, got '" + c.args[0] + "'";
    return "";
  }
  if (c.op == "press") {
    if (!(e = count(1, 2)).empty()) return e;
    return c.args.size() == 2 ? number(1, "MS", 0, kScriptMaxWaitMs) : "";
  }
  if (c.op == "tap") {
    if (!(e = count(2, 2)).empty()) return e;
    if (!(e = number(0, "X", -big, big)).empty()) return e;
    return number(1, "Y", -big, big);
  }
  if (c.op == "touch") {
    if (!(e = count(4, 4)).empty()) return e;
    if (c.args[0] != "down" && c.args[0] != "move" && c.args[0] != "up")
      return "touch: phase must be down, move or up, got '" + c.args[0] + "'";
    long long id;
    // The upper limit keeps the id within int, to which run converts it.
    if (!scriptInt(c.args[1], id) || id < 0 || id > 1000000)
      return "touch: ID must be a whole number: '" + c.args[1] + "'";
    if (!(e = number(2, "X", -big, big)).empty()) return e;
    return number(3, "Y", -big, big);
  }
  if (c.op == "axis") {
    if (!(e = count(2, 2)).empty()) return e;
    return number(1, "VALUE", -1, 1);
  }
  // parseScript adds no argument when nothing follows the word, so a bare "text" arrives here with
  // empty args.
  if (c.op == "text") return c.args.size() == 1 && !c.args[0].empty() ? "" : "text needs a string";
  if (c.op == "screenshot")
    return c.args.size() == 1 && !c.args[0].empty() ? "" : "screenshot needs a file name";
  if (c.op == "wait-until") {
    if (!(e = count(2, 3)).empty()) return e;
    return c.args.size() == 3 ? number(2, "TIMEOUT_MS", 0, kScriptMaxWaitMs) : "";
  }
  if (c.op == "state" || c.op == "quit") return count(0, 0);
  return "unknown command '" + c.op + "'";
}

bool scriptIsGamepadName(const std::string& n) {
  // The size test comes first because the subtraction would wrap round for a name shorter than the
  // suffix.
  auto ends = [&](std::string_view s) {
    return n.size() >= s.size() && n.compare(n.size() - s.size(), s.size(), s) == 0;
  };
  // rfind with position 0 can match only at the start, so "buttonA" counts as a controller name
  // and "mybutton" does not, unless a later test accepts it.
  return n.rfind("button", 0) == 0 || n.find("ShoulderButton") != std::string::npos ||
         n.find("JoystickButton") != std::string::npos || ends("Trigger");
}

// Gives 0 for text that is not a number, so it suits only arguments that scriptCheck has accepted.
double scriptToDouble(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

// The member at a dotted path ("line.id", "choices.ids.0"); null when the path leads nowhere.
Json scriptField(const Json& state, const std::string& path) {
  const Json* at = &state;
  std::size_t b = 0;
  // With <= the last part is handled as well: its e is the path's length, and b then moves one
  // past it and ends the loop. A path ending in a dot therefore asks for a member with an empty
  // name.
  while (b <= path.size()) {
    const std::size_t e = std::min(path.find('.', b), path.size());
    const std::string part = path.substr(b, e - b);
    long long i;
    // Objects are tried by name first, so "0" can be a member name there and is an index only in
    // an array.
    if (at->is_object() && at->contains(part))
      at = &(*at)[part];
    else if (at->is_array() && scriptInt(part, i) && i >= 0 && std::size_t(i) < at->size())
      at = &(*at)[std::size_t(i)];
    else
      return nullptr;
    b = e + 1;
  }
  return *at;
}

// A JSON value when the text is one (null, true, 12, "a"), else the text itself.
Json scriptValue(const std::string& s) {
  // The false turns exceptions off, so bad JSON comes back as a discarded value. 12 thus becomes a
  // number, hall stays text, and "12" in quotes is a string that does not equal the number.
  Json v = Json::parse(s, nullptr, false);
  return v.is_discarded() ? Json(s) : v;
}

}  // namespace

// All or nothing: one bad line discards the commands before it. A script with only blank lines and
// comments gives an empty list, which is still a success, and error is then left untouched.
std::optional<std::vector<ScriptCommand>> parseScript(const std::string& text, std::string& error) {
  std::vector<ScriptCommand> cmds;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    // Skipped lines are counted too, so the numbers in messages match the script's text.
    ++lineNo;
    // getline removes only the newline, so a script with Windows line ends would otherwise leave a
    // carriage return on its last argument.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::size_t b = 0;
    while (b < raw.size() && scriptSpace(raw[b])) ++b;
    std::string line = raw.substr(b);
    if (line.empty() || line[0] == '#') continue;
    std::size_t opEnd = 0;
    while (opEnd < line.size() && !scriptSpace(line[opEnd])) ++opEnd;
    ScriptCommand c;
    c.line = lineNo;
    c.op = line.substr(0, opEnd);
    if (c.op == "text" || c.op == "screenshot") {
      // Free text: spaces inside it are kept.
      std::string rest = scriptRest(line, opEnd);
      // Blanks at the end would become part of the file name, while for text they are part of what
      // is typed.
      if (c.op == "screenshot")
        while (!rest.empty() && scriptSpace(rest.back())) rest.pop_back();
      if (!rest.empty()) c.args.push_back(rest);
    } else {
      std::istringstream words(line.substr(opEnd));
      std::string w;
      while (words >> w) c.args.push_back(w);
    }
    if (std::string e = scriptCheck(c); !e.empty()) {
      error = "line " + std::to_string(lineNo) + ": " + e;
      return std::nullopt;
    }
    cmds.push_back(std::move(c));
  }
  return cmds;
}

ScriptDriver::ScriptDriver(Engine& engine, StateFn state, std::ostream& out)
    : engine_(engine), state_(std::move(state)), out_(out) {}

void ScriptDriver::sendKey(KeyPhase phase, const std::string& name) {
  // The flags change before the event is filled in, so pressing shift reports shift as down and
  // releasing it reports it as up. Later keys carry the same flags until a release.
  bool down = phase == KeyPhase::Down;
  if (name == "leftShift" || name == "rightShift") shift_ = down;
  if (name == "leftCtrl" || name == "rightCtrl") ctrl_ = down;
  if (name == "leftAlt" || name == "rightAlt") alt_ = down;
  KeyEvent k;
  k.phase = phase;
  k.keyName = name;
  k.device = scriptIsGamepadName(name) ? "gamepad" : "keyboard";
  k.isShiftDown = shift_;
  k.isCtrlDown = ctrl_;
  k.isAltDown = alt_;
  engine_.events.queue(k);
}

void ScriptDriver::sendTouch(TouchPhase phase, int id, float x, float y) {
  TouchEvent t;
  t.phase = phase;
  t.id = id;
  t.x = x;
  t.y = y;
  // Stored before the lookup, so a touch that begins reports its own position as the start. After
  // a down at 10 20, a move to 30 20 still reports 10 20. A second down with the same id replaces
  // the start.
  if (phase == TouchPhase::Began) touchStarts_[id] = {x, y};
  auto it = touchStarts_.find(id);
  if (it != touchStarts_.end()) {
    t.xStart = it->second.first;
    t.yStart = it->second.second;
  } else {
    t.xStart = x;
    t.yStart = y;
  }
  // Erased only after the start was copied, so the last event still carries it and the next use of
  // this id begins afresh.
  if (phase == TouchPhase::Ended) touchStarts_.erase(id);
  engine_.events.queue(t);
}

bool ScriptDriver::run(const ScriptCommand& c) {
  const auto& a = c.args;
  if (c.op == "wait") {
    engine_.runFor(scriptToDouble(a[0]));
  } else if (c.op == "frames") {
    for (long long n = std::strtoll(a[0].c_str(), nullptr, 10); n > 0; --n) engine_.frame();
  } else if (c.op == "key") {
    sendKey(a[0] == "down" ? KeyPhase::Down : KeyPhase::Up, a[1]);
    engine_.frame();
  } else if (c.op == "press") {
    sendKey(KeyPhase::Down, a[0]);
    engine_.runFor(a.size() > 1 ? scriptToDouble(a[1]) : 100.0);
    sendKey(KeyPhase::Up, a[0]);
    engine_.frame();
  } else if (c.op == "tap") {
    float x = float(scriptToDouble(a[0])), y = float(scriptToDouble(a[1]));
    sendTouch(TouchPhase::Began, 0, x, y);
    // The frame between the two events keeps the press and the release in separate frames. The tap
    // uses id 0 and so shares its start entry with a "touch" of id 0.
    engine_.frame();
    sendTouch(TouchPhase::Ended, 0, x, y);
    engine_.frame();
  } else if (c.op == "touch") {
    const TouchPhase phase = a[0] == "down"   ? TouchPhase::Began
                             : a[0] == "move" ? TouchPhase::Moved
                                              : TouchPhase::Ended;
    sendTouch(phase, int(std::strtol(a[1].c_str(), nullptr, 10)), float(scriptToDouble(a[2])),
              float(scriptToDouble(a[3])));
    engine_.frame();
  } else if (c.op == "axis") {
    AxisEvent ev;
    ev.axis = a[0];
    ev.value = float(scriptToDouble(a[1]));
    engine_.events.queue(ev);
    engine_.frame();
  } else if (c.op == "text") {
    TextInputEvent ev;
    ev.text = a[0];
    engine_.events.queue(ev);
    engine_.frame();
  } else if (c.op == "wait-until") {
    const Json want = scriptValue(a[1]);
    const double timeout = a.size() > 2 ? scriptToDouble(a[2]) : kWaitUntilDefaultMs;
    const double start = engine_.clock.now();
    // The state is read before any frame runs, so a condition that already holds costs no time. A
    // missing field reads as null, so waiting for null also succeeds when the field is absent.
    Json got = scriptField(state_ ? state_() : Json::object(), a[0]);
    while (got != want) {
      // Time is taken from the engine's clock, not the wall clock. A quit counts as a failure too,
      // since the value was not reached.
      if (engine_.clock.now() - start >= timeout || engine_.quitting()) {
        ++failures_;
        std::cerr << "line " << c.line << ": wait-until " << a[0] << " " << a[1] << " timed out after "
                  << timeout << " ms (" << a[0] << " is " << got.dump() << ")\n";
        break;
      }
      engine_.frame();
      got = scriptField(state_ ? state_() : Json::object(), a[0]);
    }
  } else if (c.op == "state") {
    last_ = state_ ? state_() : Json::object();
    out_ << last_.dump() << '\n';
    // Flushed at once, so a program reading the output gets the line while the script is still
    // running.
    out_.flush();
  } else if (c.op == "screenshot") {
    if (!engine_.renderer().screenshot(a[0])) {
      ++failures_;
      std::cerr << "line " << c.line << ": screenshot " << a[0] << " failed (needs a window)\n";
    }
  } else if (c.op == "quit") {
    return false;
  } else {
    // Only parsed commands reach here; a hand-made one with an unknown op is a failure.
    ++failures_;
    std::cerr << "line " << c.line << ": unknown command '" << c.op << "'\n";
  }
  return true;
}

bool ScriptDriver::runLine(const std::string& line, std::string* error) {
  std::string e;
  auto cmds = parseScript(line, e);
  if (!cmds) {
    if (error) *error = e;
    return false;
  }
  // A command that fails while running still gives true here; failures() tells about it. Since
  // error is set only on a parse error, it also separates that case from "quit".
  for (const auto& c : *cmds)
    if (!run(c)) return false;
  return true;
}

int ScriptDriver::runAll(const std::vector<ScriptCommand>& cmds) {
  for (const auto& c : cmds) {
    if (!run(c)) break;
    if (state_) {
      // A long run's log says where each room began, so a failure reads as a place on the road.
      Json s = state_();
      auto room = s.contains("room") ? s["room"] : Json();
      // lastRoom_ starts as null, so the first room is printed. A null room is not printed but is
      // remembered, so going from a room to null and back prints that room again.
      if (room != lastRoom_ && !room.is_null()) out_ << "room-change " << s.dump() << '\n';
      lastRoom_ = std::move(room);
    }
    // The game asked to quit (its own exit): the rest of the script has nothing to drive.
    if (engine_.quitting()) break;
  }
  // The count covers the driver's whole life, so a failure from an earlier run or runLine also
  // gives 1.
  return failures_ ? 1 : 0;
}

}  // namespace eng
