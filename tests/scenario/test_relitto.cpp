// The wreck played headless: the rocks stop Redoz on the left, the lizard keeps running, and the
// chain of exits between the cliff, the woods, the wreck and its inside walked both ways.
#include <gtest/gtest.h>

#include "game/foundation/util.hpp"
#include "support/room_run.hpp"

namespace {

constexpr const char* kCliff = "1_tarnholm.citta.scogliera";
constexpr const char* kWoods = "1_tarnholm.citta.bosco";
constexpr const char* kWreck = "1_tarnholm.citta.relitto";
constexpr const char* kInside = "1_tarnholm.citta.relittoDentro";

// The save puts Redoz in room 10, the wreck, coming from room 11, the woods. Holding the key for
// eight seconds has to outlast the walk, or the position check would pass without the rocks being
// reached.
TEST(Relitto, WalkingLeftStopsAtTheRocks) {
  vgtest::RoomRun r(vgtest::Save(10, 11).status(10, 1));
  r.untilInput();
  auto s = r.run({"key down a", "wait 8000", "key up a", "wait 300"});
  EXPECT_EQ(s["room"], kWreck);
  const auto rocks = r.obj("massi");
  // The limit lies a fifth of the way into the rocks' width, with 3 px of tolerance.
  EXPECT_GE(vg::getAbsoluteX(*r.room().currentCharacter), vg::getAbsoluteX(*rocks) + rocks->width / 5 - 3);
}

TEST(Relitto, TheLizardRunsUpAndDownWithARestBeforeEachRun) {
  vgtest::RoomRun r(vgtest::Save(10, 11).status(10, 1));
  const float cy = r.engine->display.metrics.centerY();
  auto lizard = r.obj("lucertola");
  // Taken before any time runs, so the first check proves a rest of at least four seconds.
  const float startY = lizard->y;
  r.run({"wait 4000"});
  EXPECT_FLOAT_EQ(lizard->y, startY);
  r.run({"wait 4000"});
  EXPECT_FLOAT_EQ(lizard->y, cy - 220);
  // 15.6 seconds in, the lizard is at the opposite end, 440 px lower.
  r.run({"wait 7600"});
  EXPECT_FLOAT_EQ(lizard->y, cy + 220);
}

TEST(Relitto, TheExitsChainTheCliffTheWoodsTheWreckAndItsInsideBothWays) {
  auto saved = vgtest::Save(12, 13);
  // Cliff, woods, wreck and inside, in that order; without status 1 the cliff would open with its
  // first-visit lines.
  for (int idx : {12, 11, 10, 2}) saved.status(idx, 1);
  vgtest::RoomRun r(saved);
  r.untilInput();
  ASSERT_EQ(r.state()["room"], kCliff);

  r.leaveBy("limitL", kWoods);
  r.untilInput();
  r.actOn("relitto");
  r.run({"wait-until room " + std::string(kWreck) + " 5000"});
  r.untilInput();
  // Same id as in the woods, but here it leads inside.
  r.actOn("relitto");
  r.run({"wait-until room " + std::string(kInside) + " 5000"});
  r.untilInput();

  r.leaveBy("limitL", kWreck);
  r.untilInput();
  r.leaveBy("limitR", kWoods);
  r.untilInput();
  r.leaveBy("limitL", kCliff);
  r.untilInput();
  // The save began with 13, so 11 shows the walk back updated it.
  EXPECT_EQ(r.progress()["prevSceneIdx"], 11);
}

}  // namespace
