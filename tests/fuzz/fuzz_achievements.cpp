// Fuzz target: the achievements file, loaded and written by an unlock.
#include "fuzz/fuzz_game.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vgfuzz::FuzzGame g(vg::Folder::documents, vg::kAchievementsFile, vgfuzz::bytes(data, size));
  auto& a = g.game->achievements;
  a.init();
  a.unlock(401);
  a.isCompleted();
  return 0;
}
