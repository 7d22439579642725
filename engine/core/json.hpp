// JSON and base64, the two data codecs every layer uses.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

using Json = nlohmann::ordered_json;

std::string base64Encode(std::string_view bytes);
// Empty optional on any character outside the alphabet or a bad length.
std::optional<std::string> base64Decode(std::string_view text);

// Parses without throwing; empty optional on a syntax error.
std::optional<Json> parseJson(std::string_view text);

}  // namespace eng
