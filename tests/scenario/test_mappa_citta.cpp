// The town map, reached from the signpost of a test room of a saved game after dinner, and every
// area chosen from it by key and by touch.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/foundation/smart_sprite.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room_registry.hpp"
#include "support/room_game.hpp"
#include "support/room_run.hpp"

namespace {

// Drives the town map through text commands such as "press d" or "tap x y", and checks the JSON
// state that comes back after them. A table of areas ties a marker on the map to the keys that
// select it and the room it leads to; the tests and the room setup both read it. The fixture holds
// one running game, which has to exist before its helpers are called. Simulated waits are in
// milliseconds and are chosen to fall on either side of the one-second fade that follows a choice.
constexpr const char* kMap = "1_tarnholm.citta.mappaCitta";
constexpr int kMapIdx = 106;
constexpr int kSignpostIdx = 16;

struct Area {
  const char* marker;
  const char* key;
  const char* arrival;
  int idx;
  const char* keys;  // the key presses that select it from no selection
};
// Row order matters: one test picks rows 0 and 3 by index, and another uses the following row as
// the earlier selection. The keys count up from nothing selected: "d" gives bosco, a second "d"
// villaggioNord, a third faro.
const Area kAreas[] = {
    {"b1", "bosco", "citta.relittoDentro", 2, "d"}, {"b6", "villaggioNord", "citta.viaVecchia", 27, "s"},
    {"b2", "faro", "citta.spiaggia2", 14, "d d d"}, {"b5", "locanda", "citta.locandaFuori", 22, "d d d d"},
    {"b3", "porto", "citta.porto", 16, "w"},        {"b4", "villaggioSud", "citta.viaPalazzi", 19, "a"},
};

// The harbour holds the signpost; the other arrival rooms are bare.
void addRooms(vg::Game& g) {
  for (const auto& a : kAreas)
    g.rooms.addRoom(std::string("1_tarnholm.") + a.arrival, [](vg::RoomDecl& d, vg::Room& room) {
      using namespace vg::rows;
      d.cameraSettings = vgtest::stillCamera();
      d.squad = std::vector<std::string>{vg::kRedoz};
      d.squadY = 180;
      d.entrance = vg::Entrance::WalkIn;
      // One lambda serves all six rooms, so the module name decides which of them gets the
      // signpost.
      if (room.moduleName.ends_with("citta.porto"))
        d.objs = {
            prop("mappaCitta").at(room.game.engine.display.metrics.centerX() + 60, 150).grp(1).id("mappa")};
    });
}

// Owns the game under test; the pointer is null until start() or the test itself fills it.
struct TownMap : ::testing::Test {
  std::unique_ptr<vgtest::RoomRun> run;

  // Replaces any earlier run with a new game from the given save fields. After dinner is forced,
  // while the scene is the map unless the caller names another, as the signpost test does.
  eng::Json start(eng::Json fields) {
    fields["cenato"] = true;
    if (!fields.contains("currentSceneIdx")) fields["currentSceneIdx"] = kMapIdx;
    run = std::make_unique<vgtest::RoomRun>(vgtest::Save(fields).onNewGame(),
                                            vgtest::RunOptions().withRooms(addRooms));
    return run->run({"wait 1500"});
  }
  // Compares the room itself before and after, not the scene index: going from the map to the map
  // keeps the index at 106, and only a new room shows that the change happened.
  eng::Json goTo(int idx) {
    auto before = run->game->baseSceneHelper.room();
    EXPECT_TRUE(run->game->roomChange.goToNextScene(idx));
    auto s = run->run({"wait 1200"});
    EXPECT_NE(run->game->baseSceneHelper.room(), before);
    return s;
  }
  // Also works with the map already open, which clears the selection between cases.
  eng::Json reopenMap() { return goTo(kMapIdx); }
  // Needs the map to be the current room, since the object is dereferenced without a check.
  vg::SmartSprite& marker(const char* id) { return *run->room().obj(id)->as<vg::SmartSprite>(); }
  // The markers whose lit sequence plays.
  std::vector<std::string> lit() {
    std::vector<std::string> out;
    // A marker counts as lit when its sequence is its key plus "On", such as "boscoOn". The result
    // follows table order, not the order of selection.
    for (const auto& a : kAreas)
      if (marker(a.marker).currSeq() == std::string(a.key) + "On") out.push_back(a.key);
    return out;
  }
  void pressKeys(const std::string& keys) {
    // Spaces only separate the keys, so "d s" becomes two runs, "press d" and then "press s".
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (keys[i] != ' ') run->run({std::string("press ") + keys[i]});
  }
  // The position is read when the string is built, not when the tap is played; dy shifts the tap
  // from the marker's own y.
  std::string tapAt(const char* id, float dy) {
    auto m = run->room().obj(id);
    return "tap " + std::to_string(m->absX()) + " " + std::to_string(m->absY() + dy);
  }
};

TEST_F(TownMap, ItOpensOnItsPromptWithNothingSelected) {
  auto s = start({});
  ASSERT_EQ(s["room"], kMap);
  EXPECT_EQ(s["line"]["id"], 8110);
  EXPECT_EQ(s["cinematic"], true);
  EXPECT_EQ(s["player"], nullptr);
  EXPECT_EQ(s["keySlot"], true);
  EXPECT_TRUE(lit().empty());
  // The 2100 is the longest wait allowed, on top of the 1500 already spent in start().
  s = run->run({"wait-until line null 2100"});
  EXPECT_EQ(s["line"], nullptr) << "the prompt goes after two seconds without a tap";
  EXPECT_EQ(s["cinematic"], true);
}

TEST_F(TownMap, TheKeysMoveOverTheTwoColumns) {
  struct Case {
    const char* keys;
    const char* lit;
  } cases[] = {
      {"d", "bosco"},           {"a", "villaggioSud"},    {"s", "villaggioNord"},
      {"w", "porto"},           {"w s", "bosco"},          // harbour down wraps to the woods
      {"a s", "villaggioNord"}, {"d d", "villaggioNord"},  // right moves one entry
      {"d s", "faro"},          {"d w", "porto"},
  };
  start({});
  for (const auto& c : cases) {
    reopenMap();
    pressKeys(c.keys);
    // Comparing the whole list also proves that the marker passed on the way went out: "d d" must
    // leave villaggioNord alone, without bosco.
    EXPECT_EQ(lit(), std::vector<std::string>{c.lit}) << c.keys;
  }
}

TEST_F(TownMap, EveryAreaByKeyAndByTouchLeadsToItsRoom) {
  enum class How { key, label, touchArea };
  start({});
  for (int i = 0; i < 6; ++i)
    for (How how : {How::key, How::label, How::touchArea}) {
      const Area& a = kAreas[i];
      const std::string what = std::string(a.key) + (how == How::key     ? " by key"
                                                     : how == How::label ? " by label"
                                                                         : " by touch area");
      auto s = reopenMap();
      ASSERT_EQ(s["room"], kMap) << what;
      if (how == How::key) {
        pressKeys(a.keys);
        run->run({"press e"});
      } else {
        // From the selection of the next area, or none for the touch area.
        if (how == How::label) pressKeys(kAreas[(i + 1) % 6].keys);
        // The offset picks the target: -5 hits the label, -30 the touch area.
        run->run({tapAt(a.marker, how == How::label ? -5 : -30)});
      }
      const auto on = lit();
      // Asks only that the chosen marker is among the lit ones, so another may still be lit.
      EXPECT_NE(std::find(on.begin(), on.end(), a.key), on.end()) << what;
      // Samples at 500 and then 1200 after the choice, once before the fade ends and once after
      // it.
      s = run->run({"wait 500"});
      EXPECT_EQ(s["room"], kMap) << what << ": the fade takes a second";
      s = run->run({"wait 700"});
      EXPECT_EQ(s["room"], std::string("1_tarnholm.") + a.arrival) << what;
      EXPECT_EQ(s["sceneIdx"], a.idx) << what;
      EXPECT_EQ(run->game->gameProgress.prevSceneIdx(), kMapIdx) << what;
      EXPECT_EQ(run->saved()["currentSceneIdx"], a.idx) << what;
    }
}

TEST_F(TownMap, TheSignpostSpeaksByTheWrongItemCountThenLeadsToTheMap) {
  struct Case {
    eng::Json wrong;
    std::vector<int> lines;
  } cases[] = {
      {nullptr, {8101, 8102, 8103, 8104, 8105, 8106, 8107, 8109}},
      {9, {8101, 8102, 8103, 8104, 8105, 8106, 8107, 8109}},
      {10, {8101, 8102, 8103, 8104, 8105, 8106, 8107, 8108}},
  };
  for (const auto& c : cases) {
    eng::Json f = {{"currentSceneIdx", kSignpostIdx}};
    // The null case leaves the field out of the save, which must read like 9; the last line
    // changes from 8109 to 8108 at 10.
    if (!c.wrong.is_null()) f["wrongItemsCount"] = c.wrong;
    auto s = start(f);
    ASSERT_EQ(s["room"], "1_tarnholm.citta.porto");
    s = run->run({"wait 3000"});
    ASSERT_EQ(s["input"], true);
    // Puts the character right at the signpost instead of walking there; two frames then pass
    // before the key is pressed.
    run->room().currentCharacter->x = run->room().obj("mappa")->x;
    s = run->run({"frames 2", "press e", "wait 300"});
    std::vector<int> said;
    // Stops when the map opens, or after 20 presses so that a stuck dialogue fails instead of
    // hanging. A line still showing at the next sample is recorded once.
    for (int n = 0; n < 20 && s["room"] != kMap; ++n) {
      if (s["line"].is_object() && (said.empty() || said.back() != s["line"]["id"]))
        said.push_back(s["line"]["id"]);
      s = run->run({"press space", "wait 400"});
    }
    EXPECT_EQ(said, c.lines) << c.wrong;
    EXPECT_EQ(s["room"], kMap) << c.wrong;
  }
  // A later use goes to the map at once.
  auto s = goTo(kSignpostIdx);
  s = run->run({"wait 2000"});
  run->room().currentCharacter->x = run->room().obj("mappa")->x;
  s = run->run({"frames 2", "press e", "wait 300"});
  EXPECT_EQ(s["room"], kMap);
}

TEST_F(TownMap, ALaterTapDuringTheFadeWinsAndRestartsIt) {
  start({});
  const Area& first = kAreas[0];
  const Area& last = kAreas[3];
  // At the check, 1300 have passed since the first tap but only 700 since the second, so the map
  // is still up only if the fade restarted. The 500 that follow bring the second to 1200.
  run->run({tapAt(first.marker, -30), "wait 600", tapAt(last.marker, -30), "wait 700"});
  EXPECT_EQ(run->run({})["room"], kMap) << "the fade starts again with the later choice";
  auto s = run->run({"wait 500"});
  EXPECT_EQ(s["room"], std::string("1_tarnholm.") + last.arrival);
  // The keys are off once a choice is made.
  start({});
  // Were the keys still live, "s" and "e" would choose villaggioNord in place of the tapped area.
  run->run({tapAt(first.marker, -30), "press s", "press e", "wait 1300"});
  EXPECT_EQ(run->run({})["room"], std::string("1_tarnholm.") + first.arrival);
}

// An area whose room this build lacks: the choice is refused and the map is back, keys and all.
TEST_F(TownMap, AnAreaWithoutARoomGivesTheMapBack) {
  const Area* missing = &kAreas[0];
  // Built here instead of through start(), which would register a room for this area.
  run = std::make_unique<vgtest::RoomRun>(
      vgtest::Save(eng::Json{{"cenato", true}, {"currentSceneIdx", kMapIdx}}).onNewGame(),
      vgtest::RunOptions().without(std::string("1_tarnholm.") + missing->arrival));
  run->run({"wait 1500"});
  pressKeys(missing->keys);
  // Waits past the full fade, so the refusal has happened by the time the state is read.
  auto s = run->run({"press e", "wait 1500"});
  EXPECT_EQ(s["room"], kMap);
  EXPECT_TRUE(
      run->game->console.saw("scene index " + std::to_string(missing->idx) + " has no room in this build"));
  EXPECT_FLOAT_EQ(run->game->animations.fader()->alpha, 0) << "the fade is undone";
  EXPECT_EQ(s["cinematic"], true);
  // The keys move the selection again, and another area can be chosen: the harbour is built.
  const auto before = lit();
  run->run({"press d"});
  EXPECT_NE(lit(), before);
  s = run->run({tapAt("b3", -30), "wait 1200"});
  EXPECT_EQ(s["room"], "1_tarnholm.citta.porto");
}

}  // namespace
