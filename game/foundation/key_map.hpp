// The logical key map: action name ("ee", "ww", ...) to physical key name, in a stable order,
// because it is saved as the settings field keyboardConfig.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// A saved keyboard map checked entry by entry against the default actions.
struct KeyboardMapCheck {
  // Nothing when the saved map is not an object or has no `ee` entry (the default map stays).
  std::optional<KeyMap> map;
  // Saved entries that were unusable and took their default key: not a key name, `ee` on
  // "enter", "space" or "escape", or a key another action already holds.
  std::vector<std::string> replaced;
};
// Missing entries take their default keys first; saved entries then claim theirs in map order. A
// movement action and its arrow twin ("ww" and "up") count as one action, so they may share a key.
// When a replaced entry's default key is itself taken, no map can be made from the saved one: the
// whole default map is returned, every saved entry listed as replaced.
KeyboardMapCheck checkKeyboardMap(const Json& saved);

}  // namespace vg
