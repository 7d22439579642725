// The asset-archive packer as a command: packs the resource folder into its data.bin, the way the
// developer start-up does (texts, settings, icons, zips and, unless embedded, audio left out).
//   pack_assets [--resources DIR] [--out FILE] [--embed-audio]
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/foundation/asset_pack.hpp"
#include "game/foundation/bundle.hpp"

int main(int argc, char** argv) {
  std::string res = VG_SOURCE_DIR "/resources";
  std::string out;
  bool embedAudio = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--resources" && i + 1 < argc) {
      res = argv[++i];
    } else if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--embed-audio") {
      embedAudio = true;
    } else {
      std::fprintf(stderr, "usage: pack_assets [--resources DIR] [--out FILE] [--embed-audio]\n");
      return 2;
    }
  }
  if (out.empty()) out = (std::filesystem::path(res) / vg::kArchiveFile).string();
  std::string error;
  if (!vg::packArchive(res, out, embedAudio, &error)) {
    std::fprintf(stderr, "pack_assets: %s\n", error.c_str());
    return 1;
  }
  std::printf("packed %s into %s\n", res.c_str(), out.c_str());
  return 0;
}
