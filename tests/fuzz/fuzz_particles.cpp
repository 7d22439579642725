// Fuzz target: a particle-effect parameter file, loaded and run for a second.
#include "fuzz/fuzz_game.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vgfuzz::FuzzGame g(vg::Folder::resources, vg::effectPath("fuzz"), vgfuzz::bytes(data, size));
  try {
    g.game->effects.loadEffect("fuzz");
  } catch (const std::exception&) {
    return 0;  // the engine's error boundary shows these in the error popup: no crash
  }
  g.engine->runFor(1000);
  return 0;
}
