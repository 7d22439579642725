// The musicians' room played headless from saved games: the card players' three stages, the way
// into the card game and back, their gesture, and the lady at the edges of her hour.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/foundation/smart_sprite.hpp"
#include "game/runtime/camera.hpp"
#include "support/room_run.hpp"

namespace {

constexpr int kInn = 34, kMusicians = 35, kCards = 36;
constexpr const char* kInnId = "1_tarnholm.citta.locanda";

vgtest::RunOptions withInn() { return vgtest::RunOptions().stub(kInnId); }

TEST(LocandaMusicisti, StageOneEndsOnlyAfterTheThreeQuestionsThenTheyWantSomethingNew) {
  vgtest::RoomRun r(vgtest::Save(kMusicians, kInn), withInn());
  r.untilInput();
  EXPECT_EQ(r.state()["room"], "1_tarnholm.citta.locandaMusicisti");
  r.expectEdges(true, kInn, std::nullopt);
  r.actOn("carteHs");
  r.skipLines(102456, 102457);
  r.choose(102461);
  r.skipLines(102462, 102463);
  auto s = r.choose(102458);  // the list comes back with the questions not asked yet
  r.skipLines(102459, 102460);
  s = r.run({"wait-until line null 5000", "wait 500"});
  EXPECT_EQ(s["choices"]["ids"], eng::Json::array({102464}));
  r.choose(102464);
  r.skipLines(102465, 102466);
  r.skipLines(102467, 102473);
  EXPECT_EQ(r.sayAll(), std::vector<long long>{102474});  // no videogame yet
  r.untilInput();
  EXPECT_EQ(r.sceneVar(kMusicians, "st"), 2);
  r.leaveBy("limitL", kInn);
  EXPECT_EQ(r.saved()["sceneVars"]["35#st"], 2);
}

TEST(LocandaMusicisti, TheVideogameOpensTheTableAndAGameLeadsToTheCardsAndBack) {
  vgtest::RoomRun r(vgtest::Save(kMusicians, kInn).status(kMusicians, 2).item("videogames"), withInn());
  r.untilInput();
  r.actOn("carteHs");
  r.skipLines(102456, 102457);
  r.skipLines(102475, 102480);
  EXPECT_FALSE(r.holds("videogames"));
  r.skipLines(102481, 102490);
  r.choose(102492);  // the rules again
  r.skipLines(102481, 102490);
  r.choose(102491);
  for (int i = 0; i < 600 && r.sceneIdx() != kCards; ++i) r.run({"frames 1"});
  EXPECT_EQ(r.sceneIdx(), kCards);
  auto save = r.saved();
  EXPECT_EQ(save["sceneVars"]["35#st"], 3);
  EXPECT_FALSE(save["allItems"].contains("videogames"));
  // Every game ends back here, at the card table.
  r.run({"wait 500"});
  ASSERT_TRUE(r.game->roomChange.goToNextScene(kMusicians));
  r.run({"wait 200"});
  r.untilRoom();
  r.untilInput();
  EXPECT_NEAR(r.playerX(), r.obj("carteHs")->x, 5);
  // From stage 3 a talk goes straight to the offer; not now ends it.
  r.actOn("carteHs");
  r.skipLines(102456, 102457);
  r.choose(102493);
  r.untilInput();
  EXPECT_EQ(r.sceneIdx(), kMusicians);
}

TEST(LocandaMusicisti, WrongItemsOnTheTable) {
  struct Case {
    const char* item;
    std::vector<long long> lines;
  };
  vgtest::RoomRun r(
      vgtest::Save(kMusicians, kInn).status(kMusicians).item("benda").item("spada").item("formaggio"),
      withInn());
  r.untilInput();
  for (const Case& c : {Case{"benda", {10247401, 10247402, 10247403}}, Case{"spada", {10247410}}}) {
    SCOPED_TRACE(c.item);
    r.useOn(c.item, "carteHs");
    const auto said = r.sayAll();
    // An item with a wrong-use line of its own says it one time in two.
    if (said != c.lines) {
      EXPECT_EQ(said.size(), 1u);
    }
    r.untilInput();
    EXPECT_TRUE(r.holds(c.item));
  }
}

TEST(LocandaMusicisti, TheCardPlayersFinishTheirGestureBeforeTheyTalk) {
  vgtest::RoomRun r(vgtest::Save(kMusicians, kInn).status(kMusicians, 3), withInn());
  r.untilInput();
  ASSERT_TRUE(r.standAt("carteHs"));
  auto* players = r.room().characters.at("Marinaio1")->as<vg::SmartSprite>();
  for (int i = 0; i < 900 && players->currSeq() != "merda"; ++i) r.run({"frames 1"});
  ASSERT_EQ(players->currSeq(), "merda");
  r.act();  // their line starts during the gesture
  r.run({"wait-until line.id 102456 2000"});
  EXPECT_EQ(players->currSeq(), "merda");
  r.run({"wait 600"});
  EXPECT_EQ(players->currSeq(), "talk");  // the talk asked for waited, and was not lost
  r.skipLines(102456, 102457);
  r.choose(102493);
  r.untilInput();
  r.run({"wait 300"});
  EXPECT_EQ(players->currSeq(), "stay");
}

// The whole seconds the game runs before the room is built: the clock goes on meanwhile.
std::int64_t startUpSeconds() {
  static const std::int64_t s = [] {
    vgtest::RoomRun probe(vgtest::Save(kMusicians, kInn).status(kMusicians), withInn());
    return static_cast<std::int64_t>(probe.state()["time"].get<double>() / 1000);
  }();
  return s;
}

// The clock to give the game so that the room reads that time of 2026-01-01 when it is built.
std::int64_t at(int h, int m, int s) { return 1767225600 + h * 3600 + m * 60 + s - startUpSeconds(); }

TEST(LocandaMusicisti, TheLadyStandsHereFrom1951To2009OnlyAfterTheLetter) {
  struct Case {
    int h, m, s;
    bool letter, there;
  };
  for (const Case& c :
       {Case{19, 50, 59, true, false}, Case{19, 51, 0, true, true}, Case{20, 9, 59, true, true},
        Case{20, 10, 0, true, false}, Case{20, 0, 0, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.h << ":" << c.m << ":" << c.s << (c.letter ? "" : " no letter"));
    vgtest::Save save(kMusicians, kInn);
    save.status(kMusicians);
    if (c.letter) save.flag("letteraVista", 1);
    vgtest::RoomRun r(save, withInn().at(at(c.h, c.m, c.s)));
    r.untilInput();
    EXPECT_EQ(r.room().characters.at("Zefa")->isVisible, c.there);
    EXPECT_FALSE(r.room().characters.at("Cortigiana")->isVisible);
    EXPECT_EQ(r.standAt("zefaHs"), c.there);
  }
}

TEST(LocandaMusicisti, TalkingToTheLadyRevealsTheCourtesanInHerPlace) {
  vgtest::RoomRun r(vgtest::Save(kMusicians, kInn).status(kMusicians).flag("letteraVista", 1),
                    withInn().at(at(19, 55, 0)));
  r.untilInput();
  const auto& zefa = r.room().characters.at("Zefa");
  const auto& courtesan = r.room().characters.at("Cortigiana");
  // Both stand in one layer, so one takes the other's place exactly.
  auto* layer = dynamic_cast<vg::LayerGroup*>(zefa->parent());
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->idx, 4);
  EXPECT_EQ(courtesan->parent(), zefa->parent());
  r.actOn("zefaHs");
  r.skipLines(103403, 103406);
  r.run({"frames 2"});
  EXPECT_FALSE(zefa->isVisible);
  EXPECT_TRUE(courtesan->isVisible);
  r.skipLines(103407, 103408);
  r.untilInput();
  EXPECT_EQ(r.flag("damaZefa"), 1);
  const auto& won = r.game->achievements.unlockedList;
  EXPECT_NE(std::find(won.begin(), won.end(), 406), won.end());
  // Once talked to, a word only.
  r.actOn("zefaHs");
  EXPECT_EQ(r.sayAll(), std::vector<long long>{103409});
}

}  // namespace
