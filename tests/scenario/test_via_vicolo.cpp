// The alley street played headless from saved games: the alley before the curse, its one-time
// scene on the first cursed visit, the plain way in afterwards and the way back out of it, the
// purple light once the shop was entered, and the sign.
#include <gtest/gtest.h>

#include "support/room_run.hpp"

namespace {

using eng::Json;
using Lines = std::vector<long long>;
constexpr int kRetro = 24, kVicoloStreet = 25, kCase = 26, kAlley = 31;
constexpr const char* kAlleyRoom = "1_tarnholm.citta.vicolo";

vgtest::Save street(int from = kRetro) { return vgtest::Save(kVicoloStreet, from).status(kVicoloStreet); }
vgtest::RunOptions withAlley() { return vgtest::RunOptions().stub(kAlleyRoom); }

TEST(ViaVicolo, BeforeTheCurseTheAlleyIsOnlyLookedAt) {
  vgtest::RoomRun r(street());
  r.untilInput();
  r.actOn("vicolo");
  EXPECT_EQ(r.sayAll(), Lines{102392});
  r.untilInput();
  EXPECT_EQ(r.sceneIdx(), kVicoloStreet);
  EXPECT_FALSE(r.progress().contains("vicoloVisited"));
  EXPECT_FALSE(r.obj("fuoco2")->isVisible);
  r.actOn("cartello");
  EXPECT_EQ(r.sayAll(), Lines{102391});
}

// Either curse stage opens it: the first such visit through its line, changing room at once.
TEST(ViaVicolo, TheFirstCursedVisitPlaysItsLineAndGoesIn) {
  for (int curse : {1, 2}) {
    SCOPED_TRACE(curse);
    vgtest::RoomRun r(street().flag("maledetto", curse), withAlley());
    r.untilInput();
    EXPECT_EQ(r.flag("vicoloVisited"), 1);  // at once, before any act
    r.actOn("vicolo");
    EXPECT_EQ(r.sayAll(1), Lines{102393});
    r.run({"wait-until sceneIdx 31 10000"});
    const Json s = r.saved();
    EXPECT_EQ(s["currentSceneIdx"], kAlley);
    EXPECT_EQ(s["prevSceneIdx"], kVicoloStreet);
    EXPECT_EQ(s["vicoloVisited"], 1);
  }
}

// A cursed visit left without the scene: the next one has the plain way in (the curse lifted too).
TEST(ViaVicolo, LaterCursedVisitsEnterTheAlleyDirectly) {
  vgtest::RoomRun first(street().flag("maledetto", 1), withAlley());
  first.untilInput();
  first.leaveBy("limitR", kCase);
  auto save = vgtest::Save(first.saved()).at(kVicoloStreet, kCase).flag("maledettoDone", 1);
  vgtest::RoomRun r(save, withAlley());
  r.untilInput();
  EXPECT_EQ(r.exitTo("vicolo"), kAlley);
  EXPECT_TRUE(r.ext("vicolo").transizioneInUscita);
  r.leaveBy("vicolo", kAlley);
}

TEST(ViaVicolo, BackFromTheAlleyRedozStandsAtItsMouth) {
  vgtest::RoomRun r(street(kAlley).flag("maledetto", 2).flag("vicoloVisited").flag("negozioVisited"));
  r.untilInput();
  EXPECT_NEAR(r.playerX(), r.obj("vicolo")->x, 10);
  EXPECT_TRUE(r.obj("fuoco2")->isVisible);
}

}  // namespace
