// `util`: the shared state (SharedState, inherited) and the small operations used everywhere:
// JSON table helpers, text, numbers, random, geometry in the display tree, the cancellable
// timers through which all gameplay timing runs, the frame-rate and memory probes, and a few
// small animation and touch routines (util_motion.cpp).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/json.hpp"
#include "engine/core/timers.hpp"
#include "engine/display/display_object.hpp"
#include "engine/input/events.hpp"
#include "game/foundation/shared_state.hpp"

namespace vg {

class Foundation;

// The tag of every gameplay timer: pausing the game pauses them, leaving a room cancels them.
inline constexpr const char* kCancellableTag = "cancellable";

struct Point {
  double x = 0, y = 0;
};

struct HoursMinutesSeconds {
  int hours = 0;
  int minutes = 0;
  double seconds = 0;  // fractions kept
};

// --- free helpers (no game state) ---

// Calls f when it is set; the optional-hook idiom.
template <class F, class... A>
void doIfFunction(const F& f, A&&... args) {
  if (f) f(std::forward<A>(args)...);
}
// A display object that exists and has not been removed.
bool isDisplayObjValid(const eng::DisplayObject* o);
inline bool isDisplayObjValid(const eng::ObjPtr& o) { return isDisplayObjValid(o.get()); }

// Number of keys of an object, elements of an array; 0 for anything else.
std::size_t pairsCount(const Json& t);
inline std::size_t tablelength(const Json& t) { return pairsCount(t); }
// Deep copy (a JSON value already holds only what JSON can hold).
inline Json cloneTable(const Json& t) { return t; }
inline Json copyTable(const Json& t) { return t; }
// When src is an object, assigns each of its members into dst (shallow); dst becomes an object if null.
void copyAttributes(const Json& src, Json& dst);
// When t is an array, removes all its elements; objects keep their members.
void emptyTable(Json& t);
// An element of the array equals v.
bool isContained(const Json& list, const Json& v);
template <class T, class V>
bool isContained(const std::vector<T>& list, const V& v) {
  for (const auto& e : list)
    if (e == v) return true;
  return false;
}
// The member `key` of an element of the array equals v.
bool isContainedKey(const Json& list, const Json& v, std::string_view key);

bool startsWith(std::string_view s, std::string_view prefix);
bool endsWith(std::string_view s, std::string_view suffix);
// The text with its ASCII letters in capitals; other bytes (UTF-8 included) stay.
std::string upperCase(std::string_view s);
// The maximal non-empty runs of characters that are not in `sep` (default: any white space).
std::vector<std::string> mysplit(std::string_view s, std::string_view sep = {});
HoursMinutesSeconds toTime(double seconds);
// Rounded to n decimal places, halves upwards.
double roundToDecimalPlaces(double x, int n = 2);

double getAbsoluteX(const eng::DisplayObject& o);
double getAbsoluteY(const eng::DisplayObject& o);
// Absolute x (y) of a minus that of b, signed.
double getDistance(const eng::DisplayObject& a, const eng::DisplayObject& b);
double getDistanceY(const eng::DisplayObject& a, const eng::DisplayObject& b);
// |abs x of a - (abs x of b + offset)| < dist.
bool isCollidedX(const eng::DisplayObject& a, const eng::DisplayObject& b, double dist, double offset = 0);
bool isCollidedY(const eng::DisplayObject& a, const eng::DisplayObject& b, double dist);
// Direction of the vector a -> b in degrees, in [0, 360).
double calculateAngleDifference(Point a, Point b);

// Total memory in GB (three decimals) from the text of a meminfo table; nothing without "MemTotal:".
std::optional<double> parseMemTotal(std::string_view meminfo);

class Util : public SharedState {
 public:
  explicit Util(Foundation& game);
  Util(const Util&) = delete;
  Util& operator=(const Util&) = delete;

  // One console line.
  void print(std::string line);
  // Prints t as JSON.
  void printTable(const Json& t);

  // --- random (the engine's seeded source) ---
  int randomPN();  // -1 or 1
  // `count` distinct whole numbers of from..to in drawing order; at most the size of the range.
  std::vector<std::int64_t> random(std::int64_t from, std::int64_t to, std::int64_t count);
  // Fisher-Yates in place.
  template <class T>
  std::vector<T>& shuffle(std::vector<T>& list) {
    for (std::size_t i = list.size(); i >= 2; --i) {
      auto j = static_cast<std::size_t>(randomIndex(i));
      std::swap(list[i - 1], list[j]);
    }
    return list;
  }
  Json& shuffle(Json& list);

  // --- cancellable timers ---
  // A timer of `delay` ms calling fn `iterations` times (1: once, -1: for ever), tagged
  // "cancellable". With an owner, it is skipped once the owner is gone.
  eng::TimerId makeTimer(double delay, eng::Timers::Fn fn, int iterations = 1,
                         std::weak_ptr<void> owner = {});
  eng::TimerId makeTimer(double delay, std::function<void()> fn, int iterations = 1,
                         std::weak_ptr<void> owner = {});
  // Cancels that timer; nothing (or a finished timer) does nothing.
  void stopTimer(std::optional<eng::TimerId> handle);
  void stopAllTimers();
  void pauseTimers();
  void resumeTimers();

  // --- probes ---
  // One step of the frame-rate probe; call once per frame. cb gets the rate after the fourth
  // slow (< 20 fps) 15-frame window in a row.
  void startFrameRateCalculator(const std::function<void(double)>& cb);
  // The same step at a given clock time (ms).
  void frameRateStep(double nowMs, const std::function<void(double)>& cb);
  // The device's total memory in GB, or nothing.
  std::optional<double> getRAM() const;
  // Prints the heap in use (KB) and the renderer's texture memory (MB).
  void printMemUsage();

  // --- small animation and touch routines ---
  // Endless vertical scrolling of a and b by speed a frame, each put back past the screen centre
  // when it has run its height beyond it. Appended to a room's per-frame list.
  void looper(std::vector<std::function<void()>>& onFrameT, const eng::ObjPtr& a, const eng::ObjPtr& b,
              double speed);
  // Endless shimmer: alpha to `alpha` over 3000 ms, then to 0, and so on.
  void riflesso(const eng::ObjPtr& obj, float alpha);
  // Touch listener of a knob area: each move turns `movingItem` half a degree the way the finger
  // goes round it, within its vars minDegree..maxDegree. One knob turns at a time. Always handled.
  bool TouchRotante(const eng::TouchEvent& e, eng::DisplayObject& area, const eng::ObjPtr& movingItem);

 private:
  std::int64_t randomIndex(std::size_t n);  // uniform in [0, n)

  Foundation& game_;
  // Frame-rate probe, shared by every caller and kept across rooms.
  std::optional<double> fpsWindowStart_;
  int fpsFrames_ = 0;
  int fpsWindow_ = 15;
  int fpsSlowWindows_ = 0;
  // The knob being turned and the last angle of the finger round it.
  std::weak_ptr<eng::DisplayObject> knobItem_;
  double knobAngle_ = 0;
};

}  // namespace vg
