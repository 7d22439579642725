// The one seeded random source; nothing calls rand().
#pragma once
#include <cstdint>
#include <random>

namespace eng {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
  void seed(std::uint64_t s) { gen_.seed(s); }
  // Whole number in [lo, hi]; lo when hi < lo.
  std::int64_t range(std::int64_t lo, std::int64_t hi);
  // Real number in [0, 1).
  double unit();

 private:
  std::mt19937_64 gen_;
};

}  // namespace eng
