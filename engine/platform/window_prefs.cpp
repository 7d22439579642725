#include "engine/platform/window_prefs.hpp"

#include "engine/core/json.hpp"

namespace eng {

namespace {
constexpr const char* kModeKey = "lastWindowMode";
}

std::optional<WindowMode> rememberedWindowMode(const Documents& docs) {
  auto text = docs.read(kWindowPrefsFile);
  if (!text) return std::nullopt;
  auto j = parseJson(*text);
  if (!j || !j->is_object()) return std::nullopt;
  auto it = j->find(kModeKey);
  if (it == j->end() || !it->is_string()) return std::nullopt;
  if (*it == "fullscreen") return WindowMode::fullscreen;
  if (*it == "windowed") return WindowMode::windowed;
  return std::nullopt;
}

bool rememberWindowMode(const Documents& docs, WindowMode mode, std::string* why) {
  Json j = {{kModeKey, mode == WindowMode::fullscreen ? "fullscreen" : "windowed"}};
  return docs.write(kWindowPrefsFile, j.dump(), why);
}

}  // namespace eng
