// The name a stand-in shows, kept in the object's vars: a missing picture says what it is. An image or
// sprite shows it on its quad; a group (a smart sprite) over its box, when something in it was drawn
// as a stand-in.
#pragma once
#include <string>

#include "engine/display/display_object.hpp"

namespace eng {

inline constexpr const char* kStandInLabel = "standInLabel";

// The name, or null when the object carries none.
inline const std::string* standInLabelOf(const DisplayObject& o) {
  if (!o.vars.is_object()) return nullptr;
  auto it = o.vars.find(kStandInLabel);
  return it != o.vars.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

inline void setStandInLabel(DisplayObject& o, const std::string& name) { o.vars[kStandInLabel] = name; }

// "lib/img/x/chiave.png" -> "chiave".
inline std::string standInName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (const auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

}  // namespace eng
