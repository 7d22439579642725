// Writes zip archives of stored (uncompressed) entries through libzip, the form the resource archive
// takes, readable by PhysFS. Every entry carries the same fixed time stamp, so equal input gives
// equal bytes.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

// A zip of the entries {name, bytes}, in the given order. Names are relative paths with "/"; parent
// folders need no entries of their own. Throws std::length_error beyond the plain zip limits
// (65535 entries, 4 GiB), std::runtime_error when libzip fails.
std::string storedZip(const std::vector<std::pair<std::string, std::string>>& entries);

// Packs the regular files under `folder` into the zip `zipPath`, entry names relative to the folder,
// in sorted order. Left out: hidden files and folders (a name starting with "."), files whose
// extension (without the dot, any case) is in `excludedExtensions`, and the zip itself. The zip is
// written atomically; on failure the old one is untouched, false is returned and `error` says why.
bool packFolder(const std::filesystem::path& folder, const std::filesystem::path& zipPath,
                const std::vector<std::string>& excludedExtensions, std::string* error = nullptr);

}  // namespace eng
