// Fuzz target: episode 1's conversation history, loaded, shown in the history panel and saved again.
#include "fuzz/fuzz_game.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vgfuzz::FuzzGame g(vg::Folder::documents, "conversations_ep1.txt", vgfuzz::bytes(data, size));
  auto& gp = g.game->gameProgress;
  gp.prepareFile("ep1");
  gp.load();
  auto& panel = g.game->conversationHistory;
  panel.init();
  panel.show();
  panel.hide();
  panel.free();
  gp.save();
  return 0;
}
