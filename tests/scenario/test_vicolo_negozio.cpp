// The dark alley and the voodoo shop played headless from saved games: the way in while cursed,
// the videogame, the shop's first visit, the onions that lift the curse and the word said after.
#include <gtest/gtest.h>

#include "game/foundation/smart_sprite.hpp"
#include "game/runtime/camera.hpp"
#include "support/room_run.hpp"

namespace {

constexpr int kAlleyStreet = 25, kAlley = 31, kShop = 32;
constexpr const char* kAlleyStreetId = "1_tarnholm.citta.viaVicolo";

vgtest::RunOptions withAlleyStreet() { return vgtest::RunOptions().stub(kAlleyStreetId); }

TEST(Vicolo, FromTheAlleyStreetTheVideogameIsTakenOnce) {
  vgtest::RoomRun r(vgtest::Save(kAlley, kAlleyStreet).flag("maledetto", 2).item("malocchio"),
                    withAlleyStreet());
  r.untilInput();
  EXPECT_LT(r.playerX(), r.cx());  // walked in from the left
  EXPECT_EQ(r.exitTo("limitL"), kAlleyStreet);
  // The right edge leads nowhere: no target at all, not scene 0.
  EXPECT_FALSE(r.ext("limitR").onView->changeSceneToIdx.has_value());
  EXPECT_EQ(r.exitTo("porta"), kShop);
  EXPECT_FALSE(r.obj("fuoco2")->isVisible);  // the shop was never entered
  EXPECT_EQ(r.plays("porta"), 0);
  // The alley scrolls by the characters' layer, though layer 4 is never made.
  EXPECT_EQ(r.game->camera.referenceLayer()->idx, 5);
  r.actOn("videogames");
  EXPECT_EQ(r.sayAll(), (std::vector<long long>{102545, 102546}));
  r.untilInput();
  EXPECT_TRUE(r.holds("videogames"));
  r.leaveBy("limitL", kAlleyStreet);
  r.expectSavedTaken(kAlley, "videogames");
  // Back in the alley: the videogame is gone.
  ASSERT_TRUE(r.game->roomChange.goToNextScene(kAlley));
  r.untilRoom();
  r.untilInput();
  EXPECT_FALSE(r.obj("videogames")->isVisible);
}

TEST(Vicolo, BackFromTheShopWithTheCurseLiftedTheWordIsSaidOnce) {
  vgtest::RoomRun r(vgtest::Save(kAlley, kShop)
                        .status(kAlley)
                        .status(kShop)
                        .flag("negozioVisited", 1)
                        .flag("maledettoDone", 1));
  r.run({"frames 2"});
  EXPECT_TRUE(r.state()["cinematic"].get<bool>());  // the controls stay hidden while the picture fades in
  EXPECT_EQ(r.plays("porta"), 1);
  EXPECT_TRUE(r.obj("fuoco2")->isVisible);
  EXPECT_EQ(r.sayAll(), (std::vector<long long>{102417, 102418, 102419, 102420}));
  r.untilInput();
  EXPECT_NEAR(r.playerX(), r.obj("porta")->x, 5);  // put at the door he came out of
  EXPECT_EQ(r.flag("maledettoDone"), 2);
  r.leaveBy("porta", kShop);
  EXPECT_EQ(r.saved()["maledettoDone"], 2);
  // Once acknowledged, the alley says nothing.
  r.untilInput();
  r.leaveBy("porta", kAlley);
  r.run({"wait 3000"});
  EXPECT_TRUE(r.state()["line"].is_null());
}

TEST(Negozio, TheFirstVisitIsACinematicThatEndsInTheAlley) {
  vgtest::RoomRun r(vgtest::Save(kShop, kAlley).flag("maledetto", 2).item("malocchio"));
  r.run({"wait 2000"});
  EXPECT_TRUE(r.state()["cinematic"].get<bool>());
  EXPECT_EQ(r.flag("negozioVisited"), 1);
  EXPECT_FALSE(r.obj("fuoco2")->isVisible);  // dark until the talk lights it
  r.skipLines(102394, 102398);
  r.run({"wait-until line.id 102399 5000"});
  auto* mother = r.room().characters.at("MadreNegoziante")->as<vg::SmartSprite>();
  EXPECT_EQ(mother->currSeq(), "talk1");  // her talk is talk1, then talk2
  r.run({"wait 600"});
  EXPECT_EQ(mother->currSeq(), "talk2");
  r.skipLines(102399, 102401);
  r.run({"frames 2"});
  EXPECT_TRUE(r.obj("fuoco2")->isVisible);
  EXPECT_EQ(r.plays("fuocoVoodoo"), 1);
  r.skipLines(102402, 102409);
  r.untilScene(kAlley);
  const auto save = r.saved();
  EXPECT_EQ(save["negozioVisited"], 1);
  EXPECT_EQ(save["sceneVars"]["32#st"], 1);
  EXPECT_FALSE(save.contains("maledettoDone"));
}

TEST(Negozio, OnALaterVisitTheOnionsLiftTheCurse) {
  vgtest::RoomRun r(vgtest::Save(kShop, kAlley)
                        .status(kShop)
                        .status(kAlley)
                        .flag("maledetto", 2)
                        .flag("negozioVisited", 1)
                        .item("malocchio")
                        .item("cipolle")
                        .item("formaggio"));
  r.untilInput();
  EXPECT_TRUE(r.obj("fuoco2")->isVisible);  // lit at once
  r.actOn("negozianteHS");
  EXPECT_EQ(r.sayAll(), std::vector<long long>{102409});
  r.untilInput();
  r.useOn("formaggio", "negozianteHS");  // not the onions: said no, kept
  const auto no = r.sayAll();
  ASSERT_EQ(no.size(), 1u);
  EXPECT_NE(no[0], 102411);
  r.untilInput();
  EXPECT_TRUE(r.holds("formaggio"));
  EXPECT_EQ(r.progress()["wrongItemsCount"], 1);
  r.useOn("cipolle", "negozianteHS");
  r.skipLines(102411, 102413);
  r.skipLines(102414, 102416);
  r.untilScene(kAlley);
  EXPECT_FALSE(r.holds("malocchio"));
  EXPECT_FALSE(r.holds("cipolle"));
  auto save = r.saved();
  EXPECT_EQ(save["maledettoDone"], 1);
  EXPECT_EQ(save["interactiveObjects"]["32#negozianteHS"], 1);
  EXPECT_FALSE(save["allItems"].contains("malocchio"));
  // The alley acknowledges it.
  EXPECT_EQ(r.sayAll(), (std::vector<long long>{102417, 102418, 102419, 102420}));
  EXPECT_EQ(r.flag("maledettoDone"), 2);
  // The shop once more: lit, and the shopkeeper no hotspot now.
  r.untilInput();
  r.leaveBy("porta", kShop);
  r.untilInput();
  EXPECT_FALSE(r.standAt("negozianteHS"));
}

}  // namespace
