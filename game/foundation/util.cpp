/*
 * Gives the game its basic operations on JSON tables, text, numbers and display positions, then
 * the stateful part that draws random numbers, drives tagged timers and measures frame rate and
 * memory. The free functions depend only on their arguments, while the Util methods reach the
 * engine and console through the Foundation reference kept by the constructor. That reference is
 * not owned, so the Foundation has to outlive the Util. The frame-rate probe is the part with
 * memory between calls: its frame count, window start and run of slow windows build up from one
 * frame to the next.
 */
#include "game/foundation/util.hpp"

#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <numbers>
#include <sstream>
#include <unordered_map>

#include "game/foundation/context.hpp"

namespace vg {

bool isDisplayObjValid(const eng::DisplayObject* o) { return o != nullptr && !o->isRemoved(); }

std::size_t pairsCount(const Json& t) { return t.is_object() || t.is_array() ? t.size() : 0; }

void copyAttributes(const Json& src, Json& dst) {
  if (!src.is_object()) return;
  if (dst.is_null()) dst = Json::object();
  if (!dst.is_object()) return;
  // Members are replaced whole, not merged: {a:{x:1}} copied over {a:{y:2}} leaves {a:{x:1}}.
  // Members of dst that src lacks stay.
  for (const auto& [k, v] : src.items()) dst[k] = v;
}

void emptyTable(Json& t) {
  if (t.is_array()) t.clear();
}

bool isContained(const Json& list, const Json& v) {
  if (!list.is_array()) return false;
  return std::find(list.begin(), list.end(), v) != list.end();
}

bool isContainedKey(const Json& list, const Json& v, std::string_view key) {
  if (!list.is_array()) return false;
  for (const auto& e : list) {
    // Elements that are not objects are skipped, so a mixed list is allowed.
    if (!e.is_object()) continue;
    auto it = e.find(std::string(key));
    if (it != e.end() && *it == v) return true;
  }
  return false;
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool endsWith(std::string_view s, std::string_view suffix) {
  // The size test must come first: with a longer suffix the subtraction would wrap and substr
  // would throw.
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string upperCase(std::string_view s) {
  std::string out(s);
  // toupper is undefined for negative values, which a plain char above 127 can be, hence the cast
  // to unsigned char.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Each character of sep is a separator by itself, not the string as a whole. With sep ",;" the
// text ",a;,b" gives "a" and "b"; text made only of separators gives an empty list.
std::vector<std::string> mysplit(std::string_view s, std::string_view sep) {
  if (sep.empty()) sep = " \t\n\r\f\v";
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t start = s.find_first_not_of(sep, i);
    if (start == std::string_view::npos) break;
    std::size_t end = s.find_first_of(sep, start);
    if (end == std::string_view::npos) end = s.size();
    out.emplace_back(s.substr(start, end - start));
    i = end;
  }
  return out;
}

// Splits by whole hours, then whole minutes of the rest: 3725.5 gives 1 h, 2 min and 5.5 s.
// Negative, infinite and NaN input gives zero for all three.
HoursMinutesSeconds toTime(double seconds) {
  // Play time comes from the save file: nothing there may overflow the hours.
  seconds = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 3600.0 * INT_MAX) : 0.0;
  HoursMinutesSeconds r;
  r.hours = static_cast<int>(std::floor(seconds / 3600));
  r.minutes = static_cast<int>(std::floor(std::fmod(seconds, 3600) / 60));
  r.seconds = std::fmod(seconds, 60);
  return r;
}

double roundToDecimalPlaces(double x, int n) {
  const double m = std::pow(10.0, n);
  // floor after adding a half sends ties towards positive infinity: with n = 0, 2.5 becomes 3 and
  // -2.5 becomes -2.
  return std::floor(x * m + 0.5) / m;
}

double getAbsoluteX(const eng::DisplayObject& o) { return o.absX(); }
double getAbsoluteY(const eng::DisplayObject& o) { return o.absY(); }

double getDistance(const eng::DisplayObject& a, const eng::DisplayObject& b) {
  return getAbsoluteX(a) - getAbsoluteX(b);
}
double getDistanceY(const eng::DisplayObject& a, const eng::DisplayObject& b) {
  return getAbsoluteY(a) - getAbsoluteY(b);
}

bool isCollidedX(const eng::DisplayObject& a, const eng::DisplayObject& b, double dist, double offset) {
  // The comparison is strict: with a at 100, b at 90, offset 5 and dist 5 the gap is exactly 5, so
  // there is no collision.
  return std::abs(getAbsoluteX(a) - (getAbsoluteX(b) + offset)) < dist;
}

bool isCollidedY(const eng::DisplayObject& a, const eng::DisplayObject& b, double dist) {
  return std::abs(getAbsoluteY(a) - getAbsoluteY(b)) < dist;
}

double calculateAngleDifference(Point a, Point b) {
  double deg = std::atan2(b.y - a.y, b.x - a.x) * 180.0 / std::numbers::pi;
  deg = std::fmod(deg, 360.0);
  // atan2 gives -180 to 180, so a b straight along negative y from a comes out as -90 and becomes
  // 270. A tiny negative angle can round to exactly 360 after the addition; the next test brings
  // that back to 0.
  if (deg < 0) deg += 360.0;
  if (deg >= 360.0) deg -= 360.0;
  return deg;
}

std::optional<double> parseMemTotal(std::string_view meminfo) {
  auto at = meminfo.find("MemTotal:");
  if (at == std::string_view::npos) return std::nullopt;
  std::size_t i = at + 9;
  while (i < meminfo.size() && (meminfo[i] == ' ' || meminfo[i] == '\t')) ++i;
  std::size_t j = i;
  while (j < meminfo.size() && meminfo[j] >= '0' && meminfo[j] <= '9') ++j;
  // stod throws on text without digits, so a label with no number after it ends here.
  if (j == i) return std::nullopt;
  double kb = std::stod(std::string(meminfo.substr(i, j - i)));
  // The figure is read as kilobytes, and 1048576 of them make one GB: 8000000 gives 7.629.
  return roundToDecimalPlaces(kb / 1048576.0, 3);
}

Util::Util(Foundation& game) : game_(game) {
  // platform has to be set before the flags below, which compare against it.
  platform = game.engine.platform().name();
  isSimulator = game.options.dev;
  isIos = platform == "ios";
  isAndroid = platform == "android";
  // Every platform but the phones is the desktop build.
  isWindows = !isIos && !isAndroid;
  criptaSalvataggi = !game.options.dev;
  // A window is a quarter of a second of frames at the configured rate, 15 at 60 fps, and at least
  // one frame.
  fpsWindow_ = std::max(1, static_cast<int>(game.engine.config.fps / 4));
}

void Util::print(std::string line) { game_.console.line(std::move(line)); }

void Util::printTable(const Json& t) { print(t.dump()); }

std::int64_t Util::randomIndex(std::size_t n) {
  // With n = 0 the subtraction below would wrap round, so an empty list gets index 0; callers must
  // not use it to read an element.
  if (n == 0) return 0;
  return game_.engine.random.range(0, static_cast<std::int64_t>(n - 1));
}

int Util::randomPN() { return game_.engine.random.range(0, 1) == 0 ? -1 : 1; }

std::vector<std::int64_t> Util::random(std::int64_t from, std::int64_t to, std::int64_t count) {
  std::vector<std::int64_t> out;
  if (to < from || count <= 0) return out;
  // Size of the range, saturated so the arithmetic never overflows.
  std::uint64_t span = static_cast<std::uint64_t>(to) - static_cast<std::uint64_t>(from);
  const auto maxSpan = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() - 1);
  // n counts both ends, so 5..8 has a span of 3 and n = 4.
  const std::int64_t n = static_cast<std::int64_t>(std::min(span, maxSpan)) + 1;
  const std::int64_t k = std::min(count, n);
  // The reservation is capped so that a huge count does not claim its memory up front; the vector
  // still grows past it when needed.
  out.reserve(static_cast<std::size_t>(std::min<std::int64_t>(k, 1 << 20)));
  // A partial Fisher-Yates over a virtual pool: only the swapped positions are stored.
  std::unordered_map<std::int64_t, std::int64_t> moved;
  auto at = [&](std::int64_t i) {
    auto it = moved.find(i);
    return it == moved.end() ? i : it->second;
  };
  for (std::int64_t i = 0; i < k; ++i) {
    std::int64_t j = game_.engine.random.range(i, n - 1);
    // Both values are read before either position is written. For 5..8, drawing j = 2 at i = 0
    // outputs 7 and leaves 0 at position 2; drawing j = 2 again at i = 1 then outputs 5, so no
    // number repeats.
    std::int64_t vi = at(i), vj = at(j);
    moved[j] = vi;
    moved[i] = vj;
    out.push_back(from + vj);
  }
  return out;
}

Json& Util::shuffle(Json& list) {
  if (!list.is_array()) return list;
  // Stopping at 2 leaves empty and one-element lists as they are, without using up a random
  // number.
  for (std::size_t i = list.size(); i >= 2; --i) {
    auto j = static_cast<std::size_t>(randomIndex(i));
    std::swap(list[i - 1], list[j]);
  }
  return list;
}

eng::TimerId Util::makeTimer(double delay, eng::Timers::Fn fn, int iterations, std::weak_ptr<void> owner) {
  return game_.engine.timers.performWithDelay(delay, std::move(fn), iterations, kCancellableTag,
                                              std::move(owner));
}

eng::TimerId Util::makeTimer(double delay, std::function<void()> fn, int iterations,
                             std::weak_ptr<void> owner) {
  // Naming the Fn type explicitly selects the overload above; the wrapper just drops the event
  // argument.
  return makeTimer(delay, eng::Timers::Fn([f = std::move(fn)](const eng::TimerEvent&) { f(); }), iterations,
                   std::move(owner));
}

void Util::stopTimer(std::optional<eng::TimerId> handle) {
  if (handle) game_.engine.timers.cancel(*handle);
}

// These three work by tag, so they also reach timers whose id the caller did not keep.
void Util::stopAllTimers() { game_.engine.timers.cancelTag(kCancellableTag); }
void Util::pauseTimers() { game_.engine.timers.pauseTag(kCancellableTag); }
void Util::resumeTimers() { game_.engine.timers.resumeTag(kCancellableTag); }

void Util::startFrameRateCalculator(const std::function<void(double)>& cb) {
  frameRateStep(game_.engine.clock.now(), cb);
}

void Util::frameRateStep(double now, const std::function<void(double)>& cb) {
  ++fpsFrames_;
  if (!fpsWindowStart_) fpsWindowStart_ = now;
  if (fpsFrames_ < fpsWindow_) return;
  const double elapsed = now - *fpsWindowStart_;
  // If no clock time has passed the rate counts as infinite, which avoids a division by zero and
  // ends a slow run.
  const double rate = elapsed > 0 ? fpsFrames_ / (elapsed / 1000.0) : std::numeric_limits<double>::infinity();
  fpsFrames_ = 0;
  fpsWindowStart_ = now;
  if (rate < 20)
    ++fpsSlowWindows_;
  else
    fpsSlowWindows_ = 0;
  // At 15 frces a window, four windows of 1000 ms each give 15 fps and trigger the callback. The
  // count restarts afterwards, so four more slow windows are needed for another call.
  if (fpsSlowWindows_ > 3) {
    fpsSlowWindows_ = 0;
    if (cb) cb(rate);
  }
}

std::optional<double> Util::getRAM() const {
  std::ifstream in("/proc/meminfo", std::ios::binary);
  // Where the system has no such table the file does not open and the result is empty.
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return parseMemTotal(ss.str());
}

void Util::printMemUsage() {
  // The heap in use stands for what the script memory was: everything the game allocates.
  const double heapKb = double(mallinfo2().uordblks) / 1024;
  const double texMb = double(game_.engine.renderer().textureBytes()) / 1000000;
  // The units differ: the heap is in KB of 1024 bytes, the textures in MB of 1000000 bytes.
  print("\nMemUsage: " + std::to_string(heapKb));
  print("TexMem:   " + std::to_string(texMb));
}

}  // namespace vg
