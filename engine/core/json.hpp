// JSON and base64, the two data codecs every layer uses.
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

using Json = nlohmann::ordered_json;

std::string base64Encode(std::string_view bytes);
// Empty optional on any character outside the alphabet or a bad length.
std::optional<std::string> base64Decode(std::string_view text);

// Deeper than this, a file is damaged: copying, comparing and writing a JSON value recurse, so a
// hostile nesting would overflow the stack long after the parse.
inline constexpr int kMaxJsonDepth = 100;

// Parses without throwing; empty optional on a syntax error (a number too big for a double is
// one) and on nesting deeper than kMaxJsonDepth.
std::optional<Json> parseJson(std::string_view text);

}  // namespace eng
