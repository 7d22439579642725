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

std::optional<std::int64_t> wholeNumberIn(const Json& j, std::int64_t lo, std::int64_t hi) {
  if (j.is_number_integer()) {
    // Unsigned values above the signed range fail the bound test instead of wrapping.
    if (j.is_number_unsigned() &&
        j.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
      return std::nullopt;
    const std::int64_t v = j.get<std::int64_t>();
    if (v < lo || v > hi) return std::nullopt;
    return v;
  }
  auto v = numberIn(j, double(lo), double(hi));
  // 2^63 and beyond do not fit, whatever the bound says.
  if (!v || *v != std::floor(*v) || std::fabs(*v) >= 9.2e18) return std::nullopt;
  return std::int64_t(*v);
}

std::string describeValue(const Json& j) {
  std::string s = j.is_discarded() ? std::string("nothing") : j.dump();
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

}  // namespace eng
