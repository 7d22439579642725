// Adventure costs headless: one scene step over a room of 60 hotspots and 6 characters, and
// putting one line up on the conversation board (labels laid out, nothing new to render).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/engine.hpp"
#include "game/game.hpp"

namespace {

constexpr const char* kBenchAdventureRoom = "1_tarnholm.citta.porto";

void benchAdventureFill(vg::RoomDecl& r, vg::Room&) {
  using namespace vg::rows;
  vg::CameraSettings cs;
  cs.parallaxW = 1200;
  cs.charactersGrp = 1;
  cs.noTremolio = true;
  cs.layersSpeed = {1};
  r.cameraSettings = cs;
  for (int i = 0; i < 60; ++i) {
    vg::OnView v;
    v.descr = 99100;
    if (i % 10 == 0) v.hideFor = {"Oste"};
    r.objs.push_back(
        invisibleItem(40).at(-400.f + 20.f * i, 180).grp(1).id("h" + std::to_string(i)).onView(v));
  }
  r.squad = std::vector<std::string>{"Redoz"};
  r.squadY = 180;
  std::vector<vg::CharacterPlacement> npcs;
  for (int i = 0; i < 5; ++i) {
    vg::CharacterPlacement p;
    p.id = i == 0 ? "Oste" : "Marinaio" + std::to_string(i);
    p.fileName = "chrOste.png";
    p.x = -300.f + 150.f * i;
    p.y = 180;
    p.isNPC = true;
    npcs.push_back(p);
  }
  r.charactersDef = npcs;
}

struct BenchAdventure {
  std::filesystem::path data = std::filesystem::temp_directory_path() /
                               ("vg-bench-adventure-" + std::to_string(std::random_device{}()));
  eng::Engine engine{(std::filesystem::create_directories(data), [this] {
    eng::EngineConfig c;
    c.headless = true;
    c.virtualClock = true;
    c.dataDir = data.string();
    c.resourceDir = VG_SOURCE_DIR "/resources";
    c.clockEpoch = 1767225600;
    return c;
  }())};
  vg::Game game{engine, vg::GameOptions{}};
  BenchAdventure() {
    game.rooms.add(vg::RoomRegistry::modulePath(kBenchAdventureRoom), benchAdventureFill);
    game.navigator.setup("ep1");
    game.gameProgress.prepareFile("ep1");
    game.gameProgress.newGame();
    game.gameProgress.progress["currentSceneIdx"] = 16;
    game.txtMng.loadLang("EN");
    engine.scenes.gotoScene(vg::kGameSceneName);
    engine.runFor(200);
  }
  ~BenchAdventure() {
    engine.scenes.removeScene(vg::kGameSceneName);
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
};

void BM_SceneStep60Hotspots6Characters(benchmark::State& state) {
  BenchAdventure b;
  auto room = b.game.baseSceneHelper.room();
  room->currentCharacter->x = 0;
  for (auto _ : state) b.game.sceneStep.step(*room);
  state.counters["hotspot"] = room->viewingItem ? 1 : 0;
}
BENCHMARK(BM_SceneStep60Hotspots6Characters)->Unit(benchmark::kMicrosecond);

void BM_PutLineOnBoard(benchmark::State& state) {
  BenchAdventure b;
  auto& lines = b.game.lineDriver;
  // Both texts measured once, so the loop relabels to known texts only.
  lines.updateConversation(99101);
  lines.updateConversation(99102);
  int i = 0;
  for (auto _ : state) {
    lines.updateConversation(99101 + (i++ & 1));
    b.game.gameProgress.conversations.clear();
  }
}
BENCHMARK(BM_PutLineOnBoard)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
