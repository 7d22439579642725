// The asset archive's build step: packs a project folder into the archive the game reads (data.bin).
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace vg {

// Extensions (without the dot) kept out of the archive: texts, settings, icons, zips, and the audio
// unless the audio is embedded.
std::vector<std::string> archiveExcludedExtensions(bool audioEmbedded);

// Packs `project` into `archive` (no cipher). The archive itself and hidden files are never packed.
bool packArchive(const std::filesystem::path& project, const std::filesystem::path& archive,
                 bool audioEmbedded, std::string* error = nullptr);

}  // namespace vg
