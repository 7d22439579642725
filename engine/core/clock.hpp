// The engine clock (milliseconds since start) and the injectable wall clock.
#pragma once
#include <cstdint>
#include <functional>

namespace eng {

class Clock {
 public:
  explicit Clock(bool isVirtual, double fps = 60.0) : virtual_(isVirtual), frameMs_(1000.0 / fps) {}
  bool isVirtual() const { return virtual_; }
  double frameMs() const { return frameMs_; }
  // Time of the current frame; constant for everything that runs inside one frame.
  double now() const { return now_; }
  // Called by the engine at the start of each frame: virtual time moves exactly one frame,
  // real time moves to the monotonic clock (bounded so a stall does not jump the game).
  void advance();
  void setRealSource(std::function<double()> ms) { realSource_ = std::move(ms); }
  std::uint64_t frame() const { return frame_; }

 private:
  bool virtual_;
  double frameMs_;
  double now_ = 0;
  double realLast_ = -1;
  std::uint64_t frame_ = 0;
  std::function<double()> realSource_;
};

struct LocalTime {
  int year, month, day, hour, minute, second;
};

// The wall clock's range in seconds since the epoch, years 1 to 9999: a run adds its seconds
// without overflow, and dates keep four-digit years.
inline constexpr std::int64_t kWallClockMin = -62135596800;
inline constexpr std::int64_t kWallClockMax = 253402300799;

// Seconds since the epoch. Fixed to a start value (tests, --clock) it moves with the engine clock.
class WallClock {
 public:
  explicit WallClock(const Clock& clock) : clock_(clock) {}
  void fixAt(std::int64_t epochSeconds);
  bool isFixed() const { return fixed_; }
  std::int64_t now() const;
  LocalTime local() const;  // in the machine's time zone; UTC when fixed, so tests are stable

 private:
  const Clock& clock_;
  bool fixed_ = false;
  std::int64_t base_ = 0;
  double baseEngineMs_ = 0;
};

}  // namespace eng
