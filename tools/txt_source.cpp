// Builds the language files from our master table of stand-in texts, with the same merge the
// developer start-up runs, then runs the text manager's consistency check on the result.
//
// Regenerate after editing resources/lib/src/translations/master.json:
//   cmake --build build/<dir> --target txt_source && build/<dir>/txt_source
// Options: --resources DIR (default: the repo's resources), --keep (merge into the existing files
// instead of writing them afresh in master-table order), --episode ep1 (whose language list to use).
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/engine.hpp"
#include "engine/io/files.hpp"
#include "game/game.hpp"

namespace {

int usage() {
  std::cerr << "usage: txt_source [--resources DIR] [--keep] [--episode ID]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string resources = VG_SOURCE_DIR "/resources";
  std::string episode = "ep1";
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--resources" && i + 1 < argc) {
      resources = argv[++i];
    } else if (a == "--episode" && i + 1 < argc) {
      episode = argv[++i];
    } else if (a == "--keep") {
      keep = true;
    } else {
      return usage();
    }
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path data = fs::temp_directory_path() / ("txt_source-" + std::to_string(::getpid()));
  fs::create_directories(data, ec);

  int rc = 0;
  {
    eng::EngineConfig cfg;
    cfg.headless = true;
    cfg.virtualClock = true;
    cfg.resourceDir = resources;
    cfg.dataDir = data.string();
    eng::Engine engine(cfg);
    vg::GameOptions opts;
    opts.dev = true;
    opts.resourceDir = resources;
    vg::Game game(engine, opts);

    auto table = game.episodes.load(episode);
    if (!table || table->allLangs.empty()) {
      std::cerr << "txt_source: no language list for " << episode << "\n";
      rc = 1;
    } else {
      fs::path root = resources;
      auto master = eng::readWholeFile(root / vg::kMasterTablePath);
      if (!master) {
        std::cerr << "txt_source: cannot read " << (root / vg::kMasterTablePath) << "\n";
        rc = 1;
      } else {
        if (!keep) {
          for (const auto& l : table->allLangs) fs::remove(root / vg::txtSourceFilePath(l.code), ec);
        }
        // The start-up merges the raw table and empties it; the master table stays as it is.
        if (!eng::atomicWriteFile(root / vg::kRawTablePath, *master)) {
          std::cerr << "txt_source: cannot write " << (root / vg::kRawTablePath) << "\n";
          rc = 1;
        } else {
          game.txtSource.prepare(table->allLangs);
          rc = game.txtMng.init(table->allLangs) ? 0 : 1;
        }
      }
    }
  }
  fs::remove_all(data, ec);
  return rc;
}
