// Fuzz target: the settings file as the start-up loads and saves it.
#include "fuzz/fuzz_game.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vgfuzz::FuzzGame g(vg::Folder::documents, vg::kSettingsFile, vgfuzz::bytes(data, size));
  g.game->gameProgress.loadSettings();
  g.game->gameProgress.saveSettings();
  return 0;
}
