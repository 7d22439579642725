// The palace street played headless from saved games: the duellists before and after dinner, the
// letter, the well, the pirate woman who sends Redoz under the bridge, a wrong item on her, the
// town-map board after dinner and the stairs at both ends.
#include <gtest/gtest.h>

#include <cmath>

#include "support/room_run.hpp"

namespace {

constexpr const char* kBridge = "1_tarnholm.citta.ponteSotto";

vgtest::Save palazzi(int from = 17) { return vgtest::Save(19, from).status(19, 1); }

TEST(ViaPalazzi, TheDuellistsFightWithFistsBeforeDinnerAndSwordsAfter) {
  struct Case {
    const char* name;
    bool cenato;
    const char* seq;
    const char* sound;
    int line;
  };
  for (const Case& c : {Case{"before dinner", false, "pugni", "pugni", 103414},
                        Case{"after dinner", true, "spade", "spade", 103415}}) {
    SCOPED_TRACE(c.name);
    auto save = palazzi();
    if (c.cenato) save.flag("cenato");
    vgtest::RoomRun r(save);
    r.untilInput();
    EXPECT_EQ(r.obj("duellanti")->as<vg::SmartSprite>()->currSeq(), c.seq);
    auto* fx = r.game->soundMng.effect(c.sound);
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_EQ(r.obj("mappaCitta")->isVisible && r.obj("mappaCitta")->alpha > 0, c.cenato);
    r.actOn("duellanti");
    r.skipLine(c.line);
    r.untilInput();
  }
}

TEST(ViaPalazzi, ReadingTheLetterSetsItsFlagEveryTime) {
  vgtest::RoomRun r(palazzi());
  r.untilInput();
  for (int n = 0; n < 2; ++n) {
    r.actOn("letterina");
    r.skipLines(103401, 103402);
    r.untilInput();
    EXPECT_EQ(r.progress()["letteraVista"], 1);
  }
  r.actOn("pozzo");
  r.skipLine(103410);
}

TEST(ViaPalazzi, ThePirateWomanSendsRedozUnderTheBridge) {
  vgtest::RoomRun r(palazzi());
  r.untilInput();
  r.actOn("PiratessaHS");
  r.skipLines(100423, 100427);
  r.run({"wait-until line.id 100428 3000"});
  r.run({"wait-until room " + std::string(kBridge) + " 20000"});
  const auto save = r.saved();
  EXPECT_EQ(save["currentSceneIdx"], 20);
  EXPECT_EQ(save["prevSceneIdx"], 19);
}

// A wrong item: her lines, a step up to her, and this street once in the nuisance record.
TEST(ViaPalazzi, AWrongItemOnThePirateWomanStepsUpToHer) {
  vgtest::RoomRun r(palazzi().item("bottigliaVuota"));
  r.untilInput();
  const auto hs = r.obj("PiratessaHS");
  for (int n = 0; n < 2; ++n) {
    r.useOn("bottigliaVuota", "PiratessaHS");
    r.skipLines(100429, 100431);
    r.run({"wait 1500"});
    EXPECT_NEAR(vg::getAbsoluteX(*r.room().currentCharacter), vg::getAbsoluteX(*hs) - 50, 10);
  }
  EXPECT_EQ(r.progress()["importunatore"], (eng::Json{{"19", 1}}));
  EXPECT_TRUE(r.holds("bottigliaVuota"));
}

TEST(ViaPalazzi, AfterDinnerTheBoardOpensTheTownMap) {
  vgtest::RoomRun r(palazzi().flag("cenato").flag("mappaUsed"));
  r.untilInput();
  r.actOn("mappaCitta");
  r.run({"wait-until room 1_tarnholm.citta.mappaCitta 8000"});
}

// The steps go down at both ends: 50 px lower at an edge, street level 150 px inside, no jump.
TEST(ViaPalazzi, TheStairsLowerRedozTowardsEitherEdge) {
  vgtest::RoomRun r(palazzi());
  r.untilInput();
  const float sy = *r.room().decl.squadY;
  auto& me = *r.room().currentCharacter;
  const float l = r.obj("limitL")->x, rgt = r.obj("limitR")->x;
  struct Spot {
    float x, y;
  };
  for (const Spot& s : {Spot{l, sy + 50}, Spot{l + 75, sy + 25}, Spot{l + 151, sy}, Spot{(l + rgt) / 2, sy},
                        Spot{rgt - 75, sy + 25}, Spot{rgt, sy + 50}}) {
    me.x = s.x;
    r.run({"frames 2"});
    EXPECT_NEAR(me.y, s.y, 1) << s.x;
  }
}

TEST(ViaPalazzi, EachNeighbourEntersFromItsSide) {
  struct Case {
    int from;
    bool atLeft;
  };
  for (const Case& c : {Case{17, true}, Case{20, false}, Case{106, true}}) {
    SCOPED_TRACE(c.from);
    vgtest::RoomRun r(palazzi(c.from));
    r.untilInput();
    const float x = r.room().currentCharacter->x, mid = (r.obj("limitL")->x + r.obj("limitR")->x) / 2;
    EXPECT_EQ(x < mid, c.atLeft);
    EXPECT_EQ(r.state()["exits"]["limitL"], (eng::Json{{"to", 17}, {"open", true}}));
    EXPECT_EQ(r.state()["exits"]["limitR"], (eng::Json{{"to", 20}, {"open", true}}));
  }
}

}  // namespace
