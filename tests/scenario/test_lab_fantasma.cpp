// The ghost maze's column street played headless: a guard catching Redoz in the open restarts the
// street (also when the guard's gesture never ends), a column hides him, and the ghost seen in the
// mirror sets off for the next column.
#include <gtest/gtest.h>

#include "support/room_run.hpp"

namespace {

struct ColumnStreet {
  vgtest::RoomRun r{vgtest::Save(41, 40).status(41)};
  ColumnStreet() {
    r.untilInput();
    EXPECT_EQ(r.state()["room"], "1_tarnholm.citta.labFantasma");  // the save's index opens the columns
  }
  // Redoz put at x (the characters layer's own) and left standing there.
  void standAtX(float x) {
    r.room().currentCharacter->x = x;
    r.run({"frames 2"});
  }
  float spotX(const char* id) { return r.obj(id)->x; }
};

TEST(LabFantasma, CaughtInTheOpenTheStreetStartsOver) {
  ColumnStreet t;
  auto& r = t.r;
  t.standAtX((t.spotX("colonna1") + t.spotX("colonna2")) / 2);
  r.run({"wait-until line.id 10512 30000"});
  r.untilNextRoom(41, 10000);
  EXPECT_EQ(r.saved()["currentSceneIdx"], 41);
  EXPECT_EQ(r.saved()["prevSceneIdx"], 41);
  r.untilInput();
  EXPECT_LT(r.playerX(), r.cx() - 600);  // walked in from the left edge again
}

// A gesture that never ends (one that loops, or the one already playing) no longer holds the
// capture for ever: the restart comes all the same.
TEST(LabFantasma, ACaptureWhoseGestureNeverEndsStillRestarts) {
  ColumnStreet t;
  auto& r = t.r;
  for (const char* id : {"Guardia", "Guardia2", "Guardia4", "Guardia5"}) {
    auto& g = r.room().npc(id);
    g.poses["attack"] = "walk";
    g.poses["punta"] = "walk";
  }
  t.standAtX((t.spotX("colonna1") + t.spotX("colonna2")) / 2);
  r.run({"wait-until line.id 10512 30000"});
  r.untilNextRoom(41, 5000);
}

TEST(LabFantasma, BehindAColumnTheGuardsWalkPast) {
  ColumnStreet t;
  auto& r = t.r;
  t.standAtX(t.spotX("colonna3"));
  const auto before = r.game->baseSceneHelper.room();
  r.run({"wait 15000"});
  EXPECT_EQ(r.game->baseSceneHelper.room(), before);
  EXPECT_TRUE(r.state()["line"].is_null());
  EXPECT_TRUE(r.redoz().isSafe);
}

TEST(LabFantasma, TheGhostSeenInTheMirrorLeadsToTheNextColumn) {
  ColumnStreet t;
  auto& r = t.r;
  const auto& ghost = r.room().characters.at("FantasmaMarinaio");
  t.standAtX(ghost->x - 25);
  auto* spot = vg::objExt(ghost);
  ASSERT_TRUE(spot);
  const auto particles = spot->effect.lock();
  ASSERT_TRUE(particles);
  r.run({"press f 50", "wait 300"});
  EXPECT_NEAR(ghost->x, r.cx() - 700, 1) << "sets off only after 500 ms";
  // The particles go along the whole way, not left behind where the ghost started.
  for (int ms : {1500, 6000}) {
    r.run("wait " + std::to_string(ms));
    EXPECT_FLOAT_EQ(particles->x, ghost->x) << ms;
  }
  EXPECT_NEAR(ghost->x, t.spotX("colonna1"), 1);
}

// The maze's streets move for as long as they last: the warm glows and the lamps' light breathe,
// and by the yarn's street the ship bobs.
TEST(LabFantasma, TheSceneryMovesUntilTheRoomGoes) {
  struct Case {
    int idx, prev;
    std::vector<std::pair<std::string, std::string>> loops;
  };
  const Case cases[] = {
      {41, 40, {{"luce1", "alpha"}, {"luce4", "alpha"}, {"lucilampioniBigL", "alpha"}}},
      {42, 41, {{"luce2", "alpha"}, {"lucilampioniBigR", "alpha"}}},
      {43, 42, {{"nave", "y"}, {"luce1", "alpha"}, {"lucilampioniBigL", "alpha"}}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.idx);
    vgtest::RoomRun r(vgtest::Save(k.idx, k.prev).status(k.idx).item("gomitolo"));
    r.game->util.isDebug = true;  // no guard ends the visit while the scenery is watched
    r.expectSceneryLoops(k.loops, k.idx);
  }
}

}  // namespace
