// Adventure costs headless: one scene step over a room of 60 hotspots and 6 characters, and
// putting one line up on the conversation board (labels laid out, nothing new to render).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/runtime/personaggi.hpp"
#include "support/room_game.hpp"
#include "support/test_game.hpp"

namespace {

// Every benchmark here builds its own BenchAdventure, whose constructor registers
// benchAdventureFill under this room's module path, starts the game at the harbour, loads the
// English texts and only then opens the scene. The timed loops call sceneStep.step or
// lineDriver.updateConversation directly and run no engine frames, so the figures leave out
// drawing and the rest of the frame.
constexpr const char* kBenchAdventureRoom = "1_tarnholm.citta.porto";

void benchAdventureFill(vg::RoomDecl& r, vg::Room&) {
  using namespace vg::rows;
  r.cameraSettings = vgtest::stillCamera(1200);
  for (int i = 0; i < 60; ++i) {
    vg::OnView v;
    v.descr = 99100;
    // Rows 0, 10, 20, 30, 40 and 50 carry a hideFor naming the first NPC below, so that id must
    // stay "Oste" in both places.
    if (i % 10 == 0) v.hideFor = {"Oste"};
    r.objs.push_back(
        invisibleItem(40).at(-400.f + 20.f * i, 180).grp(1).id("h" + std::to_string(i)).onView(v));
  }
  r.squad = std::vector<std::string>{vg::kRedoz};
  r.squadY = 180;
  std::vector<vg::CharacterPlacement> npcs;
  // Five NPCs at x from -300 to 300, which with the one squad member make the six characters.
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
  vgtest::TestGame t;
  std::vector<std::string> errors;
  vg::Game& game = t.game;
  BenchAdventure() {
    game.rooms.add(vg::RoomRegistry::modulePath(kBenchAdventureRoom), benchAdventureFill);
    vgtest::startEp1AtHarbour(t, errors);
    game.txtMng.loadLang("EN");
    t.engine.scenes.gotoScene(vg::kGameSceneName);
    t.engine.runFor(200);
  }
  // Runs before the members are destroyed, so the scene goes while the game and engine still
  // exist.
  ~BenchAdventure() { t.engine.scenes.removeScene(vg::kGameSceneName); }
};

void BM_SceneStep60Hotspots6Characters(benchmark::State& state) {
  BenchAdventure b;
  auto room = b.game.baseSceneHelper.room();
  // At x = 0 the character stands exactly on hotspot h20 (-400 + 20 * 20) and on the NPC with i =
  // 2.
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
    // The low bit of i alternates 99101 and 99102, so each pass puts up a different line from the
    // one before.
    lines.updateConversation(99101 + (i++ & 1));
    b.game.gameProgress.conversations.clear();
  }
}
BENCHMARK(BM_PutLineOnBoard)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
