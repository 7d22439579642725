#include "game/foundation/key_map.hpp"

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

}  // namespace vg
