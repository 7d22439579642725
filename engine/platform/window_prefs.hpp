// The window mode remembered for the next launch: a small preference file in the user's data folder.
#pragma once
#include <optional>
#include <string>

#include "engine/core/json.hpp"
#include "engine/io/files.hpp"

namespace eng {

enum class WindowMode { fullscreen, windowed };

inline constexpr const char* kWindowPrefsFile = "window.json";

// The mode a window record holds; nothing when the value is no window record.
std::optional<WindowMode> windowModeOf(const Json& record);
// The mode stored last; nothing when no mode was stored or the file is unreadable or damaged.
std::optional<WindowMode> rememberedWindowMode(const Documents& docs);
// Replaces the file whole, so a crash leaves the old mode or the new one. False with the reason.
bool rememberWindowMode(const Documents& docs, WindowMode mode, std::string* why = nullptr);

}  // namespace eng
