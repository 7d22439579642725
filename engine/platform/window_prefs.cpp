/*
 * Stores the window mode as a JSON object with one key and reads it back, turning a missing,
 * damaged or unknown record into no value, so callers need just one fallback.
 */
#include "engine/platform/window_prefs.hpp"

namespace eng {

namespace {
constexpr const char* kModeKey = "lastWindowMode";
}

std::optional<WindowMode> windowModeOf(const Json& record) {
  if (!record.is_object()) return std::nullopt;
  auto it = record.find(kModeKey);
  if (it == record.end() || !it->is_string()) return std::nullopt;
  if (*it == "fullscreen") return WindowMode::fullscreen;
  if (*it == "windowed") return WindowMode::windowed;
  return std::nullopt;
}

std::optional<WindowMode> rememberedWindowMode(const Documents& docs) {
  auto text = docs.read(kWindowPrefsFile);
  // Missing text skips the parser and a failed parse skips windowModeOf, so neither dereference
  // meets an empty optional.
  auto j = text ? parseJson(*text) : std::nullopt;
  return j ? windowModeOf(*j) : std::nullopt;
}

bool rememberWindowMode(const Documents& docs, WindowMode mode, std::string* why) {
  Json j = {{kModeKey, mode == WindowMode::fullscreen ? "fullscreen" : "windowed"}};
  return docs.write(kWindowPrefsFile, j.dump(), why);
}

}  // namespace eng
