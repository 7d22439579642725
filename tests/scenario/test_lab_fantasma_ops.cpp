// The wrong door played headless: the guards catch Redoz as he walks in and send him back to the
// room he came from.
#include <gtest/gtest.h>

#include "support/room_run.hpp"

namespace {

TEST(LabFantasmaOps, TheGuardsSendRedozBack) {
  vgtest::RoomRun r(vgtest::Save(44, 42).status(42));
  EXPECT_EQ(r.state()["room"], "1_tarnholm.citta.labFantasmaOps");
  r.skipLine(10512);
  r.untilNextRoom(42, 10000);
  EXPECT_EQ(r.saved()["currentSceneIdx"], 42);
  EXPECT_EQ(r.saved()["prevSceneIdx"], 44);
}

}  // namespace
