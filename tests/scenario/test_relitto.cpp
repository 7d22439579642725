// The wreck played headless: the rocks stop Redoz on the left, the lizard keeps running, and the
// chain of exits between the cliff, the woods, the wreck and its inside walked both ways.
#include <gtest/gtest.h>

#include "game/foundation/util.hpp"
#include "support/ep1_run.hpp"

namespace {

constexpr const char* kCliff = "1_tarnholm.citta.scogliera";
constexpr const char* kWoods = "1_tarnholm.citta.bosco";
constexpr const char* kWreck = "1_tarnholm.citta.relitto";
constexpr const char* kInside = "1_tarnholm.citta.relittoDentro";

TEST(Relitto, WalkingLeftStopsAtTheRocks) {
  vgtest::Ep1Run r(vgtest::SavedGame(10, 11).status(10, 1));
  r.waitForInput();
  auto s = r.run({"key down a", "wait 8000", "key up a", "wait 300"});
  EXPECT_EQ(s["room"], kWreck);
  const auto rocks = r.obj("massi");
  EXPECT_GE(vg::getAbsoluteX(*r.room().currentCharacter), vg::getAbsoluteX(*rocks) + rocks->width / 5 - 3);
}

TEST(Relitto, TheLizardRunsUpAndDownWithARestBeforeEachRun) {
  vgtest::Ep1Run r(vgtest::SavedGame(10, 11).status(10, 1));
  const float cy = r.engine->display.metrics.centerY();
  auto lizard = r.obj("lucertola");
  const float startY = lizard->y;
  r.run({"wait 4000"});
  EXPECT_FLOAT_EQ(lizard->y, startY);
  r.run({"wait 4000"});
  EXPECT_FLOAT_EQ(lizard->y, cy - 220);
  r.run({"wait 7600"});
  EXPECT_FLOAT_EQ(lizard->y, cy + 220);
}

TEST(Relitto, TheExitsChainTheCliffTheWoodsTheWreckAndItsInsideBothWays) {
  auto saved = vgtest::SavedGame(12, 13);
  for (int idx : {12, 11, 10, 2}) saved.status(idx, 1);
  vgtest::Ep1Run r(saved);
  r.waitForInput();
  ASSERT_EQ(r.state()["room"], kCliff);

  r.walkTo("a", kWoods);
  r.waitForInput();
  r.actOn("relitto");
  r.run({"wait-until room " + std::string(kWreck) + " 5000"});
  r.waitForInput();
  r.actOn("relitto");
  r.run({"wait-until room " + std::string(kInside) + " 5000"});
  r.waitForInput();

  r.walkTo("a", kWreck);
  r.waitForInput();
  r.walkTo("d", kWoods);
  r.waitForInput();
  r.walkTo("a", kCliff);
  r.waitForInput();
  EXPECT_EQ(r.progress()["prevSceneIdx"], 11);
}

}  // namespace
