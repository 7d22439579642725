// Fuzz target: episode 1's progress file, loaded and saved again.
#include "fuzz/fuzz_game.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vgfuzz::FuzzGame g(vg::Folder::documents, "ep1.txt", vgfuzz::bytes(data, size));
  auto& gp = g.game->gameProgress;
  gp.canContinue("ep1");
  gp.prepareFile("ep1");
  gp.load();
  gp.updateTime();
  gp.save();
  return 0;
}
