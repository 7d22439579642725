/*
 * Holds the default key bindings and turns a binding map to and from JSON, with lookups in both
 * directions. The check at the end rebuilds a usable map from saved data: it starts from the
 * defaults, lets saved entries claim keys one by one, and falls back to defaults where a claim
 * fails. Map order matters throughout, since it decides which action wins a contested key.
 */
#include "game/foundation/key_map.hpp"

#include <map>

#include "engine/input/keynames.hpp"

namespace vg {

KeyMap defaultKeyboard() {
  KeyMap m;
  for (const auto& [action, key] : std::initializer_list<std::pair<const char*, const char*>>{
           {"ee", "e"},
           {"ff", "f"},
           {"oo", "o"},
           {"ii", "i"},
           {"hh", "h"},
           {"zz", "z"},
           {"leftShift", "leftShift"},
           {"ww", "w"},
           {"aa", "a"},
           {"ss", "s"},
           {"dd", "d"},
           {"up", "up"},
           {"down", "down"},
           {"left", "left"},
           {"right", "right"},
       })
    m[action] = key;
  return m;
}

std::string keyFor(const KeyMap& map, std::string_view action) {
  auto it = map.find(std::string(action));
  return it == map.end() ? std::string() : it->second;
}

// A linear search, so the first action in map order wins: if "ww" and "up" share a key in the
// default order, the answer is "ww".
std::string actionFor(const KeyMap& map, std::string_view key) {
  for (const auto& [a, k] : map)
    if (k == key) return a;
  return {};
}

Json keyMapToJson(const KeyMap& map) {
  Json j = Json::object();
  for (const auto& [a, k] : map) j[a] = k;
  return j;
}

std::optional<KeyMap> keyMapFromJson(const Json& j) {
  if (!j.is_object()) return std::nullopt;
  KeyMap m;
  for (const auto& [a, k] : j.items())
    if (k.is_string()) m[a] = k.get<std::string>();
  return m;
}

namespace {

// The action a key really triggers: the arrows are the movement keys' twins.
std::string_view actionGroup(std::string_view action) {
  if (action == "up") return "ww";
  if (action == "down") return "ss";
  if (action == "left") return "aa";
  if (action == "right") return "dd";
  return action;
}

bool isReservedKey(std::string_view key) { return key == "enter" || key == "space" || key == "escape"; }

}  // namespace

KeyboardMapCheck checkKeyboardMap(const Json& saved) {
  KeyboardMapCheck out;
  if (!saved.is_object() || !saved.contains("ee")) return out;
  const KeyMap defaults = defaultKeyboard();
  KeyMap map = defaults;
  std::map<std::string, std::string, std::less<>> holder;  // key -> action group
  // The first group to claim a key keeps it, because emplace never overwrites. A later claim
  // succeeds only from the same group.
  auto claim = [&](const std::string& action, const std::string& key) {
    auto [it, fresh] = holder.emplace(key, std::string(actionGroup(action)));
    return fresh || it->second == actionGroup(action);
  };
  // Entries the file leaves out keep their default keys, and claim them first.
  for (const auto& [action, key] : defaults)
    if (!saved.contains(action)) claim(action, key);
  // With only "ee" saved, as "w", the absent "ww" already holds "w", so "ee" is replaced and goes
  // back to "e".
  for (auto& [action, key] : map) {
    auto it = saved.find(action);
    if (it == saved.end()) continue;
    const std::string want = it->is_string() ? it->get<std::string>() : std::string();
    const bool usable = eng::sdlKeyForKeyName(want) != 0 && !(action == "ee" && isReservedKey(want));
    if (usable && claim(action, want))
      key = want;
    else
      out.replaced.push_back(action);
  }
  for (const auto& action : out.replaced) {
    // With "ee" and "ff" both saved as "f", "ee" takes it first; the default of "ff" is that same
    // key, so the whole map is given up.
    if (!claim(action, defaults.at(action))) {
      // This empties the list being looped over, so the branch must return before the loop
      // advances.
      out.replaced.clear();
      for (const auto& [a, k] : defaults)
        if (saved.contains(a)) out.replaced.push_back(a);
      out.map.emplace(defaults);
      return out;
    }
    map[action] = defaults.at(action);
  }
  out.map.emplace(std::move(map));
  return out;
}

}  // namespace vg
