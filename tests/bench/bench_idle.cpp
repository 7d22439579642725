// Idle in a room, in a real window (run under Xvfb with Mesa llvmpipe, see the README): the game
// opens a room, settles, then idles for a while at the display's pace. Reports the process's CPU
// seconds (the software rasteriser's threads included), frame intervals p50/p95/p99, and the cost
// of the room's first frame against an ordinary one, and how many frames were kept (equal to the
// last one shown: neither drawn nor presented).
//
//   bench_idle ROOM [SECONDS] [--size WxH | --fullscreen] [--resources DIR]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "game/cli.hpp"
#include "game/game.hpp"
#include "window_engine.hpp"

namespace {

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_idle ROOM [SECONDS] [--size WxH | --fullscreen] [--resources DIR]\n");
    return 2;
  }
  std::string room = argv[1];
  double seconds = 20;
  eng::SdlWindowOptions wo;
  wo.fullscreen = false;
  std::vector<std::string> args{"--windowed", "--room", room};
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--size" && i + 1 < argc) {
      std::sscanf(argv[++i], "%dx%d", &wo.width, &wo.height);
    } else if (a == "--fullscreen") {
      wo.fullscreen = true;
    } else if (a == "--resources" && i + 1 < argc) {
      args.push_back("--resources");
      args.push_back(argv[++i]);
    } else {
      seconds = std::atof(a.c_str());
    }
  }
  auto dataDir = std::filesystem::temp_directory_path() / ("bench_idle_" + std::to_string(getpid()));
  args.push_back("--data-dir");
  args.push_back(dataDir.string());
  std::string error;
  auto cl = vg::parseCommandLine(args, error);
  if (!cl) {
    std::fprintf(stderr, "bench_idle: %s\n", error.c_str());
    return 2;
  }
  eng::EngineConfig cfg = vg::engineConfigFor(*cl);
  cfg.virtualClock = false;
  auto w = vgbench::makeWindowEngine(cfg, wo);
  eng::Engine& engine = *w.engine;
  eng::SdlPlatform* win = w.window;
  {
    vg::Game game(engine, vg::gameOptionsFor(*cl));
    game.start();

    // Until the room is up and its fade is over; the frame after the room appears is its first.
    using Steady = std::chrono::steady_clock;
    std::vector<double> costs;
    int roomFrame = -1;
    auto settleUntil = Steady::now() + std::chrono::seconds(3);
    while (Steady::now() < settleUntil && !engine.quitting()) {
      double c0 = processCpuMs();
      engine.frame();
      costs.push_back(processCpuMs() - c0);
      if (roomFrame < 0) {
        eng::Json s = game.state();
        auto r = s.find("room");
        if (r != s.end() && r->is_string() && r->get<std::string>() == room) roomFrame = int(costs.size());
      }
    }
    double firstCost = roomFrame >= 0 && roomFrame < int(costs.size()) ? costs[std::size_t(roomFrame)] : 0;

    std::vector<double> intervals, frameCosts, drawnCosts;
    int kept = 0;
    double cpu0 = cpuSeconds();
    auto t0 = Steady::now(), last = t0;
    auto until = t0 + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds));
    while (Steady::now() < until && !engine.quitting()) {
      double c0 = processCpuMs();
      engine.frame();
      frameCosts.push_back(processCpuMs() - c0);
      if (engine.renderer().frameKept())
        ++kept;
      else
        drawnCosts.push_back(frameCosts.back());
      auto now = Steady::now();
      intervals.push_back(std::chrono::duration<double, std::milli>(now - last).count());
      last = now;
    }
    double cpu = cpuSeconds() - cpu0;
    double wall = std::chrono::duration<double>(last - t0).count();
    auto [w, h] = win->drawableSize();
    // An ordinary frame is one drawn: kept frames cost next to nothing.
    double ordinary = percentile(drawnCosts, 0.5);
    std::printf(
        "room %s window %dx%d: %.1f s, %zu frames, CPU %.2f s (%.2f cores), frame ms p50 %.2f p95 %.2f p99 "
        "%.2f, drawn frame CPU ms p50 %.2f, first room frame CPU ms %.2f (%.2fx), %d draw calls, %d frames "
        "kept\n",
        room.c_str(), w, h, wall, intervals.size(), cpu, cpu / std::max(wall, 1e-9),
        percentile(intervals, 0.5), percentile(intervals, 0.95), percentile(intervals, 0.99), ordinary,
        firstCost, ordinary > 0 ? firstCost / ordinary : 0, engine.renderer().drawCalls(), kept);
  }
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  return 0;
}
