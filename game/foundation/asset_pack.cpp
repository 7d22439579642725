/*
 * Packs a project folder through the engine's zip writer, handing it a list of extensions to skip
 * that grows by the two sound formats when audio is not embedded.
 */
#include "game/foundation/asset_pack.hpp"

#include "engine/io/zip_writer.hpp"

namespace vg {

std::vector<std::string> archiveExcludedExtensions(bool audioEmbedded) {
  std::vector<std::string> ext = {"txt", "zip", "ico", "string", "settings"};
  if (!audioEmbedded) ext.insert(ext.end(), {"mp3", "wav"});
  return ext;
}

bool packArchive(const std::filesystem::path& project, const std::filesystem::path& archive,
                 bool audioEmbedded, std::string* error) {
  return eng::packFolder(project, archive, archiveExcludedExtensions(audioEmbedded), error);
}

}  // namespace vg
