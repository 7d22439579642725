// Writes the stand-in sheet exports listed in <resources>/standins/sprites.json into the raw folder and
// runs the sprite-data builder on them. With --fresh the sprite data is rebuilt from nothing (this is
// how the shipped stand-in lib/img/sprites/spritesData.json is made).
//   make_standins [--resources DIR] [--fresh]
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/json.hpp"
#include "engine/io/files.hpp"
#include "game/foundation/img_loader.hpp"
#include "game/foundation/sprite_creator.hpp"
#include "game/foundation/standin_sheets.hpp"

int main(int argc, char** argv) {
  std::filesystem::path res = VG_SOURCE_DIR "/resources";
  bool fresh = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--resources" && i + 1 < argc) {
      res = argv[++i];
    } else if (a == "--fresh") {
      fresh = true;
    } else {
      std::fprintf(stderr, "usage: make_standins [--resources DIR] [--fresh]\n");
      return 2;
    }
  }
  auto text = eng::readWholeFile(res / vg::standins::kSpriteListPath);
  auto list = text ? eng::parseJson(*text) : std::nullopt;
  if (!list) {
    std::fprintf(stderr, "cannot read %s\n", (res / vg::standins::kSpriteListPath).string().c_str());
    return 1;
  }
  if (fresh) {
    std::error_code ec;
    std::filesystem::remove(res / vg::kSpritesDataPath, ec);
  }
  if (!vg::standins::writeSheetExports(res, *list)) {
    std::fprintf(stderr, "cannot write the exports\n");
    return 1;
  }
  auto r = vg::spriteCreator::execute(res, [](const std::string& l) { std::printf("%s\n", l.c_str()); });
  return r.ok ? 0 : 1;
}
