// The logical key map: action name ("ee", "ww", ...) to physical key name, in a stable order,
// because it is saved as the settings field keyboardConfig.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/json.hpp"

namespace vg {

using eng::Json;

using KeyMap = nlohmann::ordered_map<std::string, std::string>;

// ee e, ff f, oo o, ii i, hh h, zz z, leftShift, ww w, aa a, ss s, dd d, and the four arrows.
KeyMap defaultKeyboard();
// The key bound to an action, "" when unbound.
std::string keyFor(const KeyMap& map, std::string_view action);
// The action a key is bound to, "" when none.
std::string actionFor(const KeyMap& map, std::string_view key);
Json keyMapToJson(const KeyMap& map);
// A saved map: a JSON object whose values are texts (others are skipped); nothing when not an object.
std::optional<KeyMap> keyMapFromJson(const Json& j);

}  // namespace vg
