// Stand-in sprite sheets: turns our list of sheets and sequences (resources/standins/sprites.json)
// into sheet exports in the layout the sprite-data builder reads, so the game's own builder makes
// the stand-in sprite data.
#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/json.hpp"

namespace vg::standins {

inline constexpr const char* kSpriteListPath = "standins/sprites.json";

// One export per sheet: {file name in the raw folder, export}.
std::vector<std::pair<std::string, eng::Json>> sheetExports(const eng::Json& list);

// Writes the exports into the raw folder of the resource folder; false when a file could not be written.
bool writeSheetExports(const std::filesystem::path& resourceFolder, const eng::Json& list);

}  // namespace vg::standins
