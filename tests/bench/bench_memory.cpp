// Resident memory across room changes: the game goes back and forth between two rooms, headless on
// the virtual clock or in a real window (run under Xvfb with Mesa llvmpipe, see the README), and
// reports the process's resident memory after the first room and every tenth of the way, and what
// a room change costs (from the call until the new room is up).
//
//   bench_memory [--window [--size WxH]] [--changes N] [--rooms A,B] [--frames N]
//   bench_memory --window --idle SECONDS [--size WxH] [--rooms A]   resident memory standing in A
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/cli.hpp"
#include "game/game.hpp"
#include "window_engine.hpp"

namespace {

// Opens room A, lets it settle, then either stands there for a set time or swaps between rooms A
// and B, printing resident memory as it goes. Resident memory is the second number in
// /proc/self/statm, a count of pages, multiplied by the page size. Each room change is requested
// by scene index, but its arrival is recognised by the room name in the game's state, polled after
// every frame. The engine is owned outside the block that holds the game, so the game is destroyed
// first.
double residentMiB() {
  std::ifstream f("/proc/self/statm");
  long pages = 0, resident = 0;
  f >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Gives an empty string when the state has no room or the entry is not a string, so a wait for a
// named room simply goes on.
std::string roomOf(vg::Game& game) {
  eng::Json s = game.state();
  auto r = s.find("room");
  return r != s.end() && r->is_string() ? r->get<std::string>() : std::string();
}

}  // namespace

int main(int argc, char** argv) {
  bool window = false;
  int changes = 1000, settleFrames = 30;
  double idleSeconds = 0;
  std::string roomA = "1_tarnholm.citta.porto", roomB = "1_tarnholm.citta.scogliera";
  eng::SdlWindowOptions wo;
  wo.fullscreen = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option that lacks its value matches none of the branches that need one and ends in the
    // usage message with exit code 2.
    bool more = i + 1 < argc;
    if (a == "--window") {
      window = true;
    } else if (a == "--size" && more) {
      std::sscanf(argv[++i], "%dx%d", &wo.width, &wo.height);
    } else if (a == "--changes" && more) {
      changes = std::atoi(argv[++i]);
    } else if (a == "--frames" && more) {
      settleFrames = std::atoi(argv[++i]);
    } else if (a == "--idle" && more) {
      idleSeconds = std::atof(argv[++i]);
    } else if (a == "--rooms" && more) {
      std::string v = argv[++i];
      auto comma = v.find(',');
      // Without a comma, find returns npos and substr takes the whole value: "--rooms X" sets room
      // A to X and leaves room B at its default.
      roomA = v.substr(0, comma);
      if (comma != std::string::npos) roomB = v.substr(comma + 1);
    } else {
      std::fprintf(stderr,
                   "usage: bench_memory [--window [--size WxH]] [--changes N] [--rooms A,B] [--frames N] "
                   "[--idle SECONDS]\n");
      return 2;
    }
  }
  // The process id in the name keeps benchmarks running side by side out of each other's data.
  auto dataDir = std::filesystem::temp_directory_path() / ("bench_memory_" + std::to_string(getpid()));
  std::vector<std::string> args{"--room", roomA, "--data-dir", dataDir.string(), "--seed", "7"};
  args.push_back(window ? "--windowed" : "--headless");
  std::string error;
  auto cl = vg::parseCommandLine(args, error);
  if (!cl) {
    std::fprintf(stderr, "bench_memory: %s\n", error.c_str());
    return 2;
  }
  eng::EngineConfig cfg = vg::engineConfigFor(*cl);
  vgbench::WindowEngine w;
  if (window) {
    // In a window the frames follow real time, which the idle run also measures itself against.
    cfg.virtualClock = false;
    w = vgbench::makeWindowEngine(cfg, wo);
  } else {
    w.engine = std::make_unique<eng::Engine>(cfg);
  }
  eng::Engine& engine = *w.engine;
  int rc = 0;
  {
    vg::Game game(engine, vg::gameOptionsFor(*cl));
    game.start();
    // Frames until `room` is up, at most a minute of them; false when it never came.
    auto until = [&](const std::string& room) {
      // A frame is run before each check, so at least one passes after a room change is requested.
      // Quitting ends the wait early and also counts as not arriving.
      for (int i = 0; i < 3600 && !engine.quitting(); ++i) {
        engine.frame();
        if (roomOf(game) == room) return true;
      }
      return false;
    };
    auto settle = [&](int frames) {
      for (int i = 0; i < frames && !engine.quitting(); ++i) engine.frame();
    };
    if (!until(roomA)) {
      std::fprintf(stderr, "bench_memory: room %s never came up\n", roomA.c_str());
      return 1;
    }
    settle(settleFrames);
    const auto* table = game.navigator.scenes.get();
    // Without a scene table both indices become 0, and the room-change branch refuses anything not
    // above 0. Standing idle needs no index, so that branch is tested first.
    const int idxA = table ? table->indexOfScene(roomA) : 0;
    const int idxB = table ? table->indexOfScene(roomB) : 0;
    const char* mode = window ? "window" : "headless";
    if (idleSeconds > 0) {
      using Steady = std::chrono::steady_clock;
      auto end = Steady::now() +
                 std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(idleSeconds));
      double peak = 0;
      while (Steady::now() < end && !engine.quitting()) {
        engine.frame();
        // Sampled after every frame, so a short rise between the start and the end still shows in
        // the peak.
        peak = std::max(peak, residentMiB());
      }
      std::printf("%s %s: resident %.1f MiB after %.0f s standing (peak %.1f), textures %.1f MiB\n", mode,
                  roomA.c_str(), residentMiB(), idleSeconds, peak,
                  double(engine.renderer().textureBytes()) / (1024.0 * 1024.0));
    } else if (idxA <= 0 || idxB <= 0) {
      std::fprintf(stderr, "bench_memory: no scene index for %s or %s\n", roomA.c_str(), roomB.c_str());
      rc = 1;
    } else {
      // The baseline is taken after settling, and the later readings are printed as differences
      // from it.
      const double first = residentMiB();
      std::printf("%s %s <-> %s, %d changes: resident after the first room %.1f MiB\n", mode, roomA.c_str(),
                  roomB.c_str(), changes, first);
      std::vector<double> costs;
      for (int i = 1; i <= changes; ++i) {
        // The run starts in room A, so odd changes go to B and even ones back to A; no change asks
        // for the room already showing.
        const bool toB = i % 2 == 1;
        auto t0 = std::chrono::steady_clock::now();
        game.roomChange.goToNextScene(toB ? idxB : idxA);
        if (!until(toB ? roomB : roomA)) {
          std::fprintf(stderr, "bench_memory: change %d never arrived\n", i);
          rc = 1;
          break;
        }
        costs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        // Settling comes after the cost is stored and before memory is read, so these frames are
        // not part of the change time.
        settle(settleFrames);
        // 1000 changes give a line every 100; 25 give one every 2, since 25 / 10 rounds down.
        // Below 10 the quotient would be 0, so the size test must come first to keep the modulo
        // from dividing by zero.
        if (changes >= 10 && i % (changes / 10) == 0)
          std::printf("  after %4d changes: resident %.1f MiB (%+.1f), textures %.1f MiB\n", i, residentMiB(),
                      residentMiB() - first, double(engine.renderer().textureBytes()) / (1024.0 * 1024.0));
      }
      // The percentiles are picked by position and need sorted costs: with 1000 of them, p50 is
      // element 500 and p95 element 950.
      std::sort(costs.begin(), costs.end());
      // There are no costs when the first change never arrives or when no changes were asked for.
      if (!costs.empty())
        std::printf("  room change until the room is up, ms: p50 %.1f, p95 %.1f, max %.1f\n",
                    costs[costs.size() / 2], costs[std::min(costs.size() - 1, costs.size() * 95 / 100)],
                    costs.back());
    }
  }
  // With an error code, a failed clean-up does not throw and leaves the exit code as it was.
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  return rc;
}
