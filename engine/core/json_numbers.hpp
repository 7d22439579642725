// Numbers read from data files, range-checked before they become a C++ number: a file may hold
// 1e300 where an int is wanted, and converting that is undefined.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/json.hpp"

namespace eng {

// The number j holds when it is finite and within [lo, hi]; nothing for anything else.
std::optional<double> numberIn(const Json& j, double lo, double hi);
// What a whole-number read does with a fraction.
enum class Fraction { refuse, truncate };
// The same for whole numbers: a fraction is refused, or cut toward zero before the range test.
// Checked before the conversion, so no file can make a cast overflow.
std::optional<std::int64_t> wholeNumberIn(const Json& j, std::int64_t lo, std::int64_t hi,
                                          Fraction fraction = Fraction::refuse);
// "1e+300" or "\"ten\"": a short picture of a refused value for a console line.
std::string describeValue(const Json& j);

}  // namespace eng
