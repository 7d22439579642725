// Fuzz target: the hidden console's command line, parsed and run against a fresh data folder.
#include "fuzz/fuzz_game.hpp"
#include "game/frontend/secret_menu.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(vgfuzz::bytes(data, size));
  if (auto l = vg::parseConsoleLine(line); l && l->arg) vg::parseConsoleVar(*l->arg);
  vgfuzz::FuzzGame g(vg::Folder::documents, "ep1.txt", "{\"currentSceneIdx\": 16, \"tempo\": 200}");
  g.game->gameProgress.loadSettings();
  g.game->secretMenu.execute(line);
  return 0;
}
