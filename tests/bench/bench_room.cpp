// Room costs headless: building and tearing down a room of 60 object rows on 13 layers, and
// 1,000 room changes in a row, which must leave the live objects, timers, transitions and
// listeners where they were.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/engine.hpp"
#include "game/game.hpp"

namespace {

// Registers the same synthetic room under two module paths, so that a change between them compares
// like with like. BenchGame prepares a temporary data directory, an engine and a game at scene
// index 16, but leaves opening the scene to the benchmarks. One of them opens and drops the scene
// over and over; the other alternates between the two rooms and publishes counts of live things
// before and after, for the reader to compare, since nothing here checks them.
constexpr const char* kBenchRoomA = "1_tarnholm.citta.porto";      // 16
constexpr const char* kBenchRoomB = "1_tarnholm.citta.viaWanted";  // 17

eng::EngineConfig benchRoomConfig(const std::filesystem::path& data) {
  eng::EngineConfig c;
  c.headless = true;
  c.virtualClock = true;
  c.dataDir = data.string();
  // Joined by literal concatenation, so VG_SOURCE_DIR has to be defined as a quoted string.
  c.resourceDir = VG_SOURCE_DIR "/resources";
  c.clockEpoch = 1767225600;
  return c;
}

// 60 rows on 13 layers: images, rectangles, circles, labels, hotspots and a sprite.
void benchFill(vg::RoomDecl& r, vg::Room& room) {
  using namespace vg::rows;
  vg::CameraSettings cs;
  cs.parallaxW = 1200;
  cs.charactersGrp = 7;
  cs.noTremolio = true;
  // Speeds run from 0 to 1.2, one for each layer; rows use layers 1 to 13, so this count and the
  // 13 in the layer formula must change together.
  for (int i = 0; i < 13; ++i) cs.layersSpeed.push_back(0.1f * i);
  r.cameraSettings = cs;
  for (int i = 0; i < 60; ++i) {
    const int layer = 1 + i % 13;
    const float x = 20.f * i, y = 100;
    vg::ObjDef d;
    // Ten rows of each kind. Kinds repeat every 6 rows and layers every 13, so a pairing would
    // recur only after 78 rows and all 60 here are different.
    switch (i % 6) {
      case 0:
        d = img("lib/img/scenes/bench/obj" + std::to_string(i) + ".png").at(x, y).grp(layer);
        break;
      case 1:
        d = rect(30, 20).at(x, y).grp(layer).color(0.5f, 0.4f, 0.3f);
        break;
      case 2:
        d = circle(8).at(x, y).grp(layer).alpha(0.5f);
        break;
      case 3:
        d = label("#" + std::to_string(i)).at(x, y).grp(layer).size(8);
        break;
      case 4:
        d = invisibleItem(40).at(x, y).grp(layer);
        break;
      default:
        d = sprite("chrRedoz.png", "stay").at(x, y).grp(layer);
        break;
    }
    // Set after the switch, because each case assigns the whole of d and would wipe an earlier id.
    d.id = "o" + std::to_string(i);
    vg::OnView v;
    v.descr = 100 + i;
    d.onView = v;
    r.objs.push_back(std::move(d));
  }
  // Looks up the rectangle from row 1 by its id. The callback holds room by reference, so it must
  // not run after the room is gone.
  r.onSceneReady = [&room] {
    if (auto o = room.obj("o1")) room.creaHotspot(o, vg::OnView{});
  };
}

struct BenchGame {
  std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("vg-bench-room-" + std::to_string(std::random_device{}()));
  // The comma expression creates the directory before the engine is constructed with it. It relies
  // on data being declared above engine, as game relies on engine.
  eng::Engine engine{(std::filesystem::create_directories(data), benchRoomConfig(data))};
  vg::Game game{engine, vg::GameOptions{}};
  BenchGame() {
    game.rooms.add(vg::RoomRegistry::modulePath(kBenchRoomA), benchFill);
    game.rooms.add(vg::RoomRegistry::modulePath(kBenchRoomB), benchFill);
    game.navigator.setup("ep1");
    game.gameProgress.prepareFile("ep1");
    game.gameProgress.newGame();
    game.gameProgress.progress["currentSceneIdx"] = 16;
  }
  ~BenchGame() {
    engine.scenes.removeScene(vg::kGameSceneName);
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
};

// Counts the object itself and everything below it, so an empty group counts as 1.
std::size_t benchCountTree(const eng::DisplayObject& o) {
  std::size_t n = 1;
  if (o.isGroup())
    for (const auto& c : static_cast<const eng::Group&>(o).children()) n += benchCountTree(*c);
  return n;
}

void BM_RoomBuildAndTeardown(benchmark::State& state) {
  BenchGame b;
  for (auto _ : state) {
    // No frames run between these calls, so only the work done directly inside them is timed.
    b.engine.scenes.gotoScene(vg::kGameSceneName);
    b.engine.scenes.removeScene(vg::kGameSceneName);
    b.engine.scenes.dropRemoved();
  }
}
BENCHMARK(BM_RoomBuildAndTeardown)->Unit(benchmark::kMillisecond);

void BM_ThousandRoomChanges(benchmark::State& state) {
  for (auto _ : state) {
    // Built inside the timed loop, so the reported time includes setting up and destroying the
    // game as well as the changes.
    BenchGame b;
    auto& e = b.engine;
    e.scenes.gotoScene(vg::kGameSceneName);
    e.runFor(50);
    auto sample = [&](const char* when) {
      state.counters[std::string(when) + "_objects"] = double(benchCountTree(e.display.stage()));
      state.counters[std::string(when) + "_timers"] = double(e.timers.live());
      state.counters[std::string(when) + "_tweens"] = double(e.transitions.live());
      state.counters[std::string(when) + "_frameListeners"] = double(e.events.enterFrame.size());
      state.counters[std::string(when) + "_keyListeners"] = double(e.events.key.size());
      state.counters[std::string(when) + "_sprites"] = double(e.display.liveSprites());
    };
    sample("first");
    for (int i = 0; i < 1000; ++i) {
      // Goes to 17 from 16 and otherwise back to 16. An even number of changes therefore ends in
      // the room it began in, and the "first" and "last" samples describe the same room.
      b.game.roomChange.goToNextScene(b.game.gameProgress.currentSceneIdx() == 16 ? 17 : 16);
      e.runFor(50);
    }
    sample("last");
  }
}
BENCHMARK(BM_ThousandRoomChanges)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
