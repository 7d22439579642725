// The cliff played headless from saved games: the bone pile, the carcass look, the laxative with
// the run to the woods and the return with the curse (music silent until the curse), the arrival
// lines and what the clifftop shows at each stage of its story.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "support/room_run.hpp"

namespace {

constexpr const char* kCliff = "1_tarnholm.citta.scogliera";
constexpr const char* kWoods = "1_tarnholm.citta.bosco";
constexpr const char* kBones[] = {"osso_scapola",  "osso_radio",     "osso_femore",
                                  "osso_calcagno", "osso_clavicola", "osso_rotula"};

// The cliff after the laxative and the curse, entered from the beach.
vgtest::Save cursedCliff() {
  return vgtest::Save(12, 13)
      .status(12, 1)
      .flag("gabbianiScoglieraGone")
      .flag("gabbianiScoglieraGoneNoted")
      .flag("maledetto");
}

int boneLabel(const std::string& bone) {
  for (int i = 0; i < 6; ++i)
    if (bone == kBones[i]) return 10241 + i;
  return 0;
}

TEST(Scogliera, TheBonePileGivesOneBoneAndChoosingAgainSwapsIt) {
  struct Case {
    const char* name;
    const char* carried;  // a bone from here already held, or null
    const char* chosen;
    int line;
  };
  const Case cases[] = {
      {"first use", nullptr, "osso_calcagno", 10239},
      {"the carried bone again", "osso_radio", "osso_radio", 10240},
      {"another bone", "osso_radio", "osso_femore", 10240},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto saved = cursedCliff();
    if (c.carried) saved.item(c.carried).taken(12, c.carried);
    vgtest::RoomRun r(saved);
    r.untilInput();
    ASSERT_EQ(r.state()["room"], kCliff);
    r.actOn("ossa");
    r.skipLine(c.line);
    r.choose(boneLabel(c.chosen));
    r.untilInput();
    for (const char* bone : kBones) {
      const bool chosen = std::string(bone) == c.chosen;
      EXPECT_EQ(r.holds(bone), chosen) << bone;
      EXPECT_EQ(r.progress()["takenItems"].contains(std::string("12#") + bone), chosen) << bone;
    }
    EXPECT_EQ(r.progress()["allItems"][c.chosen], 1);
  }
}

TEST(Scogliera, OnceTheDogHasItsBoneThePileIsInert) {
  vgtest::RoomRun r(cursedCliff().flag("caneDone"));
  r.untilInput();
  auto* e = vg::objExt(r.obj("ossa"));
  EXPECT_TRUE(!e || !e->onView);
}

TEST(Scogliera, WhatTheClifftopShowsAtEachStage) {
  struct Case {
    const char* name;
    vgtest::Save saved;
    bool gulls, woman, pile;
  };
  const Case cases[] = {
      {"before the laxative", vgtest::Save(12, 13).status(12, 1), true, false, false},
      {"before the curse",
       vgtest::Save(12, 13).status(12, 1).flag("gabbianiScoglieraGone").flag("gabbianiScoglieraGoneNoted"),
       false, true, true},
      {"after the curse", cursedCliff(), false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vgtest::RoomRun r(c.saved);
    r.untilInput();
    auto s = r.state();
    EXPECT_EQ(s["objects"]["gabbiano1"], c.gulls);
    EXPECT_EQ(s["objects"]["gabbiano2"], c.gulls);
    EXPECT_EQ(r.room().characters.at("Vecchia")->isVisible, c.woman);
    EXPECT_EQ(s["objects"]["fuoco2"], c.woman);
    auto* pile = vg::objExt(r.obj("ossa"));
    EXPECT_EQ(pile && pile->onView.has_value(), c.pile);
  }
}

TEST(Scogliera, TheCarcassGetsItsLongLookOnceAndOnlyBeforeDinner) {
  struct Case {
    const char* name;
    bool cenato, visited;
    int lastLine;
  };
  const Case cases[] = {
      {"first look", false, false, 10233},
      {"looked at before", false, true, 10229},
      {"after dinner", true, false, 10229},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto saved = vgtest::Save(12, 13).status(12, 1);
    if (c.cenato) saved.flag("cenato");
    if (c.visited) saved.flag("gabbianiVisited");
    vgtest::RoomRun r(saved);
    r.untilInput();
    r.actOn("carcassa");
    r.skipLines(10229, c.lastLine);
    if (c.lastLine == 10233) {
      EXPECT_EQ(r.progress()["gabbianiVisited"], 1);
    }
    auto s = r.run({"wait 1500"});
    EXPECT_EQ(s["line"], nullptr);
  }
}

TEST(Scogliera, TheLongLookFromTheCliffEdgeComesOnceEver) {
  vgtest::RoomRun r(vgtest::Save(12, 13).status(12, 1).item("formaggio"));
  r.untilInput();
  r.actOn("scogliera");
  r.skipLines(10072, 10075);
  r.untilInput();
  EXPECT_EQ(r.progress()["scoglieraWatched"], 1);
  r.actOn("scogliera");
  r.skipLine(10073);
  EXPECT_EQ(r.run({"wait 1500"})["line"], nullptr);
  // Items are refused and kept.
  r.useOn("formaggio", "scogliera");
  r.skipLine(10076);
  EXPECT_TRUE(r.holds("formaggio"));
}

TEST(Scogliera, TheCloseUpSeagullShowsDuringItsLineForTwoSeconds) {
  vgtest::RoomRun r(vgtest::Save(12, 13).status(12, 1));
  r.untilInput();
  r.actOn("carcassa");
  r.skipLines(10229, 10231);
  r.run({"wait-until line.id 10232 5000"});
  EXPECT_FLOAT_EQ(r.obj("gabbianoBig")->alpha, 1);
  r.run({"wait 2100"});
  EXPECT_FLOAT_EQ(r.obj("gabbianoBig")->alpha, 0);
}

TEST(Scogliera, TheFirstVisitBeforeDinnerOpensWithTwoLines) {
  vgtest::RoomRun first(vgtest::Save(12, 13));
  EXPECT_EQ(first.run({"wait-until line.id 10351 8000"})["cinematic"], true);
  first.skipLines(10351, 10352);
  first.untilInput();
  EXPECT_EQ(first.state()["music"], "tribale");

  vgtest::RoomRun fed(vgtest::Save(12, 13).flag("cenato"));
  fed.untilInput();
  auto s = fed.state();
  EXPECT_EQ(s["line"], nullptr);
  EXPECT_EQ(s["music"], "casualAllegra2");
}

// Eyes that look at the old woman aim at her point 30 px off her middle, not at her middle.
TEST(Scogliera, EyesOnTheOldWomanAimAtHerOwnPoint) {
  vgtest::RoomRun r(vgtest::Save(12, 13).flag("cenato"));
  r.untilInput();
  auto woman = r.room().characters.at("Vecchia");
  auto& redoz = r.redoz();
  auto aim = [&] {
    redoz.xDest = redoz.yDest = 0;
    redoz.lookIt(*woman);
    return redoz.yDest;
  };
  const float atHerPoint = aim();
  const eng::Json offset = woman->vars["occhiY"];
  woman->vars.erase("occhiY");
  const float atHerMiddle = aim();
  woman->vars["occhiY"] = offset;
  EXPECT_NE(atHerPoint, atHerMiddle);
  EXPECT_GT(atHerPoint, atHerMiddle) << "30 px further down the screen";
}

// The laxative, the run to the woods and back, and the curse at the fire, in one play.
TEST(Scogliera, TheLaxativeTheRunToTheWoodsAndTheCurseOnTheWayBack) {
  vgtest::RoomRun r(vgtest::Save(12, 13).status(12, 1).status(11, 1).item("lassativo"));
  r.untilInput();
  ASSERT_EQ(r.state()["room"], kCliff);
  std::vector<std::string> hookRuns;  // the room, and whether the evil eye was held
  auto table = std::make_shared<vg::EpisodeTable>(*r.game->navigator.scenes);
  table->coseStrane = [&r, &hookRuns](vg::Room& room) {
    hookRuns.push_back(room.moduleName + (r.holds("malocchio") ? " cursed" : ""));
  };
  r.game->navigator.scenes = table;

  r.useOn("lassativo", "carcassa");
  r.skipLine(10235);
  // The second line may stay up as long as the player likes: the wait starts when it closes.
  r.run({"wait-until line.id 10236 5000", "wait 2500"});
  EXPECT_FALSE(r.progress().contains("gabbianiScoglieraGone"));
  r.run({"press space 50", "frames 2", "wait 900"});
  EXPECT_FALSE(r.progress().contains("gabbianiScoglieraGone"));
  r.run({"wait 200"});
  EXPECT_EQ(r.progress()["gabbianiScoglieraGone"], 1);
  EXPECT_FALSE(r.holds("lassativo"));
  EXPECT_EQ(r.progress()["interactiveObjects"]["12#carcassa"], 1);

  // Redoz runs off to the woods by himself, and the player walks him back.
  r.run({"wait-until room " + std::string(kWoods) + " 15000"});
  r.untilInput();
  r.leaveBy("limitL", kCliff);
  // The woods' song was the last one started; the cliff's own never comes in over the silence.
  r.skipLine(10237);
  EXPECT_EQ(r.progress()["gabbianiScoglieraGoneNoted"], 1);
  auto tribaleStarts = [&r] {
    const auto& calls = r.audio().calls;
    return std::count_if(calls.begin(), calls.end(), [](const std::string& c) {
      return c.rfind("play 1 ", 0) == 0 && c.find("tribale") != std::string::npos;
    });
  };
  EXPECT_EQ(tribaleStarts(), 1);  // the first visit's

  // The return cut-scene, then the fire's reach: the curse.
  r.skipLine(10238);
  r.run({"wait-until line.id 102380 20000"});
  EXPECT_EQ(tribaleStarts(), 1);
  EXPECT_EQ(r.progress()["maledetto"], 1);
  EXPECT_TRUE(r.holds("malocchio"));
  EXPECT_EQ(r.progress()["takenItems"]["12#malocchio"], true);
  r.run({"wait 1100"});
  EXPECT_EQ(r.state()["music"], "negozioVoodoo");
  EXPECT_NE(r.songOnChannel1().find("negozioVoodoo"), std::string::npos);

  const std::size_t runsBefore = hookRuns.size();
  r.skipLines(102380, 102385);
  r.run({"wait 1000"});
  ASSERT_EQ(hookRuns.size(), runsBefore + 1);
  EXPECT_EQ(hookRuns.back(), "lib.src.scenes." + std::string(kCliff) + " cursed");
  EXPECT_FALSE(r.room().characters.at("Vecchia")->isVisible);
  EXPECT_EQ(r.state()["objects"]["fuoco2"], false);
  r.skipLines(102386, 102389);
  r.untilInput();
  EXPECT_FALSE(vg::objExt(r.obj("fuoco"))->onPassingBy);
}

}  // namespace
