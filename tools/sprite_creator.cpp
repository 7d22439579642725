// The sprite-data builder as a command: converts the sheet exports in <resources>/lib/img/sprites/raw/
// into entries of lib/img/sprites/spritesData.json and deletes the converted exports.
//   sprite_creator [--resources DIR]
#include "game/foundation/sprite_creator.hpp"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  std::string res = VG_SOURCE_DIR "/resources";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--resources" && i + 1 < argc) {
      res = argv[++i];
    } else {
      std::fprintf(stderr, "usage: sprite_creator [--resources DIR]\n");
      return 2;
    }
  }
  auto r = vg::spriteCreator::execute(res, [](const std::string& l) { std::printf("%s\n", l.c_str()); });
  return r.ok ? 0 : 1;
}
