// The cave and its pyramid puzzle played headless from saved games: the onion ring in the slot,
// the totems turned through their close-ups by keys, the button's test failing and passing, the
// loot, and what an unsolved or solved cave looks like on the next visit.
// Room file: grotta_dentro.cpp.
#include <gtest/gtest.h>

#include <array>

#include "game/runtime/props/puzzle_pieces.hpp"
#include "support/room_run.hpp"

namespace {

using vgtest::RoomRun;

constexpr int kCaveMouth = 6, kCave = 7;
using Turns = std::array<int, 3>;  // top, middle, bottom
// From the starting faces (1, 3, 2) to the right ones.
constexpr std::array<Turns, 4> kSolution = {Turns{1, 2, 0}, Turns{1, 2, 0}, Turns{2, 0, 1}, Turns{1, 2, 0}};

// The cave mouth was seen before, so coming back through it plays nothing.
eng::Json ringPlaced(eng::Json more = eng::Json::object()) {
  eng::Json f = {{"interactiveObjects", {{"7#bottone2", 1}}}, {"sceneVars", {{"6#st", 1}}}};
  for (auto it = more.begin(); it != more.end(); ++it) f[it.key()] = it.value();
  return f;
}

std::array<int, 3> faces(RoomRun& g, int totem) {
  auto* p = vg::piramide(g.obj("p" + std::to_string(totem)));
  std::array<int, 3> f{};
  for (std::size_t k = 0; k < 3 && p; ++k) f[k] = vg::fetta(p->fetteGrps[k])->currentFaccia;
  return f;
}

// Opens the totem's close-up, turns each slice by keys, and leaves by the exit label.
void turnTotem(RoomRun& g, int totem, const Turns& turns) {
  g.actOn("a" + std::to_string(totem));
  g.run({"wait 200"});
  for (int n : turns) {
    g.run({"press s 50", "wait 100"});
    for (int k = 0; k < n; ++k) g.run({"press e 50", "wait 1100"});
  }
  g.run({"press s 50", "wait 100", "press e 50", "wait 700"});
}

bool lit(RoomRun& g, int totem) { return g.obj("l" + std::to_string(totem))->isVisible; }

TEST(GrottaDentro, TheSlotTakesOnlyTheRingAndThenShowsTheButton) {
  RoomRun g(vgtest::Save(kCave, kCaveMouth).with({{"allItems", {{"anelloCipolla", 1}}}}), vgtest::atNoon());
  g.untilInput();
  g.standAt("bottone");
  EXPECT_EQ(g.state()["hotspot"], "bottone2");  // no button before the ring
  g.give("conchiglia");
  g.useOn("conchiglia", "bottone2");
  g.skipLine(102549);
  g.untilInput();
  EXPECT_TRUE(g.holds("anelloCipolla"));

  g.useOn("anelloCipolla", "bottone2");
  g.run({"wait 700"});
  EXPECT_FALSE(g.holds("anelloCipolla"));
  EXPECT_EQ(g.objectState(kCave, "bottone2"), 1);
  EXPECT_EQ(g.sceneVar(kCave, "bottone2"), 1);
  EXPECT_EQ(g.obj("bottone2")->alpha, 1);
  g.untilInput();
  g.standAt("bottone");
  EXPECT_EQ(g.state()["hotspot"], "bottone");
}

struct TestCase {
  const char* name;
  int rightTotems;  // solved from the first one on before the press
};

class CaveButton : public ::testing::TestWithParam<TestCase> {};

TEST_P(CaveButton, LightsTheRightTotemsUpToTheFirstWrongOne) {
  const auto c = GetParam();
  RoomRun g(vgtest::Save(kCave, kCaveMouth).with(ringPlaced()), vgtest::atNoon());
  g.untilInput();
  for (int i = 1; i <= c.rightTotems; ++i) turnTotem(g, i, kSolution[static_cast<std::size_t>(i - 1)]);
  g.untilInput();
  g.actOn("bottone");
  g.run({"wait-until cinematic true 3000", "wait 1100"});
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(lit(g, i), i <= c.rightTotems) << i;
  EXPECT_TRUE(g.obj("f0")->isVisible);
  // The camera shows the first wrong totem, or the last one.
  g.run({"wait 2200"});
  const int shown = c.rightTotems < 4 ? c.rightTotems + 1 : 4;
  const float cx = g.engine->display.metrics.centerX();
  EXPECT_NEAR(g.state()["camera"].get<double>(), cx - g.obj("a" + std::to_string(shown))->x, 5);
  auto s = g.untilInput(2000);
  const bool solved = c.rightTotems == 4;
  EXPECT_EQ(g.objectState(kCave, "bottone"), solved ? 1 : 0);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(lit(g, i), solved) << i;
  EXPECT_EQ(g.obj("l0")->isVisible, solved);
  EXPECT_EQ(g.obj("ombra")->isVisible, !solved);
  EXPECT_EQ(g.obj("f0")->isVisible, solved);
  if (solved) {
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(g.objectState(kCave, "a" + std::to_string(i)), 1);
  }
  // The faces stay as turned: only what is wrong needs turning again.
  if (c.rightTotems == 2) {
    EXPECT_EQ(faces(g, 1), (std::array<int, 3>{2, 2, 2}));
  }
  EXPECT_TRUE(g.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Faces, CaveButton,
                         ::testing::Values(TestCase{"StartingFaces", 0}, TestCase{"TwoRight", 2},
                                           TestCase{"AllRight", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GrottaDentro, ATotemAgreeingOnAnotherFaceFails) {
  RoomRun g(vgtest::Save(kCave, kCaveMouth).with(ringPlaced()), vgtest::atNoon());
  g.untilInput();
  turnTotem(g, 1, Turns{0, 1, 2});  // all three on face 1
  EXPECT_EQ(faces(g, 1), (std::array<int, 3>{1, 1, 1}));
  g.untilInput();
  g.actOn("bottone");
  g.run({"wait 1500"});
  EXPECT_FALSE(lit(g, 1));
}

TEST(GrottaDentro, CloseUpKeysGoDownTheSlicesToTheExitAndWrap) {
  RoomRun g(vgtest::Save(kCave, kCaveMouth), vgtest::atNoon());
  g.untilInput();
  g.actOn("a1");
  auto s = g.run({"wait 200"});
  EXPECT_TRUE(g.obj("p1")->isVisible);
  EXPECT_EQ(s["keySlot"], true);
  EXPECT_EQ(faces(g, 1), (std::array<int, 3>{1, 3, 2}));  // the opening press turned nothing
  // Down from nothing: the top slice; two presses 300 ms apart turn it once.
  g.run({"press s 50", "wait 100", "press e 50", "wait 300", "press e 50", "wait 1100"});
  EXPECT_EQ(faces(g, 1), (std::array<int, 3>{2, 3, 2}));
  g.run({"press s 50", "wait 100", "press e 50", "wait 1100"});
  EXPECT_EQ(faces(g, 1), (std::array<int, 3>{2, 1, 2}));
  g.run({"press s 50", "wait 100", "press e 50", "wait 1100"});
  EXPECT_EQ(faces(g, 1), (std::array<int, 3>{2, 1, 3}));
  // Then the exit label, which closes the close-up.
  s = g.run({"press s 50", "wait 100", "press e 50", "wait 100"});
  EXPECT_FALSE(g.obj("p1")->isVisible);
  EXPECT_EQ(s["keySlot"], false);
  s = g.untilInput(1000);
  EXPECT_EQ(s["cinematic"], false);

  // Five steps down from nothing wrap round to the top slice; the faces stayed as turned.
  g.actOn("a1");
  g.run({"wait 200"});
  for (int k = 0; k < 5; ++k) g.run({"press s 50", "wait 100"});
  g.run({"press e 50", "wait 1100"});
  EXPECT_EQ(faces(g, 1), (std::array<int, 3>{3, 1, 3}));
}

TEST(GrottaDentro, LeavingUnsolvedPutsEverySliceBack) {
  RoomRun g(vgtest::Save(kCave, kCaveMouth).with(ringPlaced()), vgtest::atNoon());
  g.untilInput();
  turnTotem(g, 2, kSolution[1]);
  EXPECT_EQ(faces(g, 2), (std::array<int, 3>{2, 2, 2}));
  g.untilInput();
  g.leaveBy("limitL");
  g.untilInput();
  ASSERT_EQ(g.state()["sceneIdx"], kCaveMouth);
  g.leaveBy("grotta");
  g.run({"wait 1000"});
  g.untilInput();
  ASSERT_EQ(g.state()["sceneIdx"], kCave);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(faces(g, i), (std::array<int, 3>{1, 3, 2})) << i;
}

TEST(GrottaDentro, TheLootWaitsForTheTotemsAndComesWithItsRecordInOneStep) {
  eng::Json solved = ringPlaced(
      {{"interactiveObjects",
        {{"7#bottone2", 1}, {"7#bottone", 1}, {"7#a1", 1}, {"7#a2", 1}, {"7#a3", 1}, {"7#a4", 1}}}});
  {
    RoomRun g(vgtest::Save(kCave, kCaveMouth).with(ringPlaced()), vgtest::atNoon());
    g.untilInput();
    g.actOn("bottino");
    g.skipLine(102542);
    g.untilInput();
    EXPECT_FALSE(g.holds("cipolle"));
    EXPECT_EQ(g.objectState(kCave, "bottino"), 0);
  }
  RoomRun g(vgtest::Save(kCave, kCaveMouth).with(solved), vgtest::atNoon());
  g.untilInput();
  auto s = g.actOn("bottino");
  s = g.run({"wait-until line.id 102543 1000"});
  // A save taken while the line shows holds the onions with the spent loot.
  ASSERT_TRUE(g.game->gameProgress.save());
  auto saved = g.saved();
  EXPECT_EQ(saved["allItems"]["cipolle"], 1);
  EXPECT_EQ(saved["interactiveObjects"]["7#bottino"], 1);
  EXPECT_EQ(saved["sceneVars"]["7#st"], 2);
  EXPECT_EQ(saved["cipollePrese"], 1);
  g.skipLine(102543);
  g.untilInput();
  EXPECT_EQ(g.obj("bottino")->alpha, 0);

  // The next visit: the loot is gone and the cave stays lit.
  g.leaveBy("limitL");
  g.untilInput();
  g.leaveBy("grotta");
  g.run({"wait 1000"});
  s = g.untilInput();
  ASSERT_EQ(s["sceneIdx"], kCave);
  EXPECT_EQ(g.obj("bottino")->alpha, 0);
  g.standAt("bottino");
  EXPECT_NE(g.state()["hotspot"], "bottino");
  g.run({"wait 1100"});
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(lit(g, i)) << i;
  EXPECT_FALSE(g.obj("ombra")->isVisible);
  g.standAt("a1");
  EXPECT_EQ(g.state()["hotspot"], nullptr);
  EXPECT_EQ(g.game->inventory.howManyInInventory("cipolle"), 1);
  EXPECT_TRUE(g.errors.empty());
}

}  // namespace
