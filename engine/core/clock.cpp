/*
 * Advances engine time once a frame, either by a fixed step or by bounded real time, and derives
 * the wall clock from it once that is fixed.
 */
#include "engine/core/clock.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace eng {

namespace {
// A stall (debugger, window drag) longer than this is not passed on to the game.
constexpr double kMaxRealStepMs = 100;

double monotonicMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void Clock::advance() {
  ++frame_;
  if (virtual_) {
    now_ = frameMs_ * double(frame_);  // no drift from summing
    return;
  }
  double t = realSource_ ? realSource_() : monotonicMs();
  // A negative realLast_ means there is no earlier reading, so the first real frame counts as one
  // nominal frame.
  if (realLast_ < 0) {
    now_ += frameMs_;
  } else {
    now_ += std::clamp(t - realLast_, 0.0, kMaxRealStepMs);
  }
  realLast_ = t;
}

void WallClock::fixAt(std::int64_t epochSeconds) {
  fixed_ = true;
  base_ = epochSeconds;
  baseEngineMs_ = clock_.now();
}

std::int64_t WallClock::now() const {
  if (!fixed_) return static_cast<std::int64_t>(std::time(nullptr));
  // Whole seconds only: 2500 ms after fixAt() this returns base_ + 2.
  return base_ + static_cast<std::int64_t>((clock_.now() - baseEngineMs_) / 1000.0);
}

LocalTime WallClock::local() const {
  std::time_t t = static_cast<std::time_t>(now());
  std::tm tm{};
  if (fixed_)
    gmtime_r(&t, &tm);
  else
    localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace eng
