// A room dressed with props: 40 fog clouds, a firefly group, rain, the sea and waves among 60 rows.
//   PropRoomFrame: one whole headless frame (null renderer and audio) of that room.
//   PropRoomDraw: the same room drawn at 1280 x 640 in a window; frame time and draw calls a frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "engine/engine.hpp"
#include "engine/render/gl_renderer.hpp"
#include "game/game.hpp"
#include "tests/support/gl_window.hpp"
#include "tests/support/test_game.hpp"

namespace {

// Fills one room with five props and 55 plain images and measures its frames with null backends or
// in a real window. BenchPropsGame does the shared setup: it creates the engine, registers
// benchPropsFill for this room, starts a new game, opens the scene and runs it for a while before
// timing begins. The two benchmarks differ only in the flag passed to its constructor and in
// waiting for the GPU.
constexpr const char* kBenchPropsRoom = "1_tarnholm.citta.porto";

void benchPropsFill(vg::RoomDecl& r, vg::Room& room) {
  using namespace vg::rows;
  vg::CameraSettings cs;
  cs.parallaxW = 1200;
  cs.charactersGrp = 1;
  cs.noTremolio = true;
  // Four entries, one for each of the groups 1 to 4 that the rows below use.
  cs.layersSpeed = {1, 1, 1, 1};
  r.cameraSettings = cs;
  const auto& m = room.game.engine.display.metrics;
  const float cx = m.centerX(), cy = m.centerY();
  r.objs = {
      prop("nebbia").at(cx, cy - 40).grp(2).extra("cloudsCount", 20),
      prop("lucciole").at(cx, cy).grp(3).scale(2),
      prop("cariddiPioggia").at(cx / 2, cy / 2).grp(4),
      prop("sea").at(cx, cy + 75).grp(1).h(50).extra("fileName", "lib/img/oggetti/onde2.png"),
      prop("onde").at(cx, cy + 60).grp(1),
  };
  // Counting starts after the props already in the list, here at 5, so the total stays 60 if props
  // are added or removed. The images share 12 file names and cycle through the four groups.
  for (int i = static_cast<int>(r.objs.size()); i < 60; ++i)
    r.objs.push_back(img("lib/img/scenes/bench/obj" + std::to_string(i % 12) + ".png")
                         .at(20.f * i, 60 + 2.f * i)
                         .grp(1 + i % 4)
                         .id("o" + std::to_string(i)));
}

struct BenchPropsGame {
  vgtest::TempDir data;
  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<vg::Game> game;
  // Stays null without a window, so only code that built the game with a window may use it.
  eng::GlRenderer* gl = nullptr;

  // Without a window the engine's null backends draw nothing.
  explicit BenchPropsGame(bool window) {
    if (window) {
      auto w = vgtest::windowEngine(vgtest::openWindow(1280, 640, false), vgtest::headlessConfig(data.path));
      engine = std::move(w.engine);
      gl = w.gl;
    } else {
      engine = std::make_unique<eng::Engine>(vgtest::headlessConfig(data.path));
    }
    game = std::make_unique<vg::Game>(*engine, vg::GameOptions{});
    game->rooms.add(vg::RoomRegistry::modulePath(kBenchPropsRoom), benchPropsFill);
    game->navigator.setup("ep1");
    game->gameProgress.prepareFile("ep1");
    game->gameProgress.newGame();
    // The saved scene index and the pending room name must both point at the harbour before the
    // scene is opened.
    game->gameProgress.progress["currentSceneIdx"] = 16;
    game->baseScene.pendingRoom = kBenchPropsRoom;
    engine->scenes.gotoScene(vg::kGameSceneName);
    engine->runFor(2000);  // every prop under way
  }
  ~BenchPropsGame() {
    // The scene goes while the game still exists, and the game before the engine it holds a
    // reference to.
    engine->scenes.removeScene(vg::kGameSceneName);
    game.reset();
    engine.reset();
  }
};

void PropRoomFrame(benchmark::State& state) {
  BenchPropsGame b(false);
  for (auto _ : state) b.engine->frame();
  state.counters["tweens"] = double(b.engine->transitions.live());
  state.counters["timers"] = double(b.engine->timers.live());
}
BENCHMARK(PropRoomFrame)->Unit(benchmark::kMicrosecond);

void PropRoomDraw(benchmark::State& state) {
  std::unique_ptr<BenchPropsGame> b;
  try {
    // Opening the window may throw. The pointer lets construction sit inside the try while the
    // object lives on for the loop; on failure the benchmark is reported as skipped.
    b = std::make_unique<BenchPropsGame>(true);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  for (auto _ : state) {
    b->engine->frame();
    // Waits until the drawing is done, so the time covers rendering and not just the issuing of
    // commands.
    glFinish();
  }
  state.counters["drawCalls"] = b->gl->drawCalls();
}
BENCHMARK(PropRoomDraw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
