// Fuzz target: the sprite-data file, read and turned into a smart sprite of each of its entries.
#include "fuzz/fuzz_game.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vgfuzz::FuzzGame g(vg::Folder::resources, vg::kSpritesDataPath, vgfuzz::bytes(data, size));
  auto& img = g.game->imgLoader;
  const vg::Json all = img.spritesData();
  int made = 0;
  for (const auto& el : all) {
    if (!el.is_object()) continue;
    for (const auto& [fileName, entry] : el.items()) {
      try {
        img.newSmartSprite(fileName);
      } catch (const std::exception&) {
        // the engine's error boundary shows these in the error popup: no crash
      }
      if (++made == 8) return 0;
    }
  }
  return 0;
}
