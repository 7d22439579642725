// Screenshots of the test pattern, the two test rooms, the harbour and the cliff in a 1280 x 640
// window on the virtual clock, so two builds can be compared picture for picture (run under Xvfb
// with Mesa llvmpipe):
//
//   bench_shots OUTDIR              writes testpattern.png, testLeak1.png, testLeak2.png, porto.png,
//                                   scogliera.png
//   bench_shots --compare DIR1 DIR2 differing pixels and the largest channel difference per picture;
//                                   exit code 1 when any picture differs by more than TOLERANCE
//                                   (default 0) in a channel
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/test_pattern.hpp"
#include "engine/io/files.hpp"
#include "game/cli.hpp"
#include "game/game.hpp"
#include "window_engine.hpp"

namespace {

const char* const kShots[] = {"testpattern", "testLeak1", "testLeak2", "porto", "scogliera"};

bool shoot(const std::string& name, const std::filesystem::path& out) {
  auto dataDir = std::filesystem::temp_directory_path() / ("bench_shots_" + std::to_string(getpid()));
  std::vector<std::string> args{"--windowed", "--seed",        "7", "--clock", "1790000000",
                                "--data-dir", dataDir.string()};
  bool pattern = name == "testpattern";
  if (!pattern) {
    args.push_back("--room");
    args.push_back("1_tarnholm.citta." + name);
  }
  std::string error;
  auto cl = vg::parseCommandLine(args, error);
  if (!cl) return false;
  eng::EngineConfig cfg = vg::engineConfigFor(*cl);
  cfg.virtualClock = true;
  eng::SdlWindowOptions wo;
  wo.fullscreen = false;
  bool ok = false;
  {
    auto w = vgbench::makeWindowEngine(cfg, wo);
    vg::Game game(*w.engine, vg::gameOptionsFor(*cl));
    if (pattern)
      eng::showTestPattern(*w.engine);
    else
      game.start();
    // The last second read back frame by frame: those frames go through the canvas, drawn again
    // only where they changed, and the screenshot shows what that made of them.
    for (int i = 0; i < 180; ++i) {
      w.engine->frame();
      if (i >= 120) w.gl->contentPixel(0, 0);
    }
    ok = w.engine->renderer().screenshot((out / (name + ".png")).string());
  }
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  return ok;
}

int compare(const std::filesystem::path& a, const std::filesystem::path& b, int tolerance) {
  int rc = 0;
  for (const char* name : kShots) {
    std::string file = std::string(name) + ".png";
    auto ba = eng::readWholeFile(a / file), bb = eng::readWholeFile(b / file);
    auto ia = ba ? eng::decodeImage(*ba) : std::nullopt, ib = bb ? eng::decodeImage(*bb) : std::nullopt;
    if (!ia || !ib || ia->width != ib->width || ia->height != ib->height) {
      std::printf("%s: missing or of another size\n", name);
      rc = 1;
      continue;
    }
    std::size_t differing = 0;
    int largest = 0, x0 = ia->width, y0 = ia->height, x1 = -1, y1 = -1;
    for (std::size_t i = 0; i < ia->rgba.size(); i += 4) {
      int d = 0;
      for (std::size_t k = 0; k < 3; ++k)
        d = std::max(d, std::abs(int(ia->rgba[i + k]) - int(ib->rgba[i + k])));
      if (d == 0) continue;
      ++differing;
      largest = std::max(largest, d);
      int x = int(i / 4) % ia->width, y = int(i / 4) / ia->width;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    std::printf("%s: %dx%d, %zu pixels differ, largest channel difference %d", name, ia->width, ia->height,
                differing, largest);
    if (differing) std::printf(", within (%d, %d)-(%d, %d)", x0, y0, x1, y1);
    std::printf("\n");
    if (largest > tolerance) rc = 1;
  }
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::string(argv[1]) == "--compare")
    return compare(argv[2], argv[3], argc >= 5 ? std::atoi(argv[4]) : 0);
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_shots OUTDIR | bench_shots --compare DIR1 DIR2 [TOLERANCE]\n");
    return 2;
  }
  std::filesystem::create_directories(argv[1]);
  int rc = 0;
  for (const char* name : kShots)
    if (!shoot(name, argv[1])) {
      std::fprintf(stderr, "bench_shots: no screenshot of %s\n", name);
      rc = 1;
    }
  return rc;
}
