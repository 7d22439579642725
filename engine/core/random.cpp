/*
 * Draws integers and reals from one generator state; an empty or single-value range leaves it
 * unadvanced.
 */
#include "engine/core/random.hpp"

namespace eng {

std::int64_t Random::range(std::int64_t lo, std::int64_t hi) {
  if (hi <= lo) return lo;
  return std::uniform_int_distribution<std::int64_t>(lo, hi)(gen_);
}

double Random::unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(gen_); }

}  // namespace eng
