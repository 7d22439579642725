// The alley street, the dark alley and the voodoo shop on foot while cursed: in through the alley's
// one-time scene, the shop's first visit that ends back in the alley, out to the street and in again
// by the plain way. Every change saves the new room and the one before, and the party comes in
// where it came from.
#include <gtest/gtest.h>

#include "support/room_run.hpp"

namespace {

using Lines = std::vector<long long>;
constexpr int kRetro = 24, kAlleyStreet = 25, kAlley = 31, kShop = 32;

TEST(WalkAlley, FromTheAlleyStreetToTheShopAndBack) {
  vgtest::RoomRun r(
      vgtest::Save(kAlleyStreet, kRetro).status(kAlleyStreet).flag("maledetto", 2).item("malocchio"));
  r.untilInput();
  r.actOn("vicolo");
  EXPECT_EQ(r.sayAll(1), Lines{102393});
  r.untilScene(kAlley);
  EXPECT_EQ(r.savedAt(kAlley, kAlleyStreet)["vicoloVisited"], 1);
  r.untilInput();
  EXPECT_LT(r.playerX(), r.cx());
  EXPECT_EQ(r.exitTo("limitL"), kAlleyStreet);
  EXPECT_EQ(r.exitTo("porta"), kShop);

  // The shop's first visit plays by itself and puts Redoz back in the alley.
  r.leaveBy("porta", kShop);
  r.savedAt(kShop, kAlley);
  r.skipLines(102394, 102409);
  r.untilScene(kAlley);
  auto save = r.savedAt(kAlley, kShop);
  EXPECT_EQ(save["negozioVisited"], 1);
  EXPECT_EQ(save["sceneVars"]["32#st"], 1);
  r.untilInput();
  EXPECT_NEAR(r.playerX(), r.obj("porta")->x, 5);

  r.leaveBy("limitL", kAlleyStreet);
  r.savedAt(kAlleyStreet, kAlley);
  r.untilInput();
  EXPECT_NEAR(r.playerX(), r.obj("vicolo")->x, 10);
  EXPECT_TRUE(r.obj("fuoco2")->isVisible);
  EXPECT_EQ(r.exitTo("vicolo"), kAlley);  // the scene is not played twice

  r.leaveBy("vicolo", kAlley);
  r.savedAt(kAlley, kAlleyStreet);
  r.untilInput();
  r.leaveBy("porta", kShop);
  r.savedAt(kShop, kAlley);
  r.untilInput();  // a later visit is no cinematic
  EXPECT_EQ(r.exitTo("porta"), kAlley);
  r.leaveBy("porta", kAlley);
  r.savedAt(kAlley, kShop);
  r.untilInput();
  EXPECT_EQ(r.sceneIdx(), kAlley);
}

}  // namespace
