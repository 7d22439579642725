// Engine frame and display-tree costs: a busy room's frame, and building and tearing down a tree.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/engine.hpp"

namespace {

// Builds trees of rectangles under a headless engine or a bare Display and times three things: a
// whole frame, the update part of one, and building and dropping a tree. BusyRoom sets up the load
// shared by the two frame benchmarks, with repeating tweens on some leaves and timers that bump a
// counter; its setup lies outside the timed loops. The fixed epoch and virtual clock keep real
// time out of what the engine simulates.
eng::EngineConfig benchConfig() {
  eng::EngineConfig c;
  c.headless = true;
  c.virtualClock = true;
  c.dataDir = std::filesystem::temp_directory_path().string();
  c.clockEpoch = 1767225600;
  return c;
}

// 2,000 objects: 20 groups of 9 groups of 10 rects, plus the groups themselves.
std::vector<std::shared_ptr<eng::RectShape>> buildTree(eng::Display& d, eng::Group* parent) {
  // 20 * 9 * 10 gives 1,800 leaves, and 180 inner and 20 outer groups bring it to 2,000; the
  // parent is not counted. Only the leaves are returned, so callers reach the groups through the
  // tree.
  std::vector<std::shared_ptr<eng::RectShape>> leaves;
  for (int a = 0; a < 20; ++a) {
    auto ga = d.newGroup(parent);
    ga->x = float(a * 10);
    for (int b = 0; b < 9; ++b) {
      auto gb = d.newGroup(ga.get());
      gb->y = float(b * 5);
      for (int c = 0; c < 10; ++c) leaves.push_back(d.newRect(gb.get(), float(c), float(c), 4, 4));
    }
  }
  return leaves;
}

struct BusyRoom {
  // Declared before leaves, so the handles to the rectangles are released before the engine is
  // destroyed.
  eng::Engine engine{benchConfig()};
  std::vector<std::shared_ptr<eng::RectShape>> leaves;
  int fired = 0;
  BusyRoom() {
    auto root = engine.display.newGroup(&engine.display.stage());
    leaves = buildTree(engine.display, root.get());
    const eng::Easing curves[] = {eng::Easing::Linear, eng::Easing::InOutQuad, eng::Easing::OutBack,
                                  eng::Easing::ContinuousLoop, eng::Easing::InOutSine};
    for (int i = 0; i < 500; ++i) {
      eng::TweenParams p;
      p.set(i % 2 ? "x" : "alpha", float(i % 7));
      if (i % 3 == 0) p.set("rotation", 90);
      p.time = 200 + (i % 11) * 50;
      p.iterations = -1;
      p.easing = curves[i % 5];
      p.tag = i % 2 ? "a" : "b";
      // Every third leaf gets a tween, so no two share a target; the highest index is 499 * 3 =
      // 1497, within the 1,800 leaves.
      engine.transitions.to(leaves[std::size_t(i) * 3], p);
    }
    // Delays run from 5 to 395 in steps of 10, five timers on each, so they do not all fall due
    // together. The callbacks capture this, so a BusyRoom must stay where it was built.
    for (int i = 0; i < 200; ++i)
      engine.timers.performWithDelay(
          5 + (i % 40) * 10, [this](const eng::TimerEvent&) { ++fired; }, 0, i % 2 ? "t1" : "t2");
    for (int i = 0; i < 10; ++i) engine.frame();  // warm up the reused buffers
  }
};

// The whole frame: input, enterFrame, timers, transitions, animation, audio and the null renderer.
void BM_FrameBusyRoom(benchmark::State& state) {
  BusyRoom room;
  for (auto _ : state) room.engine.frame();
  benchmark::DoNotOptimize(room.fired);
}
BENCHMARK(BM_FrameBusyRoom)->Unit(benchmark::kMicrosecond);

// The engine's own update of that frame (timers, transitions, sprites and emitters), without drawing.
void BM_UpdateBusyRoom(benchmark::State& state) {
  BusyRoom room;
  eng::Engine& e = room.engine;
  for (auto _ : state) {
    // The clock goes first, because the enterFrame time and the frame length passed to the display
    // are read from it.
    e.clock.advance();
    e.events.flushQueue();
    e.events.emitEnterFrame(e.clock.now());
    e.timers.update();
    e.transitions.update();
    e.display.update(e.clock.frameMs(), e.random);
  }
  benchmark::DoNotOptimize(room.fired);
}
BENCHMARK(BM_UpdateBusyRoom)->Unit(benchmark::kMicrosecond);

void BM_BuildAndTearDownTree(benchmark::State& state) {
  eng::Display d;
  int finalized = 0;
  for (auto _ : state) {
    auto root = d.newGroup(&d.stage());
    auto leaves = buildTree(d, root.get());
    leaves.front()->onFinalize = [&] { ++finalized; };
    // Drops the vector's references first, so that it does not keep the leaves alive while the
    // tree is taken down.
    leaves.clear();
    root->removeSelf();
    root.reset();
  }
  benchmark::DoNotOptimize(finalized);
}
BENCHMARK(BM_BuildAndTearDownTree)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
