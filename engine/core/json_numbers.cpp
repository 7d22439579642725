#include "engine/core/json_numbers.hpp"

#include <cmath>
#include <limits>

namespace eng {

std::optional<double> numberIn(const Json& j, double lo, double hi) {
  if (!j.is_number()) return std::nullopt;
  const double v = j.get<double>();
  if (!std::isfinite(v) || v < lo || v > hi) return std::nullopt;
  return v;
}

std::optional<std::int64_t> wholeNumberIn(const Json& j, std::int64_t lo, std::int64_t hi,
                                          Fraction fraction) {
  if (j.is_number_unsigned()) {
    // Above the signed range it fails the bound test instead of wrapping.
    const auto u = j.get<std::uint64_t>();
    if (hi < 0 || u > std::uint64_t(hi)) return std::nullopt;
    const auto v = std::int64_t(u);
    return v < lo ? std::nullopt : std::optional(v);
  }
  if (j.is_number_integer()) {
    const std::int64_t v = j.get<std::int64_t>();
    return v < lo || v > hi ? std::nullopt : std::optional(v);
  }
  if (!j.is_number_float()) return std::nullopt;
  double d = j.get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  if (fraction == Fraction::truncate)
    d = std::trunc(d);
  else if (d != std::floor(d))
    return std::nullopt;
  // Compared as doubles the bounds round to the nearest double, and 2^63 and beyond do not fit.
  if (d < double(lo) || d > double(hi) || std::fabs(d) >= 9.2e18) return std::nullopt;
  const auto v = std::int64_t(d);
  return v < lo || v > hi ? std::nullopt : std::optional(v);
}

std::string describeValue(const Json& j) {
  std::string s = j.is_discarded() ? std::string("nothing") : j.dump();
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

}  // namespace eng
